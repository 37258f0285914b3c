/*
 * Scans raw JSON text once, front to back, and returns the first fault with its offset. NUL bytes
 * and UTF-8 form are checked everywhere, while brackets and numbers count only outside strings, so
 * the scan carries string and escape state along. utf8Length vets each multi-byte character and
 * strtod each number; both let the scan jump past what they covered.
 */
#include "platform/files/json_text.h"

#include <cmath>
#include <cstdlib>
#include <string>

namespace platform {
namespace {

bool inNumber(char c) {
  return (c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.' || c == 'e' || c == 'E';
}

// The length of the well-formed UTF-8 sequence at `at` (RFC 3629: no overlong form, no
// surrogate, nothing past U+10FFFF), or 0.
std::size_t utf8Length(std::string_view text, std::size_t at) {
  // Past the end this gives 0, which lies below every continuation range, so a sequence cut short
  // by the end of the text is refused.
  const auto byte = [&](std::size_t i) {
    return at + i < text.size() ? static_cast<unsigned char>(text[at + i]) : 0u;
  };
  const unsigned lead = byte(0);
  std::size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // the second byte's range
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    // E0 9F BF would spell U+07FF, which fits in two bytes, and ED A0 80 would spell the surrogate
    // U+D800.
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    // F0 8F BF BF would spell U+FFFF, which fits in three bytes, and F4 90 80 80 would spell
    // U+110000.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

}  // namespace

std::optional<JsonTextFault> checkJsonText(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  bool escaped = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\0') return JsonTextFault{JsonTextProblem::nulByte, i};
    if (static_cast<unsigned char>(c) >= 0x80) {
      const std::size_t length = utf8Length(text, i);
      if (length == 0) return JsonTextFault{JsonTextProblem::notUtf8, i};
      i += length - 1;
      // A backslash before a non-ASCII character has used up its escape; left set, it would hide a
      // closing quote that comes next.
      escaped = false;
      continue;
    }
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
      // The opening bracket that exceeds the limit is the one reported: with a limit of 32, the
      // 33rd.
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
      // Stops on the number's last byte, since the loop's own increment steps past it.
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
    case JsonTextProblem::notUtf8:
      return "not UTF-8 text";
  }
  return "";
}

}  // namespace platform
