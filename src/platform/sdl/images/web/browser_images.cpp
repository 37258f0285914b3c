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
  var picture = AssetLoader.bitmap(UTF8ToString(file));
  return picture ? (height ? picture.height : picture.width) : 0;
});

// Band `band` of the file into the texture bound now, straight alpha as the renderer blends:
// 1 with more to come, 2 for the last, 0 when there is no such band. A clear band (null) is
// left as the new texture has it, cleared by WebGL.
EM_JS(int, uploadBand, (const char* file, int band), {
  var picture = AssetLoader.bitmap(UTF8ToString(file));
  if (!picture || band < 0 || band >= picture.bands.length) return 0;
  if (picture.bands[band]) {
    GLctx.pixelStorei(GLctx.UNPACK_PREMULTIPLY_ALPHA_WEBGL, false);
    GLctx.texSubImage2D(GLctx.TEXTURE_2D, 0, 0, band * picture.rows, GLctx.RGBA,
                        GLctx.UNSIGNED_BYTE, picture.bands[band]);
  }
  return band + 1 < picture.bands.length ? 1 : 2;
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

SDL_Texture* BrowserImages::emptyTexture(SDL_Renderer* renderer, const std::string& file,
                                         PixelSize& size) {
  size = {imageSide(file.c_str(), 0), imageSide(file.c_str(), 1)};
  if (size.width <= 0 || size.height <= 0) return nullptr;
  // RGBA bytes in memory order: what the browser uploads.
  return SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ABGR8888, SDL_TEXTUREACCESS_STATIC, size.width,
                           size.height);
}

PageImages::Fill BrowserImages::fill(SDL_Texture* texture, const std::string& file, int part) {
  if (SDL_GL_BindTexture(texture, nullptr, nullptr) != 0) return Fill::failed;
  const int uploaded = uploadBand(file.c_str(), part);
  SDL_GL_UnbindTexture(texture);
  return uploaded == 0 ? Fill::failed : uploaded == 1 ? Fill::more : Fill::done;
}

SDL_Texture* BrowserImages::texture(SDL_Renderer* renderer, const std::string& file,
                                    PixelSize& size) {
  SDL_Texture* texture = emptyTexture(renderer, file, size);
  if (!texture) return nullptr;
  Fill filled = Fill::more;
  for (int part = 0; filled == Fill::more; ++part) filled = fill(texture, file, part);
  if (filled == Fill::done) return texture;
  SDL_DestroyTexture(texture);
  return nullptr;
}

void BrowserImages::keepOnly(const std::set<std::string>& live) {
  std::erase_if(requested_, [&live](const std::string& file) {
    if (live.contains(file)) return false;
    releaseImage(file.c_str());
    return true;
  });
}

}  // namespace platform::sdl
