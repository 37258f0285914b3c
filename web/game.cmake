# The game as a page: build-web/index.html, tavin-trivia.js, .wasm and .data (the preloaded
# assets, fonts and test scripts).

# Fonts are found among the bundled files (src/platform/sdl/web/) instead of by fontconfig.
get_target_property(sdl_sources platform_sdl SOURCES)
list(FILTER sdl_sources EXCLUDE REGEX "/platform/sdl/font_lookup\\.cpp$")
file(GLOB web_sources CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/src/platform/sdl/web/*.cpp)
set_property(TARGET platform_sdl PROPERTY SOURCES ${sdl_sources} ${web_sources})

# The three faces, bundled from Debian's font packages under their own file names.
set(web_fonts
  "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf|fonts-comic-neue"
  "/usr/share/fonts/truetype/cabinsketch/CabinSketch-Bold.ttf|fonts-cabinsketch"
  "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf|fonts-liberation2")
set(preload "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--exclude-file ${CMAKE_SOURCE_DIR}/assets/src"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/tests/scripts@/scripts")
set(preloaded_files)
foreach(entry ${web_fonts})
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 font)
  list(GET entry 1 package)
  if(NOT EXISTS "${font}")
    message(FATAL_ERROR "${font} is missing: install ${package}")
  endif()
  get_filename_component(name "${font}" NAME)
  list(APPEND preload "SHELL:--preload-file ${font}@/fonts/${name}")
  list(APPEND preloaded_files "${font}")
endforeach()
file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*
  ${CMAKE_SOURCE_DIR}/tests/scripts/*)
list(APPEND preloaded_files ${asset_files} ${CMAKE_SOURCE_DIR}/web/pre.js ${CMAKE_SOURCE_DIR}/web/index.html)

# SDL's audio calls autoResumeAudioContext to start the sound on the first touch; without it
# the page stops on a ReferenceError. Given in a file: the '$' names do not survive the shell.
set(library_funcs "${CMAKE_BINARY_DIR}/library-funcs.json")
file(WRITE "${library_funcs}" "[\"$autoResumeAudioContext\", \"$dynCall\"]\n")

set_target_properties(tavin-trivia PROPERTIES SUFFIX ".js" LINK_DEPENDS "${preloaded_files}")
target_link_options(tavin-trivia PRIVATE
  ${preload}
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1
  -sENVIRONMENT=web
  -sINVOKE_RUN=0 # web/pre.js starts main once the box folder is loaded
  "-sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=@${library_funcs}"
  -sMINIFY_HTML=0)

# The page of our own, beside the script.
add_custom_command(TARGET tavin-trivia POST_BUILD
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${CMAKE_SOURCE_DIR}/web/index.html
          $<TARGET_FILE_DIR:tavin-trivia>/index.html)
include(web/app.cmake) # manifest, icons, offline worker, compressed copies
