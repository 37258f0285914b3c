# The libraries for the WebAssembly build: the SDL family that scripts/web built from Debian's
# sources into TAVIN_WEB_DEPS (static, linked by path through their CMake targets; emcc's own
# download-at-build ports are never switched on), and the header-only JSON library.
set(TAVIN_WEB_DEPS "" CACHE PATH "Prefix holding the WebAssembly SDL libraries (scripts/web)")
if(NOT EXISTS "${TAVIN_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "No WebAssembly SDL libraries in '${TAVIN_WEB_DEPS}': build with scripts/web")
endif()
list(APPEND CMAKE_FIND_ROOT_PATH "${TAVIN_WEB_DEPS}")
list(APPEND CMAKE_PREFIX_PATH "${TAVIN_WEB_DEPS}")

find_package(SDL2 2.0.20 CONFIG REQUIRED)
# SDL2_image decodes PNG and JPEG itself here, but its config still asks for both libraries;
# empty targets satisfy it (the static library links nothing from them).
add_library(JPEG::JPEG INTERFACE IMPORTED)
add_library(PNG::PNG INTERFACE IMPORTED)
find_package(SDL2_image CONFIG REQUIRED)
# A static-only install names its targets NAME-static.
foreach(lib SDL2 SDL2_image)
  if(NOT TARGET ${lib}::${lib})
    add_library(${lib}::${lib} ALIAS ${lib}::${lib}-static)
  endif()
endforeach()

# The host's /usr/include must not reach the compiler: only the JSON headers are taken from it.
find_file(TAVIN_JSON_HEADER nlohmann/json.hpp PATHS /usr/include NO_CMAKE_FIND_ROOT_PATH REQUIRED)
get_filename_component(json_dir "${TAVIN_JSON_HEADER}" DIRECTORY)
file(MAKE_DIRECTORY "${CMAKE_BINARY_DIR}/host-headers")
file(CREATE_LINK "${json_dir}" "${CMAKE_BINARY_DIR}/host-headers/nlohmann" SYMBOLIC)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE "${CMAKE_BINARY_DIR}/host-headers")

# The page's code is downloaded before the title: optimised for size, the game's own code
# whole at link time with the libraries' (built as bitcode, web/deps.sh), which drops what no
# caller reaches. The link's -Oz is what shapes the code (LTO optimises it all again there):
# 1 % smaller than -Os as sent; web/game.cmake optimises the linked wasm once more.
add_compile_options(-Oz -flto)
add_link_options(-Oz -flto)

# emcc leaves C++ exceptions off unless asked; the game throws and catches them. WebAssembly's
# own exceptions, not emcc's JavaScript ones, which route every call that may throw through an
# invoke_ function of the page's script: 10 % less wasm, 9 KB less as sent.
add_compile_options(-fwasm-exceptions)
add_link_options(-fwasm-exceptions)
