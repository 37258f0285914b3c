#include "platform/files/json_text.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

bool inNumber(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

}  // namespace

std::optional<JsonTextFault> checkJsonText(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0') return JsonTextFault{JsonTextProblem::nulByte, i};
    if (inString) {
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
    } else if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > maxDepth) return JsonTextFault{JsonTextProblem::tooDeep, i};
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    } else if ((c >= '0' && c <= '9') || c == '-') {
      std::size_t end = i + 1;
      while (end < text.size() && inNumber(text[end])) ++end;
      // As the parser reads it: beyond a double's range is infinite (too small is only zero).
      const std::string number(text.substr(i, end - i));
      if (std::isinf(std::strtod(number.c_str(), nullptr))) {
        return JsonTextFault{JsonTextProblem::numberTooLarge, i};
      }
      i = end - 1;
    }
  }
  return std::nullopt;
}

const char* describe(JsonTextProblem problem) {
  switch (problem) {
    case JsonTextProblem::nulByte:
      return "contains a NUL byte";
    case JsonTextProblem::tooDeep:
      return "nested too deeply";
    case JsonTextProblem::numberTooLarge:
      return "a number too large";
  }
  return "";
}

}  // namespace platform
