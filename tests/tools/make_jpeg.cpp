// make_jpeg FILE WIDTH HEIGHT COMPONENTS [SCANS [QUALITY]]: writes a real progressive JPEG
// (see progressive_jpeg.h), for the shell tests and benchmarks that need one on disk.
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "support/progressive_jpeg.h"

int main(int argc, char** argv) {
  if (argc < 5 || argc > 7) {
    std::cerr << "usage: make_jpeg FILE WIDTH HEIGHT COMPONENTS [SCANS [QUALITY]]\n";
    return 2;
  }
  const int scans = argc > 5 ? std::atoi(argv[5]) : 0;
  const int quality = argc > 6 ? std::atoi(argv[6]) : 90;
  const std::string bytes = test_support::progressiveJpeg(std::atoi(argv[2]), std::atoi(argv[3]),
                                                          std::atoi(argv[4]), scans, quality);
  std::ofstream out(argv[1], std::ios::binary);
  out << bytes;
  return out.good() ? 0 : 1;
}
