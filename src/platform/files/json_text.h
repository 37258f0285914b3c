#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace platform {

// How deep arrays and objects may nest in any JSON file the game reads. Its own files nest
// two levels at most; the JSON library recurses when it prints or compares a value, so a
// file nested far deeper could exhaust the stack.
inline constexpr int kMaxJsonDepth = 32;

enum class JsonTextProblem { nulByte, tooDeep, numberTooLarge, notUtf8 };

struct JsonTextFault {
  JsonTextProblem problem;
  std::size_t byte;  // offset of the offending byte
};

// What must be refused before the text reaches the parser, which would take a NUL byte as the
// end of the text (so bytes after it would go unread), which does not limit nesting, and which
// refuses a number beyond a double's range without saying where it is, nor that a byte it stops
// at is not UTF-8 (a file saved in another encoding). Strings are skipped, so
// brackets and digits inside them do not count. Text that is not JSON at all is left for the
// parser to refuse.
std::optional<JsonTextFault> checkJsonText(std::string_view text, int maxDepth = kMaxJsonDepth);

// "contains a NUL byte", "nested too deeply", "a number too large" or "not UTF-8 text", for a
// one-line message.
const char* describe(JsonTextProblem problem);

}  // namespace platform
