#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform {

enum class ImageFormat { png, jpeg };

struct ImageSize {
  long width = 0;
  long height = 0;
  ImageFormat format = ImageFormat::png;
  int components = 0;        // a JPEG's; 0 for a PNG
  bool progressive = false;  // a JPEG whose decoder holds every coefficient until its last scan
};

// The format (by signature, whatever the file's name) and pixel size of a PNG or JPEG file,
// read from its header alone, so that an image too large to draw is refused before its
// decoder allocates anything. The file must be one that leaves a decoder no other size to find
// and nothing to read past its end: a PNG's IHDR first and every chunk whole up to IEND, and a
// JPEG's segments one after another from its start to its first scan, with no stray bytes
// between them and a single frame header, of one, three or four components. Nothing for any
// other file or a broken one.
std::optional<ImageSize> declaredImageSize(std::string_view bytes);

// How many scans a JPEG holds: its start-of-scan markers over the whole file (in coded data a
// marker byte is followed only by a stuffed zero or a restart marker; a segment's payload that
// happens to hold one only errs towards more). A progressive decoder passes over every block
// of the image once a scan, however little the scan holds, so this measures its work.
long jpegScans(std::string_view bytes);

// Whether a JPEG's coded data is followed by its end-of-image marker. A file cut short (a copy
// or a download stopped part way) has none: its decoder warns and fills the rest of the
// picture with grey, which its header alone does not show.
bool jpegEnds(std::string_view bytes);

// A PNG with its ancillary chunks left out but tRNS (transparency, which changes the pixels):
// text, ICC profiles and animation frames are inflated by the decoder and never drawn. The
// bytes must be a PNG that declaredImageSize takes.
std::string pngWithoutAncillaryChunks(std::string_view bytes);

}  // namespace platform
