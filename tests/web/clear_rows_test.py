"""The rows of a picture the page leaves out of its texture (web/package.py's clear_rows): only
rows that are transparent across, as the browser decodes the WebP, never the row on either
side of a drawn one, which the renderer's filtering reads.

Usage: clear_rows_test.py SOURCE_DIR"""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(SOURCE, "web"))
import package  # noqa: E402

WIDTH, HEIGHT = 24, 30


def webp(drawn_rows, alpha=True, faint=False):
    """A lossless WebP of WIDTH x HEIGHT, drawn (one pixel, or a whole row) in `drawn_rows`."""
    depth = 4 if alpha else 3
    pixels = bytearray(WIDTH * HEIGHT * depth)
    for y in drawn_rows:
        # A faint row is drawn in one pixel at the far edge, with the lowest alpha there is.
        xs = [WIDTH - 1] if faint else range(WIDTH)
        for x in xs:
            at = (y * WIDTH + x) * depth
            pixels[at:at + depth] = bytes([200, 40, 90, 1 if faint else 255][:depth])
    kind = b"RGB_ALPHA" if alpha else b"RGB"
    pam = (b"P7\nWIDTH %d\nHEIGHT %d\nDEPTH %d\nMAXVAL 255\nTUPLTYPE %s\nENDHDR\n"
           % (WIDTH, HEIGHT, depth, kind)) + bytes(pixels)
    folder = tempfile.mkdtemp()
    try:
        with open(os.path.join(folder, "in.pam"), "wb") as f:
            f.write(pam)
        subprocess.run(["cwebp", "-quiet", "-lossless", "-exact", os.path.join(folder, "in.pam"),
                        "-o", os.path.join(folder, "out.webp")], check=True)
        with open(os.path.join(folder, "out.webp"), "rb") as f:
            return f.read()
    finally:
        shutil.rmtree(folder)


class ClearRows(unittest.TestCase):
    def setUp(self):
        self.cache = tempfile.mkdtemp()

    def tearDown(self):
        shutil.rmtree(self.cache)

    def test_only_rows_clear_across_and_away_from_a_drawn_one(self):
        cases = [
            ("a band in the middle", range(10, 20), {}, [[0, 9], [21, 30]]),
            ("nothing drawn", [], {}, [[0, 30]]),
            ("drawn throughout", range(HEIGHT), {}, []),
            ("drawn from the top", range(0, 5), {}, [[6, 30]]),
            ("drawn to the bottom", range(25, 30), {}, [[0, 24]]),
            ("two bands", [5, 20], {}, [[0, 4], [7, 19], [22, 30]]),
            ("one row's gap is its neighbours'", [5, 7], {}, [[0, 4], [9, 30]]),
            ("three rows' gap keeps its middle", [5, 9], {}, [[0, 4], [7, 8], [11, 30]]),
            ("a faint pixel at a row's end counts", [12], {"faint": True}, [[0, 11], [14, 30]]),
            ("no alpha channel", [], {"alpha": False}, []),
        ]
        for name, drawn, shape, expected in cases:
            with self.subTest(name):
                self.assertEqual(package.clear_rows(webp(drawn, **shape), self.cache), expected)

    def test_a_picture_is_decoded_once_and_then_read_from_the_cache(self):
        picture = webp(range(10, 20))
        first = package.clear_rows(picture, self.cache)
        kept = [f for f in os.listdir(self.cache) if f.endswith(".clear-rows.json")]
        self.assertEqual(len(kept), 1)
        with open(os.path.join(self.cache, kept[0]), "w") as f:
            f.write("[[0, 1]]")  # what is kept is what is given back
        self.assertEqual(package.clear_rows(picture, self.cache), [[0, 1]])
        self.assertEqual(first, [[0, 9], [21, 30]])


if __name__ == "__main__":
    unittest.main()
