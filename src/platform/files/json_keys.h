#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform {

// The parser keeps the last of a key that an object gives twice and hides the other, so which
// value was meant is unknown: every reader refuses such a file. This parses as nlohmann::json
// does and also names the first key repeated within one object, among objects nested at most
// `keyDepth` levels deep (1: the top-level object's own keys).
struct ParsedJson {
  nlohmann::json value;  // discarded when the text is no JSON and exceptions are off
  // With the keys of the objects it lies in, joined by '.' ("answerFontSizes.19"): a key of a
  // nested object alone does not say where in the file it is.
  std::optional<std::string> repeatedKey;
};

inline constexpr int kEveryDepth = 1 << 30;

ParsedJson parseNotingRepeatedKeys(const std::string& text, int keyDepth, bool allowExceptions);

}  // namespace platform
