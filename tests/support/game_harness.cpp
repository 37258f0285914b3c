/*
 * Finds an object on the stage by name to send a touch through the engine, and cuts the recorded
 * trace into fields so that a test can compare the details.
 */
#include "support/game_harness.h"

namespace test_support {

bool GameHarness::tap(const std::string& name) {
  const auto object = engine.stage.findShown(name);
  if (!object) return false;
  const platform::Rect b = object->contentBounds();
  const platform::Point centre{b.x + b.width / 2, b.y + b.height / 2};
  engine.touches.press(centre);
  engine.touches.release(centre);
  return true;
}

// The details of every trace line of that event, in order.
std::vector<std::string> GameHarness::traceEvents(const std::string& event) const {
  std::istringstream lines(trace.str());
  std::vector<std::string> found;
  for (std::string line; std::getline(lines, line);) {
    std::istringstream fields(line);
    std::string time, name;
    fields >> time >> name;
    if (name != event) continue;
    std::string rest;
    std::getline(fields, rest);
    // Reading the name stops before the space that follows it, so one character is dropped: "133
    // overlay none" gives "none".
    found.push_back(rest.empty() ? rest : rest.substr(1));
  }
  return found;
}

}  // namespace test_support
