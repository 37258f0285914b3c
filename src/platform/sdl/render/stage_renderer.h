#pragma once

// render/: the stage drawn into the window.
//   Asked: by the loops, to draw the stage at the output's full resolution, letterboxed,
//   and whether a frame can be drawn whole yet; by start/, to open the window and its
//   renderer (SdlWindow, video_setup.h).
//   Owns: the window and its renderer, the shapes' textures, the shader programs made
//   ahead; image and text textures through images/ and text/; frames read back (screenshot).
//   Thread: the main thread only, as SDL's renderer is.

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/stage.h"
#include "platform/sdl/images/image_textures.h"
#include "platform/sdl/render/letterbox.h"
#include "platform/sdl/render/shader_warmup.h"
#include "platform/sdl/render/shape_textures.h"
#include "platform/sdl/text/text_textures.h"
#include "platform/time/idle_work.h"

struct SDL_Renderer;

namespace platform::sdl {

class FontLibrary;

// Draws the stage at the renderer's full output resolution (no logical size, so text is
// rasterised for the screen it lands on), letterboxed with black strips.
class StageRenderer {
 public:
  // `decoder` may already be decoding the first screen's images.
  StageRenderer(SDL_Renderer* renderer, const FontLibrary& fonts, std::filesystem::path assetDir,
                bool hiRes, std::unique_ptr<ImageDecoder> decoder = nullptr);

  // Clears the output and draws the frame; presenting it is left to the caller. Then lets go
  // of the textures of what has left the stage.
  // False if an image was left out, still decoding (see drawWithoutWaiting).
  bool draw(const Stage& stage);
  // The frame can be drawn whole now: false while a browser or the decoder's workers are
  // still decoding one of its images (started here), unless those wait for what is made to be
  // taken; always true where images decode when drawn.
  bool ready(const Stage& stage);
  // A frame never waits for a decode (a live window's: it answers its events meanwhile).
  void drawWithoutWaiting() { images_.drawWithoutWaiting(); }
  // Where the content lands on the output as it is now.
  Letterbox letterbox(const Stage& stage) const;
  // Work ahead of the frames that need it, one short piece a call, never drawing onto the
  // screen: the shader programs, and the textures of image files (one a piece; see
  // ImageTextures::makeAhead).
  void addShaders(IdleWork& work);
  void addTextures(IdleWork& work, const std::vector<std::string>& files);
  // The render device lost its textures: they are made again as they are drawn.
  void deviceReset();
  const ImageTextures& images() const { return images_; }
  const TextTextures& texts() const { return texts_; }
  const ShapeTextures& shapes() const { return shapes_; }

 private:
  // Where the frame drawn now would draw its image files, for their decodes to reduce them.
  ImageTextures::Targets imageTargets(const Stage& stage, const Letterbox& box) const;

  SDL_Renderer* renderer_;
  ImageTextures images_;
  TextTextures texts_;
  ShapeTextures shapes_;
  ShaderWarmUp shaders_;
};

}  // namespace platform::sdl
