#pragma once

#include <string>

namespace test_support {

// A real progressive JPEG of `width` x `height` pixels, grey (1 component), RGB (3) or CMYK
// (4), coded in the first `scans` scans of a script that codes each coefficient on its own,
// one bit at a time (up to 2,816 scans for CMYK): each scan walks every block of its component,
// so the decoding work grows with scans times pixels. With scans <= 0: the encoder's own ten
// or so. The pixels are a smooth gradient with some noise, so every scan has bits to code.
std::string progressiveJpeg(int width, int height, int components, int scans = 0, int quality = 90);

// How many scans the finest script has for `components` (the most `scans` can give).
int mostScans(int components);

}  // namespace test_support
