#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

namespace content {

// Reads and parses a question bank file. Throws BankError, naming the file, when it cannot be
// read, is too large to be a bank, is not valid JSON (with the line and column) or repeats a
// top-level key (which a plain parse would silently let the last copy win).
nlohmann::json readBankFile(const std::filesystem::path& file);

}  // namespace content
