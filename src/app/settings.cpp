/*
 * Turns a settings JSON file into a Settings value, or throws a SettingsError at the first problem
 * found. loadSettings reads the file under a size cap, parses it, refuses unknown names and then
 * fills the struct field by field. One table pairs each JSON name with its struct member, its form
 * check and the wording for a failure; the unknown-name check and the loading both walk it, so a
 * row added there reaches both. Messages carry the file and the key but leave the value out.
 */
#include "app/settings.h"

#include <array>
#include <functional>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/files/bounded_read.h"
#include "platform/files/json_keys.h"
#include "platform/files/json_text.h"

namespace app {
namespace {

// These tests use plain ranges, so the locale has no say and a byte above 0x7F, negative where
// char is signed, simply fails.
bool isLowerHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}
bool isLower(char c) {
  return c >= 'a' && c <= 'z';
}
bool isLetter(char c) {
  return isLower(c) || (c >= 'A' && c <= 'Z');
}

// True for an empty text, so callers settle the length or emptiness first.
template <typename Predicate>
bool allOf(std::string_view text, Predicate predicate) {
  for (const char c : text) {
    if (!predicate(c)) return false;
  }
  return true;
}

// Calls check on each dot-separated label; at least two labels, none of them empty.
bool labelsAll(std::string_view text, const std::function<bool(std::string_view)>& check) {
  std::size_t labels = 0;
  std::size_t start = 0;
  while (true) {
    const std::size_t dot = text.find('.', start);
    // With no dot left, dot is npos and the count is at least what remains, so substr takes the
    // rest: "com.example" gives "com", then "example".
    const std::string_view label = text.substr(start, dot - start);
    if (label.empty() || !check(label)) return false;
    ++labels;
    if (dot == std::string_view::npos) break;
    // After a trailing dot start equals the text's size, which substr still accepts; the empty
    // label it yields is refused on the next round.
    start = dot + 1;
  }
  return labels >= 2;
}

struct Field {
  const char* name;
  std::string Settings::*member;
  // A plain function pointer, so a lambda in the table can capture nothing.
  bool (*valid)(std::string_view);
  // Completes the message "not ...", so it must read on from that word.
  const char* form;
};

// Row order decides which bad field is reported first. The 9 must equal the number of rows: a
// shorter list would still compile and end in a Field whose name is null.
const std::array<Field, 9>& fields() {
  static const std::array<Field, 9> table{{
      {"videoAppID", &Settings::videoAppID, [](std::string_view t) { return isLowerHex(t, 24); },
       "24 lowercase hexadecimal digits"},
      {"networkOneKey", &Settings::networkOneKey, isNetworkOneKey,
       "86 characters of letters, digits, '-' and '_'"},
      {"networkTwoAccount", &Settings::networkTwoAccount,
       [](std::string_view t) { return isDecimal(t, 13); }, "13 decimal digits"},
      {"networkTwoPlacement", &Settings::networkTwoPlacement,
       [](std::string_view t) { return isDecimal(t, 13); }, "13 decimal digits"},
      {"surveyKey", &Settings::surveyKey, isLowercaseUuid,
       "in the form of a lowercase UUID (8-4-4-4-12 hexadecimal digits)"},
      {"googleAppID", &Settings::googleAppID, isAndroidPackage,
       "an Android package name (dot-separated lowercase labels, each starting with a letter)"},
      {"appleAppID", &Settings::appleAppID, [](std::string_view t) { return isDecimal(t, 9); },
       "9 decimal digits"},
      {"iosStoreHost", &Settings::iosStoreHost, isHostName,
       "a host name (no scheme, port or path)"},
      {"androidStoreHost", &Settings::androidStoreHost, isHostName,
       "a host name (no scheme, port or path)"},
  }};
  return table;
}

std::string readAll(const std::filesystem::path& file, const std::string& source) {
  platform::BoundedRead read = platform::readBoundedFile(file, kMaxSettingsBytes);
  if (read.problem == platform::ReadProblem::tooLarge) {
    throw SettingsError(source + ": too large to be a settings file (over " +
                        platform::byteCount(kMaxSettingsBytes) + ")");
  }
  if (read.problem != platform::ReadProblem::none) {
    throw SettingsError(source + ": " + platform::describe(read.problem));
  }
  // The bytes are a member of read, not a local of their own, so without std::move they would be
  // copied.
  return std::move(read.bytes);
}

// A key as it can safely appear in a one-line message: quoted, escaped, broken UTF-8 replaced.
std::string quoted(const std::string& key) {
  return nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

[[noreturn]] void fieldError(const std::string& source, const std::string& key,
                             const std::string& problem) {
  throw SettingsError(source + ": field " + quoted(key) + ": " + problem);
}

nlohmann::json parse(const std::string& text, const std::string& source) {
  // The parser would stop at a NUL as if the file ended there and accept what came before.
  if (const auto fault = platform::checkJsonText(text)) {
    throw SettingsError(source + ": not valid JSON (" + platform::describe(fault->problem) + ")");
  }
  platform::ParsedJson parsed;
  try {
    parsed = platform::parseNotingRepeatedKeys(text, 1, /*allowExceptions=*/true);
  } catch (const nlohmann::json::exception&) {
    // The parser's own message may quote the text, so it is not passed on.
    throw SettingsError(source + ": not valid JSON");
  }
  // An array or a bare number is valid JSON too, but the steps that follow look fields up by name.
  if (!parsed.value.is_object()) throw SettingsError(source + ": not a JSON object");
  // The parsed object holds one value per key, so another copy would vanish without being checked.
  if (parsed.repeatedKey) fieldError(source, *parsed.repeatedKey, "appears more than once");
  return std::move(parsed.value);
}

void rejectUnknown(const nlohmann::json& object, const std::string& source) {
  // nlohmann::json keeps its keys sorted, so with several unknown names the first in that order is
  // reported, not the first in the file.
  for (const auto& [key, value] : object.items()) {
    bool known = false;
    for (const Field& field : fields()) known = known || key == field.name;
    if (!known) fieldError(source, key, "unexpected");
  }
}

}  // namespace

bool isLowerHex(std::string_view text, std::size_t length) {
  return text.size() == length && allOf(text, isLowerHexDigit);
}

bool isDecimal(std::string_view text, std::size_t length) {
  return text.size() == length && allOf(text, isDigit);
}

bool isNetworkOneKey(std::string_view text) {
  return text.size() == 86 &&
         allOf(text, [](char c) { return isLetter(c) || isDigit(c) || c == '-' || c == '_'; });
}

bool isLowercaseUuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Groups of 8, 4, 4, 4 and 12 digits put the hyphens at 8, 8+1+4 = 13, 18 and 23; 32 digits
    // and 4 hyphens make up the 36.
    const bool hyphenPlace = i == 8 || i == 13 || i == 18 || i == 23;
    if (hyphenPlace ? text[i] != '-' : !isLowerHexDigit(text[i])) return false;
  }
  return true;
}

bool isAndroidPackage(std::string_view text) {
  return labelsAll(text, [](std::string_view label) {
    // front() needs a non-empty label, which labelsAll ensures before it calls this.
    return isLower(label.front()) &&
           allOf(label, [](char c) { return isLower(c) || isDigit(c) || c == '_'; });
  });
}

bool isHostName(std::string_view text) {
  // DNS limits a name to 253 characters and each label to 63. At least two labels are needed, so
  // "localhost" fails, as does "-a.example" for its leading hyphen.
  if (text.size() > 253) return false;
  return labelsAll(text, [](std::string_view label) {
    return label.size() <= 63 && label.front() != '-' && label.back() != '-' &&
           allOf(label, [](char c) { return isLetter(c) || isDigit(c) || c == '-'; });
  });
}

Settings loadSettings(const std::filesystem::path& file) {
  const std::string source = file.string();
  const nlohmann::json object = parse(readAll(file, source), source);
  // First, so that a misspelt name is reported as itself rather than as the field it missed.
  rejectUnknown(object, source);
  Settings settings;
  for (const Field& field : fields()) {
    const auto it = object.find(field.name);
    if (it == object.end()) fieldError(source, field.name, "missing");
    // Must come before get_ref, which would throw the JSON library's own exception on another type
    // instead of a SettingsError.
    if (!it->is_string()) fieldError(source, field.name, "not a string");
    const auto& text = it->get_ref<const std::string&>();
    if (!field.valid(text)) fieldError(source, field.name, std::string("not ") + field.form);
    settings.*field.member = text;
  }
  return settings;
}

}  // namespace app
