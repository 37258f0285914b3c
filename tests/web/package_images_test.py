"""The page's pictures (web/package.py's add_images): every picture of a game folder gets a WebP
at each scale under the name the game asks for, whatever its name's case and whichever files
share their bytes.

Usage: package_images_test.py SOURCE_DIR"""

import os
import shutil
import sys
import tempfile
import unittest

SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(SOURCE, "web"))
import package  # noqa: E402

PNG = os.path.join(SOURCE, "tests", "fixtures", "render", "square.png")
PNG_2X = os.path.join(SOURCE, "tests", "fixtures", "render", "square@2x.png")
JPEG = os.path.join(SOURCE, "assets", "env1.jpg")


class PackageImages(unittest.TestCase):
    def setUp(self):
        self.assets = tempfile.mkdtemp()
        self.build = tempfile.mkdtemp()
        self.cache = tempfile.mkdtemp()

    def tearDown(self):
        for folder in (self.assets, self.build, self.cache):
            shutil.rmtree(folder)

    def packed(self, files):
        """The (name, scale) of each picture packed from a folder of `files` (name: source)."""
        for name, source in files.items():
            shutil.copyfile(source, os.path.join(self.assets, name))
        out = package.Output(self.build)
        package.add_images(out, self.assets, sorted(files), self.cache, title_images=set())
        for entry in out.entries:
            with open(os.path.join(self.build, entry["url"]), "rb") as f:
                self.assertEqual(f.read(4), b"RIFF", f"{entry['url']} is not a WebP")
        return sorted((e["name"], e["scale"]) for e in out.entries if e["kind"] == "image")

    def test_pictures_that_share_their_bytes_are_made_side_by_side(self):
        files = {
            "plain.png": PNG, "plain@2x.png": PNG_2X,
            "twin.png": PNG, "twin@2x.png": PNG_2X,  # the same picture under another name
            "photo.jpg": JPEG, "photo@2x.jpg": JPEG,
            "solo.jpg": JPEG,  # no "@2x" file: the plain one serves both scales
        }
        pictures = ["photo.jpg", "plain.png", "solo.jpg", "twin.png"]
        self.assertEqual(self.packed(files), [(n, s) for n in pictures for s in ("1x", "2x")])

    # Named as the folder's check accepts them: PNG or JPEG, the name saying which, in either
    # case. The game asks for each by that name; nothing else is a picture.
    def test_every_picture_name_the_check_accepts(self):
        files = {
            "photo.jpeg": JPEG, "photo@2x.jpeg": JPEG,
            "SHOUT.PNG": PNG, "SHOUT@2x.PNG": PNG_2X,
            "CAMERA.JPG": JPEG, "CAMERA@2x.JPG": JPEG,
            "click.mp3": os.path.join(SOURCE, "assets", "click.mp3"),
        }
        pictures = ["CAMERA.JPG", "SHOUT.PNG", "photo.jpeg"]
        self.assertEqual(self.packed(files), [(n, s) for n in pictures for s in ("1x", "2x")])


if __name__ == "__main__":
    unittest.main()
