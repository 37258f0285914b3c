/*
 * Turns a stage into one frame. The letterbox gives a single transform from content to output
 * pixels; one walk uses it to find where images will land, a second to draw them, so both must see
 * the same stage and box. Each cache is then told what is still on the stage and drops the rest.
 */
#include "platform/sdl/render/stage_renderer.h"

#include <SDL.h>

#include <cmath>
#include <utility>

#include "platform/display/stage_contents.h"
#include "platform/sdl/render/draw_visitor.h"

namespace platform::sdl {

StageRenderer::StageRenderer(SDL_Renderer* renderer, const FontLibrary& fonts,
                             std::filesystem::path assetDir, bool hiRes,
                             std::unique_ptr<ImageDecoder> decoder)
    : renderer_(renderer),
      images_(renderer, std::move(assetDir), hiRes, std::move(decoder)),
      texts_(renderer, fonts),
      shapes_(renderer),
      shaders_(renderer) {}

Letterbox StageRenderer::letterbox(const Stage& stage) const {
  int w = 0, h = 0;
  // Asked anew on each call, so a resized window needs no notice to this class.
  SDL_GetRendererOutputSize(renderer_, &w, &h);
  return Letterbox::fit(stage.contentSize(), PixelSize{w, h});
}

ImageTextures::Targets StageRenderer::imageTargets(const Stage& stage, const Letterbox& box) const {
  // The same transform as the DrawVisitor gets in draw, so a decode is reduced for the place its
  // image is really drawn.
  ImageTargetWalk walk(Transform{box.scale, box.scale, box.offsetX, box.offsetY});
  stage.root().accept(walk);
  return std::move(walk.targets);
}

bool StageRenderer::draw(const Stage& stage) {
  const StageContents contents = contentsOf(stage.root());
  const Letterbox box = letterbox(stage);
  images_.prepare(contents.shownImages, imageTargets(stage, box));
  SDL_RenderSetClipRect(renderer_, nullptr);
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
  SDL_RenderClear(renderer_);
  // Whatever reaches past the content area would otherwise show in the black strips.
  const Rect area = box.area();
  const SDL_Rect clip{static_cast<int>(std::lround(area.x)), static_cast<int>(std::lround(area.y)),
                      static_cast<int>(std::lround(area.width)),
                      static_cast<int>(std::lround(area.height))};
  SDL_RenderSetClipRect(renderer_, &clip);
  DrawVisitor visitor(renderer_, images_, texts_, shapes_,
                      Transform{box.scale, box.scale, box.offsetX, box.offsetY});
  stage.root().accept(visitor);
  // The clip is renderer state and would outlast this frame, cutting off whatever is drawn next.
  SDL_RenderSetClipRect(renderer_, nullptr);
  images_.keepOnly(contents.images);
  texts_.keepOnly(contents.texts);
  shapes_.keepOnly(contents.rects);
  return !images_.missed();
}

bool StageRenderer::ready(const Stage& stage) {
  return images_.ready(contentsOf(stage.root()).shownImages, imageTargets(stage, letterbox(stage)));
}

void StageRenderer::addShaders(IdleWork& work) {
  // The step holds this object's pointer, so the renderer must outlive the queued work; the same
  // goes for addTextures.
  work.add([this] { return shaders_.next() ? IdleWork::Step::more : IdleWork::Step::done; });
}

void StageRenderer::addTextures(IdleWork& work, const std::vector<std::string>& files) {
  for (const std::string& file : files) {
    // The name is captured by copy, since the step may run after the caller's list is gone.
    work.add([this, file] { return images_.makeAhead(file); });
  }
}

void StageRenderer::deviceReset() {
  images_.clear();
  texts_.clear();
  shapes_.clear();
}

}  // namespace platform::sdl
