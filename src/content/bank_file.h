#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace content {

// The real bank is a few tens of kilobytes; anything larger than this is not one.
inline constexpr std::size_t kMaxBankBytes = 1 << 20;

// Reads and parses a question bank file. Throws BankError, naming the file, when it is not a
// regular file that can be read, is too large to be a bank, holds a NUL byte or nests deeper
// than any bank, is not valid JSON (with the line and column) or repeats a key within any of
// its objects (which a plain parse would silently let the last copy win).
nlohmann::json readBankFile(const std::filesystem::path& file);

// The same reading for any of the game folder's JSON files: `kind` names what the file should
// be in the too-large message ("a question bank").
nlohmann::json readContentFile(const std::filesystem::path& file, std::size_t maxBytes,
                               const std::string& kind);

// A key or field name as it can safely appear in a one-line message: quoted, escaped, broken
// UTF-8 replaced, so even a key with a line break in it keeps the message one line.
std::string quotedKey(const std::string& key);

}  // namespace content
