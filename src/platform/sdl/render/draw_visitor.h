#pragma once

#include <map>
#include <set>
#include <string>

#include "platform/display/display_nodes.h"
#include "platform/sdl/images/image_reduction.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace platform::sdl {

class ImageTextures;
class ShapeTextures;
class TextTextures;

// A walk of one display tree from the transform that maps content units to output pixels,
// each group passing its transform and opacity on to its children, in drawing order.
class PixelWalk : public DisplayVisitor {
 public:
  explicit PixelWalk(Transform toPixels) : transform_(toPixels) {}
  void visit(const Group& group) override;

 protected:
  Transform transform_;  // the parent's units to pixels
  Visibility above_;     // what the groups above pass on: all visible, their opacity
};

// The pixels a picture of the whole content area covers on `screen`, letterboxed, rounded as
// a draw rounds them.
PixelSize contentAreaPixels(Size content, PixelSize screen);

// Draws one display tree into the renderer.
class DrawVisitor : public PixelWalk {
 public:
  DrawVisitor(SDL_Renderer* renderer, ImageTextures& images, TextTextures& texts,
              ShapeTextures& shapes, Transform toPixels)
      : PixelWalk(toPixels), renderer_(renderer), images_(images), texts_(texts), shapes_(shapes) {}

  using PixelWalk::visit;
  void visit(const Image& image) override;
  void visit(const RoundedRect& rect) override;
  void visit(const Text& text) override;

 private:
  void setSampling(SDL_Texture* texture, bool linear);

  SDL_Renderer* renderer_;
  ImageTextures& images_;
  TextTextures& texts_;
  ShapeTextures& shapes_;
  std::set<SDL_Texture*> drawn_;  // image textures this frame has drawn so far
};

// Where DrawVisitor, from the same transform, would first draw each image file that reduces
// linearly: what the file can be reduced for ahead of the draw.
class ImageTargetWalk : public PixelWalk {
 public:
  using PixelWalk::PixelWalk;
  using PixelWalk::visit;
  void visit(const Image& image) override;
  void visit(const RoundedRect&) override {}
  void visit(const Text&) override {}

  std::map<std::string, ImageTarget> targets;

 private:
  std::set<std::string> seen_;
};

}  // namespace platform::sdl
