#include "platform/files/json_text.h"

namespace platform {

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
    }
  }
  return std::nullopt;
}

const char* describe(JsonTextProblem problem) {
  return problem == JsonTextProblem::nulByte ? "contains a NUL byte" : "nested too deeply";
}

}  // namespace platform
