#include "platform/sdl/render/draw_visitor.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/sdl/images/image_textures.h"
#include "platform/sdl/render/letterbox.h"
#include "platform/sdl/render/shape_textures.h"
#include "platform/sdl/text/text_textures.h"

namespace platform::sdl {

namespace {

Uint8 channel(double value) {
  return static_cast<Uint8>(std::lround(std::clamp(value, 0.0, 1.0) * 255));
}

std::uint32_t packRgb(const Color& c) {
  return (std::uint32_t{channel(c.r)} << 16) | (std::uint32_t{channel(c.g)} << 8) | channel(c.b);
}

SDL_RendererFlip flipOf(const Transform& t) {
  int flip = SDL_FLIP_NONE;
  if (t.sx < 0) flip |= SDL_FLIP_HORIZONTAL;
  if (t.sy < 0) flip |= SDL_FLIP_VERTICAL;
  return static_cast<SDL_RendererFlip>(flip);
}

// The pixel rectangle of a local box of `size` centred on (cx, cy).
SDL_FRect pixelRect(const Transform& t, Point centre, Size size) {
  const Point a = t.apply({centre.x - size.width / 2, centre.y - size.height / 2});
  const Point b = t.apply({centre.x + size.width / 2, centre.y + size.height / 2});
  return {static_cast<float>(std::min(a.x, b.x)), static_cast<float>(std::min(a.y, b.y)),
          static_cast<float>(std::abs(b.x - a.x)), static_cast<float>(std::abs(b.y - a.y))};
}

void drawTexture(SDL_Renderer* renderer, SDL_Texture* texture, const SDL_FRect& dest,
                 const Transform& t, const Color& tint, double alpha,
                 const SDL_Rect* source = nullptr) {
  SDL_SetTextureColorMod(texture, channel(tint.r), channel(tint.g), channel(tint.b));
  SDL_SetTextureAlphaMod(texture, channel(alpha));
  SDL_RenderCopyExF(renderer, texture, source, &dest, 0, nullptr, flipOf(t));
}

// The middle of `texture` with the proportions of `dest`: what of a picture of `file` pixels
// covers `dest` when scaled uniformly, an equal part cut from either overflowing edge. Measured
// on the file, since a smaller texture of it may have been rounded to whole pixels.
SDL_Rect coveringPart(SDL_Texture* texture, PixelSize file, const SDL_FRect& dest) {
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  if (file.width <= 0 || file.height <= 0 || dest.w <= 0 || dest.h <= 0) return {0, 0, tw, th};
  const double scale = std::max(dest.w / file.width, dest.h / file.height);
  const double w = std::min(1.0, dest.w / (file.width * scale)) * tw;
  const double h = std::min(1.0, dest.h / (file.height * scale)) * th;
  int iw = std::max(1, static_cast<int>(std::lround(w)));
  int ih = std::max(1, static_cast<int>(std::lround(h)));
  // A texture already scaled to the screen is copied pixel for pixel, not resampled by a pixel
  // of rounding (which costs the software renderer a stretch of the whole screen).
  const int dw = static_cast<int>(std::lround(dest.w)), dh = static_cast<int>(std::lround(dest.h));
  if (std::abs(iw - dw) <= 1 && std::abs(ih - dh) <= 1 && dw <= tw && dh <= th) iw = dw, ih = dh;
  return {(tw - iw) / 2, (th - ih) / 2, iw, ih};
}

// Perimeter of a rounded box centred on the origin, corner by corner, in local units.
std::vector<Point> roundedOutline(Size size, double radius, int segments) {
  const double hw = size.width / 2, hh = size.height / 2;
  const double r = std::clamp(radius, 0.0, std::min(hw, hh));
  const Point corners[] = {
      {hw - r, hh - r}, {-(hw - r), hh - r}, {-(hw - r), -(hh - r)}, {hw - r, -(hh - r)}};
  std::vector<Point> outline;
  for (int corner = 0; corner < 4; ++corner) {
    for (int i = 0; i <= segments; ++i) {
      const double angle = (corner + static_cast<double>(i) / segments) * std::numbers::pi / 2;
      outline.push_back(
          {corners[corner].x + r * std::cos(angle), corners[corner].y + r * std::sin(angle)});
    }
  }
  return outline;
}

// How an image is drawn: over which pixels, whether sampled linearly where it is drawn larger
// than its picture and where smaller, and whether it covers them.
struct ImageDraw {
  SDL_FRect dest;
  PixelSize pixels;
  bool linearUp;
  bool linearDown;
  bool cover;
};

ImageDraw drawOf(const Image& image, const Transform& t) {
  const SDL_FRect dest = pixelRect(t, {}, image.size());
  return {dest,
          {static_cast<int>(std::lround(dest.w)), static_cast<int>(std::lround(dest.h))},
          image.filters().magnification == ImageFilter::Linear,
          image.filters().minification == ImageFilter::Linear,
          image.fit() == ImageFit::Cover};
}

// SDL keeps one scale mode a texture, but each draw either enlarges or reduces, so it takes the
// filter of its own direction: the magnification one where it is drawn larger than the texels
// it takes, either way.
bool drawnLarger(SDL_Texture* texture, const SDL_Rect* part, const SDL_FRect& dest) {
  int tw = 0, th = 0;
  SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
  const int sw = part ? part->w : tw, sh = part ? part->h : th;
  return dest.w > static_cast<float>(sw) || dest.h > static_cast<float>(sh);
}

}  // namespace

PixelSize contentAreaPixels(Size content, PixelSize screen) {
  const Letterbox box = Letterbox::fit(content, screen);
  const Transform t = Transform{box.scale, box.scale, box.offsetX, box.offsetY}.then(
      Transform{1, 1, content.width / 2, content.height / 2});
  const SDL_FRect dest = pixelRect(t, {}, content);
  return {static_cast<int>(std::lround(dest.w)), static_cast<int>(std::lround(dest.h))};
}

void PixelWalk::visit(const Group& group) {
  const Visibility above = above_;
  const Visibility inside = above.inside(group);
  if (!inside.drawn()) return;
  const Transform parent = transform_;
  transform_ = parent.then(group.localTransform());
  above_ = inside;
  for (const auto& child : group.children()) child->accept(*this);
  transform_ = parent;
  above_ = above;
}

void DrawVisitor::visit(const Image& image) {
  const Visibility own = above_.inside(image);
  if (!own.drawn()) return;
  const double alpha = own.alpha;  // its own opacity times the groups' (a fade)
  const Transform t = transform_.then(image.localTransform());
  const auto [dest, pixels, linearUp, linearDown, cover] = drawOf(image, t);
  // Only a linear reduction is made ahead; a texture drawn larger keeps the file's texels.
  SDL_Texture* texture = images_.get(image.file(), pixels, linearDown, cover);
  if (!texture) return;
  const SDL_Rect part =
      cover ? coveringPart(texture, images_.fileSize(image.file()), dest) : SDL_Rect{};
  const bool linear = drawnLarger(texture, cover ? &part : nullptr, dest) ? linearUp : linearDown;
  // Textures are shared between images of the same file, so the modes are set per draw.
  setSampling(texture, linear);
  const bool solid = alpha >= 1 && images_.opaque(image.file());
  SDL_SetTextureBlendMode(texture, solid ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
  drawTexture(renderer_, texture, dest, t, image.tint(), alpha, cover ? &part : nullptr);
}

// SDL samples a texture with the scale mode it has when the frame's queued draws are sent, not
// the one it had as each was queued: a draw already queued that wants the other mode goes first.
void DrawVisitor::setSampling(SDL_Texture* texture, bool linear) {
  const SDL_ScaleMode mode = linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
  SDL_ScaleMode current = SDL_ScaleModeNearest;
  const bool queued = !drawn_.insert(texture).second;
  if (SDL_GetTextureScaleMode(texture, &current) == 0 && current == mode) return;
  if (queued) SDL_RenderFlush(renderer_);
  SDL_SetTextureScaleMode(texture, mode);
}

void ImageTargetWalk::visit(const Image& image) {
  if (!above_.inside(image).drawn()) return;
  const ImageDraw draw = drawOf(image, transform_.then(image.localTransform()));
  // The first draw loads the texture that later ones share.
  if (!seen_.insert(image.file()).second) return;
  if (draw.linearDown) targets.emplace(image.file(), ImageTarget{draw.pixels, draw.cover});
}

void DrawVisitor::visit(const RoundedRect& rect) {
  const Visibility own = above_.inside(rect);
  if (!own.drawn()) return;
  const double alpha = own.alpha;
  const Transform t = transform_.then(rect.localTransform());
  const double radiusPixels = rect.radius() * std::max(std::abs(t.sx), std::abs(t.sy));
  const SDL_FRect dest = pixelRect(t, {}, rect.size());
  const PixelSize pixels{static_cast<int>(std::lround(dest.w)),
                         static_cast<int>(std::lround(dest.h))};
  const std::uint32_t argb = (std::uint32_t{channel(rect.alpha())} << 24) | packRgb(rect.tint());
  if (shapes_.draw(rect, dest, pixels, static_cast<int>(std::lround(radiusPixels)), argb,
                   channel(above_.alpha)))
    return;
  const int segments = std::clamp(static_cast<int>(std::ceil(radiusPixels / 3)), 2, 16);
  const Color& c = rect.tint();
  const SDL_Color color{channel(c.r), channel(c.g), channel(c.b), channel(alpha)};
  std::vector<SDL_Vertex> vertices;
  const Point centre = t.apply({});
  vertices.push_back({{static_cast<float>(centre.x), static_cast<float>(centre.y)}, color, {}});
  for (const Point& p : roundedOutline(rect.size(), rect.radius(), segments)) {
    const Point q = t.apply(p);
    vertices.push_back({{static_cast<float>(q.x), static_cast<float>(q.y)}, color, {}});
  }
  const int rim = static_cast<int>(vertices.size()) - 1;
  std::vector<int> indices;
  for (int i = 1; i <= rim; ++i) indices.insert(indices.end(), {0, i, i % rim + 1});
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RenderGeometry(renderer_, nullptr, vertices.data(), static_cast<int>(vertices.size()),
                     indices.data(), static_cast<int>(indices.size()));
}

void DrawVisitor::visit(const Text& text) {
  const Visibility own = above_.inside(text);
  const double alpha = own.alpha;
  const auto& lines = text.lines();
  if (!own.drawn() || lines.empty()) return;
  const Transform t = transform_.then(text.localTransform());
  const double xScale = std::abs(t.sx), yScale = std::abs(t.sy);
  const int pixelSize = static_cast<int>(std::lround(text.fontSize() * yScale));
  if (pixelSize < 1) return;
  const Size box = text.size();
  const double lineHeight = box.height / static_cast<double>(lines.size());
  const std::uint32_t rgb = packRgb(text.tint());
  const TextOutline& outline = text.outline();
  // Never thinner than three pixels: a small text's rim would be mostly its smoothed edge.
  const int outlinePixels =
      outline.width > 0 ? std::max(3, static_cast<int>(std::lround(outline.width * yScale))) : 0;
  const auto& textures =
      texts_.get(text, {text.font(), pixelSize, lines, rgb, outlinePixels, packRgb(outline.color)});
  for (std::size_t i = 0; i < textures.size(); ++i) {
    const TextTexture& line = textures[i];
    if (!line.texture) continue;
    // Drawn at its own pixel size, so the glyphs stay sharp; only a non-uniform scale stretches.
    const Point centre =
        t.apply({0, -box.height / 2 + (static_cast<double>(i) + 0.5) * lineHeight});
    const double width = line.width * xScale / yScale;
    const SDL_FRect dest{static_cast<float>(centre.x - width / 2),
                         static_cast<float>(centre.y - line.height / 2.0),
                         static_cast<float>(width), static_cast<float>(line.height)};
    drawTexture(renderer_, line.texture, dest, t, kWhite, alpha);
  }
}

}  // namespace platform::sdl
