#include "platform/run/script.h"

#include <charconv>
#include <istream>
#include <ostream>
#include <sstream>

namespace platform {
namespace {

std::vector<std::string> words(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> out;
  for (std::string word; in >> word;) out.push_back(word);
  return out;
}

bool number(const std::string& text, double& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

bool point(const std::vector<std::string>& w, Point& out) {
  return w.size() == 3 && number(w[1], out.x) && number(w[2], out.y);
}

// Parses one non-empty, non-comment line; an empty string in `error` means it parsed.
ScriptAction parseLine(const std::vector<std::string>& w, std::string& error) {
  const std::string& verb = w[0];
  Point p;
  if (verb == "wait") {
    double ms = 0;
    if (w.size() == 2 && number(w[1], ms) && ms >= 0 && ms == static_cast<long long>(ms))
      return ScriptWait{Millis(static_cast<long long>(ms))};
    error = "wait takes a whole number of milliseconds";
  } else if (verb == "press" || verb == "move" || verb == "release") {
    if (point(w, p)) {
      if (verb == "press") return ScriptPress{p};
      if (verb == "move") return ScriptMove{p};
      return ScriptRelease{p};
    }
    error = verb + " takes X Y";
  } else if (verb == "tap") {
    if (point(w, p)) return ScriptTap{p};
    if (w.size() == 2) return ScriptTapName{w[1]};
    error = "tap takes X Y or a name";
  } else if (verb == "screenshot") {
    if (w.size() == 2 && w[1].size() > 4 && w[1].ends_with(".png")) return ScriptScreenshot{w[1]};
    error = "screenshot takes a FILE.png";
  } else {
    error = "unknown command: " + verb;
  }
  return ScriptWait{};
}

}  // namespace

ParsedScript parseScript(std::istream& in) {
  ParsedScript script;
  int lineNumber = 0;
  for (std::string line; std::getline(in, line);) {
    ++lineNumber;
    const auto w = words(line);
    if (w.empty() || w[0].starts_with('#')) continue;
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
    if (!error.empty()) {
      script.errorLine = lineNumber;
      script.error = error;
      return script;
    }
    script.lines.push_back({lineNumber, std::move(action)});
  }
  return script;
}

namespace {

struct Runner {
  ScriptHost& host;
  std::string error;

  void operator()(const ScriptWait& a) { host.advance(a.duration); }
  void operator()(const ScriptPress& a) { host.press(a.at); }
  void operator()(const ScriptMove& a) { host.move(a.at); }
  void operator()(const ScriptRelease& a) { host.release(a.at); }
  void operator()(const ScriptTap& a) { tap(a.at); }
  void operator()(const ScriptTapName& a) {
    Point centre;
    if (!host.centreOf(a.name, centre)) {
      error = "no visible object named " + a.name;
      return;
    }
    tap(centre);
  }
  void operator()(const ScriptScreenshot& a) {
    if (!host.screenshot(a.file)) error = "cannot write screenshot " + a.file;
  }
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
  for (const ScriptLine& line : script.lines) {
    if (host.quitRequested()) break;
    Runner runner{host, {}};
    std::visit(runner, line.action);
    if (!runner.error.empty()) {
      errors << "script line " << line.number << ": " << runner.error << '\n';
      return 2;
    }
  }
  return 0;
}

}  // namespace platform
