#pragma once

#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/display/geometry.h"
#include "platform/time/clock.h"

namespace platform {

// One line of a play script.
struct ScriptWait {
  Millis duration;
};
struct ScriptPress {
  Point at;
};
struct ScriptMove {
  Point at;
};
struct ScriptRelease {
  Point at;
};
// The system takes the touch under way away, as when the app goes to the background.
struct ScriptCancel {};
struct ScriptTap {
  Point at;
};
struct ScriptTapName {
  std::string name;
};
struct ScriptScreenshot {
  std::string file;
};
// Appends to the file how each text a player can see whole stands out from what is around it.
struct ScriptContrast {
  std::string file;
};

using ScriptAction = std::variant<ScriptWait, ScriptPress, ScriptMove, ScriptRelease, ScriptCancel,
                                  ScriptTap, ScriptTapName, ScriptScreenshot, ScriptContrast>;

struct ScriptLine {
  int number;
  ScriptAction action;
};

struct ParsedScript {
  std::vector<ScriptLine> lines;
  int errorLine = 0;  // 0 when the whole script parsed
  std::string error;
  // Ended by `live`: once played, the window goes on as a window run, in real time.
  bool endsLive = false;
};

// Limits on what a script may ask, so that no line can make a run last for days or move a
// touch to where the arithmetic stops being exact.
inline constexpr Millis kMaxScriptWait{3'600'000};    // one hour of virtual time per line
inline constexpr Millis kMaxScriptTime{86'400'000};   // one day of it in all
inline constexpr int kMaxScriptCoordinate = 100'000;  // content units either way from 0
inline constexpr std::size_t kMaxScriptBytes = 1 << 20;

// A line that breaks a rule stops the parse; its error quotes the line, shortened.
ParsedScript parseScript(std::istream& in);

// Text from a script as it can appear in a one-line message: at most 60 bytes, control and
// non-ASCII bytes as '?', "..." where it was cut.
std::string shortened(std::string_view text);
std::string quotedLine(std::string_view line);

// What a scripted run drives: the real game on the virtual clock.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  virtual void advance(Millis duration) = 0;  // in frame steps
  virtual void press(Point p) = 0;
  virtual void move(Point p) = 0;
  virtual void release(Point p) = 0;
  virtual void cancel() = 0;
  // Centre of the topmost shown object of that name; false if there is none.
  virtual bool centreOf(const std::string& name, Point& centre) const = 0;
  virtual bool screenshot(const std::string& file) = 0;
  // One line per text seen whole: "CONTRAST<tab>NAME<tab>PICTURE<tab>TEXT", PICTURE the one
  // drawn beneath it ("-" if none), the text on one line; false if the file cannot be written.
  virtual bool contrast(const std::string& file) = 0;
  // The game asked to end (e.g. Escape); the script stops there.
  virtual bool quitRequested() const = 0;
};

// Runs the script; returns the exit status (0, or 2 with a message naming the line).
int runScript(const ParsedScript& script, ScriptHost& host, std::ostream& errors);

}  // namespace platform
