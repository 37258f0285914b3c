"""The page and the app's manifest carry the name and description in the game's folder
(game.json), not ones written into the page: a game made from another folder is installed,
listed and announced as itself.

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

# Each needs escaping in the page, not in the manifest.
OTHER = "Ada & the <Quiz>"
OTHER_SAID = 'Fifty questions on "Ada" & friends.'


def read(*path):
    with open(os.path.join(*path), encoding="utf-8") as f:
        return f.read()


class PageName(unittest.TestCase):
    def setUp(self):
        self.source = tempfile.mkdtemp()
        self.build = tempfile.mkdtemp()
        os.makedirs(os.path.join(self.source, "assets"))
        shutil.copytree(os.path.join(SOURCE, "web"), os.path.join(self.source, "web"),
                        ignore=shutil.ignore_patterns("__pycache__"))
        game = json.loads(read(SOURCE, "assets", "game.json"))
        with open(os.path.join(self.source, "assets", "game.json"), "w", encoding="utf-8") as f:
            json.dump({**game, "name": OTHER, "description": OTHER_SAID}, f)

    def tearDown(self):
        shutil.rmtree(self.source)
        shutil.rmtree(self.build)

    def test_the_page_says_the_folders_name_wherever_it_names_the_game(self):
        template = read(SOURCE, "web", "index.html")
        page = package.with_game_identity(template, package.game_identity(self.source))
        said = "Ada &amp; the &lt;Quiz&gt;"
        self.assertIn(f"<title>{said}</title>", page)
        self.assertRegex(page, r"<h1\b[^>]*>" + re.escape(said) + "</h1>")
        self.assertIn(f"<span data-game-name>{said}</span> is played upright", page)
        # Every name the template holds was replaced: none is left for another game to show.
        self.assertNotIn(package.game_identity(SOURCE)["name"], page)
        self.assertEqual(page.count(said), 1 + template.count("data-game-name"))

    def test_the_page_is_described_by_the_folder_then_by_its_own_words(self):
        template = read(SOURCE, "web", "index.html")
        page = package.with_game_identity(template, package.game_identity(self.source))
        own = re.search(r'<meta name="description" content="([^"]*)">', template).group(1)
        described = re.findall(r'<meta name="description" content="([^"]*)">', page)
        self.assertEqual(described, ["Fifty questions on &quot;Ada&quot; &amp; friends. " + own])
        self.assertNotIn(package.game_identity(SOURCE)["description"], page)

    def test_the_manifest_takes_the_name_and_description_and_keeps_the_rest(self):
        package.write_app_manifest(self.build, self.source, package.game_identity(self.source))
        made = json.loads(read(self.build, "manifest.webmanifest"))
        template = json.loads(read(SOURCE, "web", "manifest.webmanifest"))
        self.assertEqual((made["name"], made["short_name"], made["description"]),
                         (OTHER, OTHER, OTHER_SAID))
        own = ("name", "short_name", "description")
        self.assertEqual({k: v for k, v in made.items() if k not in own},
                         {k: v for k, v in template.items() if k not in own})

    def test_a_game_file_it_cannot_use_stops_it_with_one_line_naming_the_field(self):
        path = os.path.join(self.source, "assets", "game.json")
        good = read(path)
        game = json.loads(good)
        without = {k: v for k, v in game.items() if k != "description"}
        cases = [
            (json.dumps(without), 'field "description": missing'),
            (json.dumps({**game, "name": 7}), 'field "name": not a string of words'),
            (json.dumps({**game, "name": "   "}), 'field "name": not a string of words'),
            ('{"name": "One", ' + good.lstrip()[1:], 'key "name": appears more than once'),
            (good[: len(good) // 2], "not valid JSON (line 1, column "),
            ("[1, 2]", "not a JSON object"),
            # What the game refuses at once, and Python's reader would take or throw on.
            ('{"photos": ' + "[" * 100000 + "]" * 100000 + "}",
             "not valid JSON (nested too deeply)"),
            ('{"rightAnswers": 1' + "0" * 5000 + "}", "not valid JSON (a number too large)"),
            (good.replace(json.dumps(OTHER), '"Ada \\ud800"'),
             'field "name": not UTF-8 text (a lone surrogate)'),
        ]
        for text, problem in cases:
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
            with self.assertRaises(SystemExit) as stopped:
                package.game_identity(self.source)
            message = str(stopped.exception.code)
            self.assertTrue(message.startswith(f"package.py: {path}: {problem}"), message)
            self.assertNotIn("\n", message)
        with open(path, "wb") as f:
            f.write(b"\xef\xbb\xbf" + good.encode())  # a byte-order mark, which the game takes
        self.assertEqual(package.game_identity(self.source)["name"], OTHER)
        with open(path, "wb") as f:
            f.write(good.replace(OTHER, "Caf\u00e9").encode("latin-1"))
        with self.assertRaises(SystemExit) as stopped:
            package.game_identity(self.source)
        self.assertIn(": not UTF-8 text", str(stopped.exception.code))


if __name__ == "__main__":
    unittest.main()
