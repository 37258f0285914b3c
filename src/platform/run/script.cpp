/*
 * Reads a play script into typed actions and plays them on a ScriptHost. parseScript splits each
 * line into words, parseLine turns the words into an action or an error, and the first error ends
 * the parse with its line number. runScript plays nothing from a script with such an error;
 * otherwise it visits the actions in order with a Runner, which makes the host calls and keeps
 * what went wrong.
 */
#include "platform/run/script.h"

#include <cmath>
#include <istream>
#include <ostream>
#include <sstream>
#include <variant>

#include "platform/number_text.h"

namespace platform {
namespace {

// Splits on runs of white space, so indentation and a trailing carriage return vanish and a blank
// line gives no words. There is no quoting: a file name with a space becomes two words.
std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

// `out` is untouched when nothing parsed, but may hold an infinity or NaN when the text parsed and
// the result is still false.
bool number(const std::string& text, double& out) {
  const auto parsed = parseNumber(text);
  if (parsed) out = *parsed;
  return parsed.has_value() && std::isfinite(out);
}

bool coordinate(const std::string& text, double& out) {
  return number(text, out) && std::fabs(out) <= kMaxScriptCoordinate;
}

// Three words because w[0] is the verb. `out` may be half written on failure.
bool point(const std::vector<std::string>& w, Point& out) {
  return w.size() == 3 && coordinate(w[1], out.x) && coordinate(w[2], out.y);
}

// Parses one non-empty, non-comment line; an empty string in `error` means it parsed.
ScriptAction parseLine(const std::vector<std::string>& w, std::string& error) {
  const std::string& verb = w[0];
  Point p;
  if (verb == "wait") {
    double ms = 0;
    // Compared as doubles first: only a value known to fit is converted.
    if (w.size() == 2 && number(w[1], ms) && ms >= 0 && ms <= kMaxScriptWait.count() &&
        ms == std::floor(ms))
      return ScriptWait{Millis(static_cast<Millis::rep>(ms))};
    error =
        "wait takes a whole number of milliseconds up to " + std::to_string(kMaxScriptWait.count());
  } else if (verb == "press" || verb == "move" || verb == "release") {
    if (point(w, p)) {
      if (verb == "press") return ScriptPress{p};
      if (verb == "move") return ScriptMove{p};
      return ScriptRelease{p};
    }
    error = verb + " takes X Y, each at most " + std::to_string(kMaxScriptCoordinate) + " from 0";
  } else if (verb == "cancel") {
    if (w.size() == 1) return ScriptCancel{};
    error = "cancel takes nothing";
  } else if (verb == "tap") {
    // Coordinates are tried first: "tap 10 20" is a point, "tap 10" taps the object named "10",
    // and "tap a b" is an error.
    if (point(w, p)) return ScriptTap{p};
    if (w.size() == 2) return ScriptTapName{w[1]};
    error = "tap takes X Y (each at most " + std::to_string(kMaxScriptCoordinate) +
            " from 0) or a name";
  } else if (verb == "screenshot") {
    // The length test refuses a bare ".png".
    if (w.size() == 2 && w[1].size() > 4 && w[1].ends_with(".png")) return ScriptScreenshot{w[1]};
    error = "screenshot takes a FILE.png";
  } else if (verb == "contrast") {
    if (w.size() == 2) return ScriptContrast{w[1]};
    error = "contrast takes a FILE";
  } else {
    error = "unknown command";
  }
  // Reached only with `error` set; the action is a filler that the caller must not use.
  return ScriptWait{};
}

}  // namespace

std::string shortened(std::string_view text) {
  constexpr std::size_t kShown = 60;
  std::string out;
  for (const char c : text.substr(0, kShown)) {
    const auto byte = static_cast<unsigned char>(c);
    out += byte < 0x20 || byte >= 0x7f ? '?' : c;
  }
  if (text.size() > kShown) out += "...";
  return out;
}

std::string quotedLine(std::string_view line) {
  return "\"" + shortened(line) + "\"";
}

ParsedScript parseScript(std::istream& in) {
  ParsedScript script;
  int lineNumber = 0;
  Millis total{0};
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    const auto w = words(line);
    if (w.empty() || w[0].starts_with('#')) continue;
    // Blank lines and comments were skipped above, so they may still follow `live`; a second
    // `live` may not.
    if (script.endsLive || (w[0] == "live" && w.size() > 1)) {
      script.errorLine = lineNumber;
      script.error = script.endsLive ? "nothing may follow live" : "live takes nothing";
      return script;
    }
    if (w[0] == "live") {
      script.endsLive = true;
      continue;
    }
    std::string error;
    ScriptAction action = parseLine(w, error);
    // A line that failed also comes back as a ScriptWait, hence the test of `error` before its
    // duration counts.
    if (const auto* wait = std::get_if<ScriptWait>(&action); wait && error.empty()) {
      total += wait->duration;
      // 24 waits of 3,600,000 ms reach the limit exactly and pass; one more millisecond fails.
      // Testing at each line keeps the sum small.
      if (total > kMaxScriptTime) {
        error = "the waits add up to more than " + std::to_string(kMaxScriptTime.count()) + " ms";
      }
    }
    if (!error.empty()) {
      script.errorLine = lineNumber;
      script.error = quotedLine(line) + ": " + error;
      return script;
    }
    // Keeps the number of the line in the file, which differs from the index here once blank or
    // comment lines were skipped.
    script.lines.push_back({lineNumber, std::move(action)});
  }
  return script;
}

namespace {

// Visitor with one overload for each action. An empty `error` after the visit means the line
// succeeded.
struct Runner {
  ScriptHost& host;
  std::string error;

  void operator()(const ScriptWait& a) { host.advance(a.duration); }
  void operator()(const ScriptPress& a) { host.press(a.at); }
  void operator()(const ScriptMove& a) { host.move(a.at); }
  void operator()(const ScriptRelease& a) { host.release(a.at); }
  void operator()(const ScriptCancel&) { host.cancel(); }
  void operator()(const ScriptTap& a) { tap(a.at); }
  void operator()(const ScriptTapName& a) {
    Point centre;
    // Looked up when the line is played, so the tap lands where the object is after the waits
    // before it.
    if (!host.centreOf(a.name, centre)) {
      error = "no visible object named " + shortened(a.name);
      return;
    }
    tap(centre);
  }
  void operator()(const ScriptScreenshot& a) {
    if (!host.screenshot(a.file)) error = "cannot write screenshot " + shortened(a.file);
  }
  void operator()(const ScriptContrast& a) {
    if (!host.contrast(a.file)) error = "cannot write the contrasts to " + shortened(a.file);
  }
  // Press and release come with no advance between them, so a tap takes up no scripted time.
  void tap(Point p) {
    host.press(p);
    host.release(p);
  }
};

}  // namespace

int runScript(const ParsedScript& script, ScriptHost& host, std::ostream& errors) {
  if (script.errorLine != 0) {
    errors << "script line " << script.errorLine << ": " << script.error << '\n';
    return 2;
  }
  // A screenshot that could not be written does not change the game: the run goes on as the
  // script says, and ends as a failure, naming the first one.
  std::string lostScreenshot;
  for (const ScriptLine& line : script.lines) {
    if (host.quitRequested()) break;
    // A new Runner for each line, so an earlier line's error cannot be taken for this one's.
    Runner runner{host, {}};
    std::visit(runner, line.action);
    if (runner.error.empty()) continue;
    const std::string said = "script line " + std::to_string(line.number) + ": " + runner.error;
    // Any other failure, such as a name not found, ends the run here, since later lines may depend
    // on it.
    if (!std::holds_alternative<ScriptScreenshot>(line.action)) {
      errors << said << '\n';
      return 2;
    }
    if (lostScreenshot.empty()) lostScreenshot = said;
  }
  if (lostScreenshot.empty()) return 0;
  errors << lostScreenshot << '\n';
  return 2;
}

}  // namespace platform
