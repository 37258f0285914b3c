/*
 * Draws a synthetic image row by row and has libjpeg compress it into memory, under either
 * libjpeg's simple progression or the front part of the finest script. The most scans possible is
 * taken from the length of that same script, so the two stay in step.
 */
#include "support/progressive_jpeg.h"

#include <cstdio>
// jpeglib.h wants size_t and FILE declared first.
#include <jpeglib.h>

#include <cstdlib>
#include <vector>

namespace test_support {

namespace {

// Each component's DC first, refined bit by bit, then each AC coefficient alone from its
// highest point transform down to its last bit.
constexpr int kTopBit = 10;  // the most an 8-bit JPEG allows

// Each component gets 11 scans (bits 10 to 0) for each of its 64 coefficients, 704 in all, so
// 2,112 for RGB. DC goes first because libjpeg refuses an AC scan of a component whose DC has not
// been started.
std::vector<jpeg_scan_info> finestScript(int components) {
  std::vector<jpeg_scan_info> script;
  const auto scan = [&](int component, int ss, int se, int ah, int al) {
    jpeg_scan_info info{};
    info.comps_in_scan = 1;
    info.component_index[0] = component;
    info.Ss = ss;
    info.Se = se;
    info.Ah = ah;
    info.Al = al;
    script.push_back(info);
  };
  for (int c = 0; c < components; ++c) {
    scan(c, 0, 0, 0, kTopBit);
    for (int al = kTopBit - 1; al >= 0; --al) scan(c, 0, 0, al + 1, al);
  }
  for (int k = 1; k < 64; ++k) {
    for (int c = 0; c < components; ++c) {
      scan(c, k, k, 0, kTopBit);
      for (int al = kTopBit - 1; al >= 0; --al) scan(c, k, k, al + 1, al);
    }
  }
  return script;
}

}  // namespace

int mostScans(int components) {
  return static_cast<int>(finestScript(components).size());
}

std::string progressiveJpeg(int width, int height, int components, int scans, int quality) {
  jpeg_compress_struct cinfo{};
  jpeg_error_mgr errors{};
  cinfo.err = jpeg_std_error(&errors);
  // libjpeg does not expect error_exit to return, so this one prints the message and ends the
  // process.
  errors.error_exit = [](j_common_ptr info) {
    (*info->err->output_message)(info);
    std::abort();
  };
  jpeg_create_compress(&cinfo);
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  jpeg_mem_dest(&cinfo, &buffer, &size);
  cinfo.image_width = static_cast<JDIMENSION>(width);
  cinfo.image_height = static_cast<JDIMENSION>(height);
  cinfo.input_components = components;
  cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
  // Needs in_color_space to be set, and resets the tables, sampling factors and scan script, so
  // the settings below must come after it.
  jpeg_set_defaults(&cinfo);
  jpeg_set_quality(&cinfo, quality, TRUE);
  // One sample a component for every pixel, so each scan covers the whole image.
  for (int c = 0; c < components; ++c) {
    cinfo.comp_info[c].h_samp_factor = 1;
    cinfo.comp_info[c].v_samp_factor = 1;
  }
  // Lives outside the branch because cinfo.scan_info points into it until compression has
  // finished.
  std::vector<jpeg_scan_info> script;
  if (scans <= 0) {
    jpeg_simple_progression(&cinfo);
  } else {
    script = finestScript(components);
    // libjpeg wants some DC data from every component, so a cut has to reach the last one's first
    // scan: number 23 for RGB, 34 for CMYK.
    if (scans < static_cast<int>(script.size())) script.resize(static_cast<std::size_t>(scans));
    cinfo.scan_info = script.data();
    cinfo.num_scans = static_cast<int>(script.size());
  }
  jpeg_start_compress(&cinfo, TRUE);
  std::vector<JSAMPLE> row(static_cast<std::size_t>(width) * components);
  unsigned seed = 1;
  while (cinfo.next_scanline < cinfo.image_height) {
    const unsigned y = cinfo.next_scanline;
    for (int x = 0; x < width; ++x) {
      for (int c = 0; c < components; ++c) {
        seed = seed * 1103515245u + 12345u;
        // The top four bits of the seed add 0 to 15 of noise to the gradient. The seed starts at 1
        // on every call, so equal arguments give equal pixels.
        const unsigned value = (x * (c + 1) + y * (3 - c % 3)) / 16 + (seed >> 28);
        row[static_cast<std::size_t>(x) * components + c] = static_cast<JSAMPLE>(value & 0xFF);
      }
    }
    JSAMPROW rows[] = {row.data()};
    jpeg_write_scanlines(&cinfo, rows, 1);
  }
  jpeg_finish_compress(&cinfo);
  jpeg_destroy_compress(&cinfo);
  // The buffer and size are final only after jpeg_finish_compress. jpeg_mem_dest allocates with
  // malloc and leaves the memory to the caller, hence the copy and then the free.
  std::string bytes(reinterpret_cast<const char*>(buffer), size);
  std::free(buffer);
  return bytes;
}

}  // namespace test_support
