#pragma once

#include <filesystem>
#include <ostream>
#include <vector>

namespace platform::sdl {

// The pictures, each shrunk by `shrink` (a whole factor, pixels averaged), laid out left to
// right and top to bottom, `columns` to a row, in one PNG. The pictures must be one size.
// False, with a message on `errors`, when one cannot be read or the sheet cannot be written.
bool writeContactSheet(const std::vector<std::filesystem::path>& pictures, int columns, int shrink,
                       const std::filesystem::path& sheet, std::ostream& errors);

}  // namespace platform::sdl
