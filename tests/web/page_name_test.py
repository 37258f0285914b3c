"""The page and the app's manifest carry the name in the game's folder (game.json), not one
written into the page: a game made from another folder is installed and announced under its own.

Usage: page_name_test.py SOURCE_DIR"""

import json
import os
import re
import shutil
import sys
import tempfile
import unittest

SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..")
sys.path.insert(0, os.path.join(SOURCE, "web"))
import package  # noqa: E402

OTHER = "Ada & the <Quiz>"  # needs escaping in the page, not in the manifest


class PageName(unittest.TestCase):
    def setUp(self):
        self.source = tempfile.mkdtemp()
        self.build = tempfile.mkdtemp()
        os.makedirs(os.path.join(self.source, "assets"))
        shutil.copytree(os.path.join(SOURCE, "web"), os.path.join(self.source, "web"),
                        ignore=shutil.ignore_patterns("__pycache__"))
        game = json.load(open(os.path.join(SOURCE, "assets", "game.json"), encoding="utf-8"))
        with open(os.path.join(self.source, "assets", "game.json"), "w", encoding="utf-8") as f:
            json.dump({**game, "name": OTHER}, f)

    def tearDown(self):
        shutil.rmtree(self.source)
        shutil.rmtree(self.build)

    def test_the_page_says_the_folders_name_wherever_it_names_the_game(self):
        template = open(os.path.join(SOURCE, "web", "index.html"), encoding="utf-8").read()
        page = package.with_game_name(template, package.game_name(self.source))
        said = "Ada &amp; the &lt;Quiz&gt;"
        self.assertIn(f"<title>{said}</title>", page)
        self.assertRegex(page, r"<h1\b[^>]*>" + re.escape(said) + "</h1>")
        self.assertIn(f"<span data-game-name>{said}</span> is played upright", page)
        # Every name the template holds was replaced: none is left for another game to show.
        self.assertNotIn(package.game_name(SOURCE), page)
        self.assertEqual(page.count(said), 1 + template.count("data-game-name"))

    def test_the_manifest_takes_the_name_and_keeps_the_rest(self):
        package.write_app_manifest(self.build, self.source, package.game_name(self.source))
        made = json.load(open(os.path.join(self.build, "manifest.webmanifest"), encoding="utf-8"))
        template = json.load(open(os.path.join(SOURCE, "web", "manifest.webmanifest"),
                                  encoding="utf-8"))
        self.assertEqual((made["name"], made["short_name"]), (OTHER, OTHER))
        self.assertEqual({k: v for k, v in made.items() if k not in ("name", "short_name")},
                         {k: v for k, v in template.items() if k not in ("name", "short_name")})


if __name__ == "__main__":
    unittest.main()
