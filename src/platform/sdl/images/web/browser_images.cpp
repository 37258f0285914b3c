#include "platform/sdl/images/web/browser_images.h"

#include <SDL.h>
#include <emscripten.h>

namespace platform::sdl {

namespace {

// The page's side: web/loader.js.
// clang-format off
EM_JS(int, pageHasDecoder, (), {
  return typeof AssetLoader !== 'undefined' && !AssetLoader.scripted;
});

EM_JS(int, requestImage, (const char* file), {
  return AssetLoader.request(UTF8ToString(file));
});

EM_JS(int, imageSide, (const char* file, int height), {
  var bitmap = AssetLoader.bitmap(UTF8ToString(file));
  return bitmap ? (height ? bitmap.height : bitmap.width) : 0;
});

// Into the texture bound now, straight alpha as the renderer blends.
EM_JS(int, uploadImage, (const char* file), {
  var source = AssetLoader.bitmap(UTF8ToString(file));
  if (!source) return 0;
  GLctx.pixelStorei(GLctx.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
  GLctx.texSubImage2D(GLctx.TEXTURE_2D, 0, 0, 0, GLctx.RGBA, GLctx.UNSIGNED_BYTE, source);
  return 1;
});

EM_JS(void, releaseImage, (const char* file), {
  AssetLoader.release(UTF8ToString(file));
});
// clang-format on

}  // namespace

bool BrowserImages::available() {
  return pageHasDecoder() != 0;
}

BrowserImages::State BrowserImages::request(const std::string& file) {
  requested_.insert(file);
  const int state = requestImage(file.c_str());
  return state == 1 ? State::ready : state == 2 ? State::failed : State::decoding;
}

SDL_Texture* BrowserImages::texture(SDL_Renderer* renderer, const std::string& file,
                                    PixelSize& size) {
  size = {imageSide(file.c_str(), 0), imageSide(file.c_str(), 1)};
  if (size.width <= 0 || size.height <= 0) return nullptr;
  // RGBA bytes in memory order: what the browser uploads.
  SDL_Texture* texture = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888,
                                           SDL_TEXTUREACCESS_STATIC, size.width, size.height);
  if (!texture) return nullptr;
  if (SDL_GL_BindTexture(texture, nullptr, nullptr) != 0) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  const int uploaded = uploadImage(file.c_str());
  SDL_GL_UnbindTexture(texture);
  if (!uploaded) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  return texture;
}

void BrowserImages::keepOnly(const std::set<std::string>& live) {
  std::erase_if(requested_, [&live](const std::string& file) {
    if (live.contains(file)) return false;
    releaseImage(file.c_str());
    return true;
  });
}

}  // namespace platform::sdl
