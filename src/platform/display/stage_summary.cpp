#include "platform/display/stage_summary.h"

#include <algorithm>
#include <string_view>

#include "platform/display/display_nodes.h"

namespace platform {

namespace {

// Below this an object is not there for the eye.
constexpr double kSeen = 0.05;
// At least this, a shape hides what lies under it.
constexpr double kOpaque = 0.99;

Point centreOf(const Rect& r) {
  return {r.x + r.width / 2, r.y + r.height / 2};
}

struct Drawn {
  const DisplayObject* object;
  std::shared_ptr<DisplayObject> handle;
  Rect bounds;
};

// Everything shown and seen, back to front as it is drawn.
void collect(const Group& group, std::vector<Drawn>& out) {
  for (const auto& child : group.children()) {
    if (!child->isVisible() || child->visibility().alpha < kSeen) continue;
    if (const auto* inner = dynamic_cast<const Group*>(child.get())) {
      collect(*inner, out);
    } else {
      out.push_back({child.get(), child, child->contentBounds()});
    }
  }
}

bool hiddenLater(const std::vector<Drawn>& drawn, std::size_t index) {
  const Point c = centreOf(drawn[index].bounds);
  for (std::size_t k = index + 1; k < drawn.size(); ++k) {
    const auto* shape = dynamic_cast<const RoundedRect*>(drawn[k].object);
    if (shape && shape->visibility().alpha >= kOpaque && drawn[k].bounds.contains(c)) return true;
  }
  return false;
}

// Whether a text drawn over the picture at `index` says `words`: a button that took its name
// from its label (an answer once its question is decided) is read by that label alone.
bool saidOnIt(const std::vector<Drawn>& drawn, std::size_t index, std::string_view words) {
  for (std::size_t k = index + 1; k < drawn.size(); ++k) {
    const auto* text = dynamic_cast<const Text*>(drawn[k].object);
    if (text && text->text() == words && drawn[index].bounds.contains(centreOf(drawn[k].bounds))) {
      return true;
    }
  }
  return false;
}

// A text's words, or the words a picture not to be acted on stands for.
std::string_view wordsOf(const std::vector<Drawn>& drawn, std::size_t index) {
  const DisplayObject& object = *drawn[index].object;
  if (const auto* text = dynamic_cast<const Text*>(&object)) return text->text();
  if (object.isActionable()) return {};  // told as a target instead
  const std::string_view name = object.accessibleName();
  if (name.empty() || saidOnIt(drawn, index, name)) return {};
  return name;
}

}  // namespace

StageSummary summarize(const Stage& stage) {
  StageSummary summary;
  if (!stage.root().isVisible()) return summary;
  std::vector<Drawn> drawn;
  collect(stage.root(), drawn);

  for (std::size_t i = 0; i < drawn.size(); ++i) {
    const std::string_view words = wordsOf(drawn, i);
    if (words.empty() || hiddenLater(drawn, i)) continue;
    summary.texts.emplace_back(words);
    if (const auto* text = dynamic_cast<const Text*>(drawn[i].object)) {
      summary.lines.emplace_back(text->name().empty() ? "-" : text->name(), text->lines());
    }
  }

  for (const Drawn& d : drawn) {
    if (!d.object->isActionable()) continue;
    if (d.bounds.width <= 0 || d.bounds.height <= 0) continue;
    TouchTarget target{d.object->accessibleName(), d.bounds, centreOf(d.bounds), d.handle};
    if (reaches(stage, target)) summary.targets.push_back(std::move(target));
  }

  for (const auto& panel : stage.overlay().children()) {
    if (panel->isVisible() && panel->alpha() >= kSeen) summary.panels.push_back(panel);
  }
  return summary;
}

bool reaches(const Stage& stage, const TouchTarget& target) {
  const auto object = target.object.lock();
  if (!object || !object->isActionable()) return false;
  const auto hit = stage.hitTest(target.centre);
  if (hit == object) return true;
  // A text over the button that takes touches for it.
  const auto* text = dynamic_cast<const Text*>(hit.get());
  return text && object->contentBounds().contains(centreOf(text->contentBounds()));
}

bool samePanels(const StageSummary& a, const StageSummary& b) {
  return std::equal(a.panels.begin(), a.panels.end(), b.panels.begin(), b.panels.end(),
                    [](const auto& p, const auto& q) {
                      const auto shown = p.lock();
                      return shown && shown == q.lock();
                    });
}

}  // namespace platform
