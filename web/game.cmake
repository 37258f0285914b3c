# The game as a page: build-web/index.html, the content-hashed code and assets, and their
# manifest assets.json (web/package.py).

# The three faces, bundled from Debian's font packages under their own file names, each cut
# to what it writes: every text the game may show, or (the chalk face, only for praise) the
# strings of the listed sources.
set(web_fonts
  "/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf|fonts-comic-neue|all"
  "/usr/share/fonts/truetype/cabinsketch/CabinSketch-Bold.ttf|fonts-cabinsketch|src/scenes/result_phrases.cpp"
  "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf|fonts-liberation2|all")
set(font_files)
set(font_specs)
foreach(entry ${web_fonts})
  string(REPLACE "|" ";" entry "${entry}")
  list(GET entry 0 font)
  list(GET entry 1 package)
  list(GET entry 2 texts)
  if(NOT EXISTS "${font}")
    message(FATAL_ERROR "${font} is missing: install ${package}")
  endif()
  list(APPEND font_files "${font}")
  list(APPEND font_specs "${font}=${texts}")
endforeach()
file(GLOB_RECURSE asset_files CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*
  ${CMAKE_SOURCE_DIR}/tests/scripts/*)
list(FILTER asset_files EXCLUDE REGEX "/assets/src/")

set_target_properties(tavin-trivia PROPERTIES SUFFIX ".js" LINK_DEPENDS "${CMAKE_SOURCE_DIR}/web/pre.js")
target_link_options(tavin-trivia PRIVATE
  "SHELL:--pre-js ${CMAKE_SOURCE_DIR}/web/pre.js"
  -sFORCE_FILESYSTEM=1 # the page's loader writes the game's files
  -lidbfs.js
  -sALLOW_MEMORY_GROWTH=1
  -sMALLOC=emmalloc # smaller than dlmalloc, and the page allocates little
  -sENVIRONMENT=web
  # WebGL 1 is all the renderer uses: enabling every extension the browser offers took about
  # 75 ms of the first task in headless Chromium.
  -sGL_SUPPORT_AUTOMATIC_ENABLE_EXTENSIONS=0
  # The page makes the WebGL context while the code downloads (web/loader.js).
  -sGL_PREINITIALIZED_CONTEXT=1
  # The game never asks for full screen or the pointer lock: no machinery to defer them to
  # the next gesture.
  -sHTML5_SUPPORT_DEFERRING_USER_SENSITIVE_REQUESTS=0
  -sTEXTDECODER=2 # every browser the page runs in has TextDecoder: no fallback decoder
  -sINVOKE_RUN=0 # web/pre.js starts main once the box folder is loaded
  -sMINIFY_HTML=0)
# emcc runs binaryen's -Oz passes once; run to a fixed point they take another 1.5 % off the
# wasm (about 3 KB as sent). Same code, same imports and exports. The features are emcc's
# (the linked wasm no longer lists them), WebAssembly's exceptions among them, so that no newer
# instruction comes in.
find_program(TAVIN_WASM_OPT wasm-opt REQUIRED)
set(wasm_features --mvp-features --enable-mutable-globals --enable-exception-handling)
add_custom_command(TARGET tavin-trivia POST_BUILD
  COMMAND ${TAVIN_WASM_OPT} ${wasm_features} -Oz --converge
          $<TARGET_FILE_DIR:tavin-trivia>/tavin-trivia.wasm
          -o $<TARGET_FILE_DIR:tavin-trivia>/tavin-trivia.wasm
  COMMENT "Optimising the linked wasm to a fixed point")

# The page, the content-hashed files and their manifest (web/package.py), made again whenever
# the code, an asset, a font or the page changes.
set(package_stamp "${CMAKE_BINARY_DIR}/package.stamp")
add_custom_command(OUTPUT "${package_stamp}"
  COMMAND /usr/bin/python3 ${CMAKE_SOURCE_DIR}/web/package.py $<TARGET_FILE_DIR:tavin-trivia>
          ${CMAKE_SOURCE_DIR} ${font_specs}
  COMMAND ${CMAKE_COMMAND} -E touch "${package_stamp}"
  DEPENDS tavin-trivia ${asset_files} ${font_files} ${CMAKE_SOURCE_DIR}/web/package.py
          ${CMAKE_SOURCE_DIR}/web/loader.js ${CMAKE_SOURCE_DIR}/web/page.js
          ${CMAKE_SOURCE_DIR}/web/intact.js ${CMAKE_SOURCE_DIR}/web/index.html
          ${CMAKE_SOURCE_DIR}/web/manifest.webmanifest
          ${CMAKE_SOURCE_DIR}/src/scenes/result_phrases.cpp
  COMMENT "Packaging the page's files")
add_custom_target(web-package ALL DEPENDS "${package_stamp}")
include(web/app.cmake) # manifest, icons, offline worker, gzip copies
