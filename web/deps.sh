#!/usr/bin/env bash
# The recipe for the SDL family in WebAssembly: Debian's source packages of SDL2 and SDL2_image
# (the page's text and sound are the browser's own), built static with Debian's emscripten and
# installed into PREFIX. scripts/web keys its cache on a hash of this file, so any change
# here rebuilds. Usage: deps.sh WORKDIR PREFIX
set -euo pipefail
work="$1" prefix="$2"
jobs="$(nproc)"
# emcc's JavaScript optimizer needs Debian's node-acorn, whichever node is first on PATH.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"
# Configuring runs emcc hundreds of times, one after another: skip its per-call self-check.
export EMCC_SKIP_SANITY_CHECK=1
mkdir -p "$work" "$prefix"
cd "$work"

# SDL finds its GL functions through emcc's eglGetProcAddress, a table of every WebGL entry
# point, which links all of them (about 170, 31 KB of the page's JavaScript) where SDL's
# renderer calls 56. Its lookups are answered here from the renderer's own list instead;
# SDL_GL_GetProcAddress finds nothing else, and the game asks it for nothing.
sdl_gl_lookups() {
  patch -s -d "$1" -p1 <<'PATCH'
--- a/src/video/emscripten/SDL_emscriptenopengles.c
+++ b/src/video/emscripten/SDL_emscriptenopengles.c
@@ -31,6 +31,20 @@
 
 #define LOAD_FUNC(NAME) _this->egl_data->NAME = NAME;
 
+/* SDL's own lookups of GL functions, resolved at link time: emcc's eglGetProcAddress knows
+   every WebGL entry point and so links them all into the page. */
+static void *
+Emscripten_GLES_LookUpFunction(const char *proc)
+{
+#define SDL_PROC(ret, func, params) if (SDL_strcmp(proc, #func) == 0) return (void *)func;
+#include "../../render/opengles2/SDL_gles2funcs.h"
+#undef SDL_PROC
+    if (SDL_strcmp(proc, "glGetFramebufferAttachmentParameteriv") == 0) {
+        return (void *)glGetFramebufferAttachmentParameteriv;
+    }
+    return NULL;
+}
+
 /* EGL implementation of SDL OpenGL support */
 
 int
@@ -41,10 +55,7 @@
         return SDL_OutOfMemory();
     }
 
-    /* Emscripten forces you to manually cast eglGetProcAddress to the real
-       function type; grep for "__eglMustCastToProperFunctionPointerType" in
-       Emscripten's egl.h for details. */
-    _this->egl_data->eglGetProcAddress = (void *(EGLAPIENTRY *)(const char *)) eglGetProcAddress;
+    _this->egl_data->eglGetProcAddress = Emscripten_GLES_LookUpFunction;
 
     LOAD_FUNC(eglGetDisplay);
     LOAD_FUNC(eglInitialize);
PATCH
}

# Source package, then the folder dpkg-source unpacks it into.
sources=(
  "libsdl2 SDL2"
  "libsdl2-image SDL2_image"
)
for entry in "${sources[@]}"; do
  read -r package dir <<<"$entry"
  if [ ! -d "$dir" ]; then
    rm -rf "unpack-$package" && mkdir "unpack-$package"
    (cd "unpack-$package" && apt-get source -qq "$package" >/dev/null 2>&1) ||
      { echo "web deps: cannot fetch the source of $package (deb-src lines for bookworm?)" >&2; exit 1; }
    mv "$(find "unpack-$package" -mindepth 1 -maxdepth 1 -type d | head -n1)" "$dir"
    rm -rf "unpack-$package"
    if [ "$dir" = SDL2 ]; then sdl_gl_lookups SDL2; fi
  fi
done

# Static libraries only; find packages in PREFIX, never emcc's download-at-build ports.
common=(
  -G Ninja -DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF
  -DCMAKE_INSTALL_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DCMAKE_FIND_ROOT_PATH="$prefix"
  # Optimise in the Release flags only: configure-time checks then link quickly at -O0. The
  # libraries are downloaded before the title, so they are built for size, as bitcode that the
  # game's link optimises with its own code and strips of what the game never reaches.
  "-DCMAKE_C_FLAGS_RELEASE=-Oz -flto -DNDEBUG" "-DCMAKE_CXX_FLAGS_RELEASE=-Oz -flto -DNDEBUG"
)
build() {
  local dir="$1"
  shift
  echo "web deps: $dir" >&2
  emcmake cmake -S "$dir" -B "build-$dir" "${common[@]}" "$@" >"build-$dir.log" 2>&1 ||
    { tail -n 30 "build-$dir.log" >&2; exit 1; }
  cmake --build "build-$dir" -j "$jobs" >>"build-$dir.log" 2>&1 &&
    cmake --install "build-$dir" >>"build-$dir.log" 2>&1 ||
    { tail -n 30 "build-$dir.log" >&2; exit 1; }
}

# Only what the page uses: video, events, timers, files, the URL opener, and for scripted runs
# the dummy video driver and the software renderer. No audio (the page plays its sounds through
# Web Audio itself), joystick, haptic, sensor, power or locale, no offscreen driver, no YUV or
# RLE surfaces.
build SDL2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_AUDIO=OFF -DSDL_JOYSTICK=OFF \
  -DSDL_HAPTIC=OFF -DSDL_SENSOR=OFF -DSDL_POWER=OFF -DSDL_HIDAPI=OFF -DSDL_LOCALE=OFF \
  -DSDL_OFFSCREEN=OFF "-DCMAKE_C_FLAGS=-DSDL_HAVE_YUV=0 -DSDL_HAVE_RLE=0"
# The built-in decoder reads PNG and JPEG, which is all the game ships; no other format.
build SDL2_image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_DEPS_SHARED=OFF \
  -DSDL2IMAGE_SAMPLES=OFF -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_AVIF=OFF \
  -DSDL2IMAGE_BMP=OFF -DSDL2IMAGE_GIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_LBM=OFF \
  -DSDL2IMAGE_PCX=OFF -DSDL2IMAGE_PNM=OFF -DSDL2IMAGE_QOI=OFF -DSDL2IMAGE_SVG=OFF \
  -DSDL2IMAGE_TGA=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF -DSDL2IMAGE_XCF=OFF \
  -DSDL2IMAGE_XPM=OFF -DSDL2IMAGE_XV=OFF
