#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace fuzz {

// A folder of this process's own, emptied for every input, so the readers see a real file.
inline const std::filesystem::path& workDir() {
  static const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("tavin-fuzz-" + std::to_string(::getpid()));
  return dir;
}

inline std::filesystem::path writeInput(const std::string& name, const uint8_t* data,
                                        std::size_t size) {
  std::error_code ec;
  std::filesystem::remove_all(workDir(), ec);
  std::filesystem::create_directories(workDir());
  const auto file = workDir() / name;
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return file;
}

// A refusal is one line that starts by naming the file it refuses.
inline bool namesFileOnOneLine(const std::string& message, const std::filesystem::path& file) {
  return message.starts_with(file.string() + ": ") && message.find('\n') == std::string::npos;
}

}  // namespace fuzz
