#pragma once

#include "platform/display/display_nodes.h"

struct SDL_Renderer;

namespace platform::sdl {

class ImageTextures;
class ShapeTextures;
class TextTextures;

// Draws one display tree into the renderer. It starts from the transform that maps content
// units to output pixels, and each group passes its transform and opacity on to its children.
class DrawVisitor : public DisplayVisitor {
 public:
  DrawVisitor(SDL_Renderer* renderer, ImageTextures& images, TextTextures& texts,
              ShapeTextures& shapes, Transform toPixels)
      : renderer_(renderer),
        images_(images),
        texts_(texts),
        shapes_(shapes),
        transform_(toPixels) {}

  void visit(const Group& group) override;
  void visit(const Image& image) override;
  void visit(const RoundedRect& rect) override;
  void visit(const Text& text) override;

 private:
  SDL_Renderer* renderer_;
  ImageTextures& images_;
  TextTextures& texts_;
  ShapeTextures& shapes_;
  Transform transform_;  // the parent's units to pixels
  Visibility above_;     // what the groups above pass on: all visible, their opacity
};

}  // namespace platform::sdl
