#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

namespace content {

// The real bank is a few tens of kilobytes; anything larger than this is not one.
inline constexpr std::size_t kMaxBankBytes = 1 << 20;

// Reads and parses a question bank file. Throws BankError, naming the file, when it is not a
// regular file that can be read, is too large to be a bank, holds a NUL byte or nests deeper
// than any bank, is not valid JSON (with the line and column) or repeats a
// top-level key (which a plain parse would silently let the last copy win).
nlohmann::json readBankFile(const std::filesystem::path& file);

}  // namespace content
