#pragma once

// images/: the asset images as textures.
//   Asked: by render/, for the texture of a file at the size it is drawn, whether a frame's
//   files can be drawn yet, to decode ahead what is about to be shown and to let go of what
//   has left the stage.
//   Owns: the textures, the decoder and its worker threads. What differs by platform is in
//   platform_images.h: the desktop decodes on four workers (desktop/); a page that plays has
//   the browser decode (web/browser_images.h), a scripted run in a page decodes each file
//   when it is taken.
//   Thread: textures on the main thread; only decoding runs on the workers.

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "platform/sdl/images/image_decoder.h"
#include "platform/services/system_services.h"
#include "platform/time/idle_work.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

class PageImages;

// Image files from the asset folder as textures, loaded when first drawn and kept while some
// object on the stage still shows the file. With hiRes the "@2x" file is taken where one
// exists. A file shown smaller than it is, with linear sampling, is scaled down once to the
// pixels it covers, so that each frame copies rather than resamples it (and it takes less
// memory); shown larger later (an object that grows), it is loaded again at the new size. One
// texture serves every opacity the file is shown at: opacity is applied as it is drawn, so a
// fade makes nothing new. In a page that plays, the browser decodes the files instead
// (PageImages): each is one texture at its own size, and a frame waits until its files are
// decoded. A file that cannot be loaded is reported once and drawn as nothing.
// What is decoded, and what is refused before decoding, is decodeImage's to say; an image
// wider or taller than the renderer's texture limit is refused as well; a "@2x" file that
// cannot be used gives way to the plain one.
class ImageTextures {
 public:
  // `decoder` may already be decoding the first screen's files.
  ImageTextures(SDL_Renderer* renderer, std::filesystem::path assetDir, bool hiRes,
                std::unique_ptr<ImageDecoder> decoder = nullptr);
  ~ImageTextures();
  ImageTextures(const ImageTextures&) = delete;
  ImageTextures& operator=(const ImageTextures&) = delete;

  // Where a file is drawn over, by the first object that draws it with linear sampling.
  using Targets = std::map<std::string, ImageTarget>;
  // Starts decoding, side by side, the files about to be drawn that are not loaded yet; those
  // in `targets` are also reduced for their draw there, off this thread.
  void prepare(const std::set<std::string>& files, const Targets& targets = {});
  // Every one of `files` can be drawn at once (decoded, or found unusable), or, on the
  // desktop, the decodes wait for what is made to be taken; starts decoding those that cannot.
  // Where nothing decodes ahead (a scripted run), a file is decoded when it is drawn: ready.
  bool ready(const std::set<std::string>& files, const Targets& targets = {});
  // A live window's frame never waits for a decode: a file still decoding is drawn as nothing
  // (and missed() says so) until a later frame, once it is ready.
  void drawWithoutWaiting() { waitForDecodes_ = false; }
  // Since the last call, a file was left out for its decode.
  bool missed() { return std::exchange(missed_, false); }
  // The texture of `file` for drawing it over `pixels` (0 x 0: at its own size); `cover`: for
  // the part of it that covers `pixels` once scaled uniformly, so a smaller copy keeps the
  // file's proportions.
  SDL_Texture* get(const std::string& file, PixelSize pixels = {0, 0}, bool linear = true,
                   bool cover = false);
  // The pixel size of the file a loaded texture was made from (0 x 0 before it loads).
  PixelSize fileSize(const std::string& file) const;
  // The file has no transparent pixels (a JPEG): drawn fully opaque it needs no blending.
  bool opaque(const std::string& file) const;
  // In a page: makes the texture of `file` before a frame shows it, once the browser has
  // decoded it, a part a call (more: call again), and keeps it until a frame has had it on
  // the stage. Elsewhere there is nothing to do ahead. Waiting: not decoded yet (the page
  // wakes the game when it is).
  IdleWork::Step makeAhead(const std::string& file);
  // Frees the textures of files not in `shown` (no object on the stage shows them any more;
  // in a page, but for the last few to leave it).
  void keepOnly(const std::set<std::string>& shown);
  // Forgets every texture (the render device was reset); they load again when next drawn.
  void clear();
  // How many textures are held (one a file), for tests.
  std::size_t size() const { return textures_.size(); }

 private:
  struct Entry {
    SDL_Texture* texture = nullptr;
    PixelSize size;        // the texture's
    PixelSize fileSize;    // the decoded file's
    bool reduced = false;  // smaller than the file
    bool opaque = false;
  };

  // A texture the page is filling part by part, ahead of its first draw.
  struct Making {
    std::string file;
    SDL_Texture* texture = nullptr;
    PixelSize size;
    int part = 0;
  };

  Entry load(const std::string& file, PixelSize pixels, bool linear, bool cover);
  // In a page: the entry of a texture made from the browser's decode.
  static Entry pageEntry(const std::string& file, SDL_Texture* texture, PixelSize size);
  void dropMaking();
  // The decoded file (perhaps reduced already), or no surface after reporting why it cannot
  // be drawn.
  ImageDecoder::Decoded decodeUsable(const std::filesystem::path& path);
  int maxSide() const;

  SDL_Renderer* renderer_;
  std::filesystem::path assetDir_;
  bool hiRes_;
  std::unique_ptr<ImageDecoder> decoder_;
  std::unique_ptr<PageImages> page_;  // in a page that plays
  std::map<std::string, Entry> textures_;
  std::set<std::string> reported_;
  // In a page: the files on the stage at the last draw, and the last few to have left it
  // (latest first), kept so that files a game shows screen after screen, every other screen
  // (a question's buttons, the result's photo), are neither decoded nor uploaded again at
  // every change.
  std::set<std::string> live_;
  std::vector<std::string> recent_;
  std::set<std::string> ahead_;  // made ahead, not on the stage yet
  std::optional<Making> making_;
  bool waitForDecodes_ = true;
  bool missed_ = false;
};

}  // namespace platform::sdl
