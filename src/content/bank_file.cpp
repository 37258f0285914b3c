#include "content/bank_file.h"

#include <cstdint>
#include <string>
#include <system_error>

#include "content/bank_error.h"
#include "platform/files/bounded_read.h"
#include "platform/files/json_keys.h"
#include "platform/files/json_text.h"

namespace content {
namespace {

std::string readAll(const std::filesystem::path& file, std::size_t maxBytes,
                    const std::string& kind) {
  const std::string source = file.string();
  platform::BoundedRead read = platform::readBoundedFile(file, maxBytes);
  if (read.problem == platform::ReadProblem::tooLarge) {
    throw BankError(source + ": too large to be " + kind + " (over " +
                    platform::byteCount(maxBytes) + ")");
  }
  // "missing" says what a wrong folder or a misspelt name needs; "cannot be read" would not.
  if (read.problem != platform::ReadProblem::none) {
    throw BankError(source + ": " + platform::describe(read.problem));
  }
  return std::move(read.bytes);
}

// Line and column the way the parser counts them: the byte it stopped at is included, and
// running past the end counts as one more column.
std::string position(const std::string& text, std::size_t byte) {
  int line = 1;
  std::size_t column = 0;
  for (std::size_t i = 0; i < byte; ++i) {
    if (i < text.size() && text[i] == '\n') {
      ++line;
      column = 0;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

}  // namespace

std::string quotedKey(const std::string& key) {
  return nlohmann::json(key).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

nlohmann::json readBankFile(const std::filesystem::path& file) {
  return readContentFile(file, kMaxBankBytes, "a question bank");
}

nlohmann::json readContentFile(const std::filesystem::path& file, std::size_t maxBytes,
                               const std::string& kind) {
  const std::string source = file.string();
  const std::string text = readAll(file, maxBytes, kind);
  // The parser would stop at a NUL as if the file ended there and accept what came before.
  if (const auto fault = platform::checkJsonText(text)) {
    throw BankError(source + ": not valid JSON (" + position(text, fault->byte + 1) + ": " +
                    platform::describe(fault->problem) + ")");
  }
  platform::ParsedJson parsed;
  try {
    parsed =
        platform::parseNotingRepeatedKeys(text, platform::kEveryDepth, /*allowExceptions=*/true);
  } catch (const nlohmann::json::parse_error& e) {
    throw BankError(source + ": not valid JSON (" + position(text, e.byte) + ")");
  } catch (const nlohmann::json::exception&) {
    throw BankError(source + ": not valid JSON");
  }
  if (parsed.repeatedKey) {
    throw BankError(source + ": key " + quotedKey(*parsed.repeatedKey) +
                    ": appears more than once");
  }
  return std::move(parsed.value);
}

}  // namespace content
