"""The page holds none of the game's words or names: no string, template or regular expression
in web/*.js (comments aside) contains a string of the game's scenes (texts, object and scene
names, pictures' words), of its question bank or of its game.json (its name). The game tells the page what it shows, so a
word changed in the game cannot leave the page behind.

Usage: page_words_test.py SOURCE_DIR"""

import glob
import json
import os
import re
import sys
import unittest

SOURCE = sys.argv.pop(1) if len(sys.argv) > 1 else os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..")
SHORTEST = 3  # "no" and "No" are the game's too, but a page cannot help saying "no"


def cpp_strings(text):
    """The string literals of C++ source, #include lines aside."""
    text = "\n".join(line for line in text.splitlines() if not line.lstrip().startswith("#"))
    return [bytes(s, "utf-8").decode("unicode_escape") for s in re.findall(r'"((?:[^"\\\n]|\\.)*)"', text)]


def game_words(source):
    words = set()
    for path in glob.glob(os.path.join(source, "src", "scenes", "*.[ch]*")):
        words.update(cpp_strings(open(path, encoding="utf-8").read()))
    bank = json.load(open(os.path.join(source, "assets", "questions.json"), encoding="utf-8"))
    words.update(str(v) for v in bank.values())
    game = json.load(open(os.path.join(source, "assets", "game.json"), encoding="utf-8"))
    words.update(v for v in game.values() if isinstance(v, str))
    return {w for w in words if len(w.strip()) >= SHORTEST}


REGEX_AFTER = set("(,=:[!&|?{};+-*%<>~^") | {""}


def js_literals(text):
    """The strings, templates and regular expressions of JavaScript source, comments skipped."""
    out = []
    i, n, last = 0, len(text), ""
    while i < n:
        c = text[i]
        if text.startswith("//", i):
            end = text.find("\n", i)
            i = n if end < 0 else end
            continue
        if text.startswith("/*", i):
            i = text.index("*/", i) + 2
            continue
        if c in "'\"`" or (c == "/" and last in REGEX_AFTER):
            j, klass = i + 1, False
            while j < n and (text[j] != c or klass):
                if text[j] == "\\":
                    j += 1
                elif c == "/" and text[j] in "[]":
                    klass = text[j] == "["
                j += 1
            out.append((text[i + 1:j], c == "/"))
            i, last = j + 1, "x"
            continue
        if not c.isspace():
            last = c if not (c.isalnum() or c in "_$") else "x"
            if text.startswith("return", i) and not text[i + 6:i + 7].isalnum():
                last, i = "", i + 6
                continue
        i += 1
    return out


NAME = re.compile(r"[A-Za-z_][A-Za-z0-9_]*$")


def found(word, literal, regex):
    """Whether `literal` holds `word`. A name ("start", "answer") counts as the whole string,
    or as a word of a regular expression: "start" in an English message is no game's."""
    if NAME.match(word) and not regex:
        return literal == word
    pattern = r"(?<![A-Za-z0-9_])" + re.escape(word) + r"(?![A-Za-z0-9_])"
    return re.search(pattern, literal) is not None


class PageWords(unittest.TestCase):
    def test_the_tokenizer_finds_strings_and_expressions_but_not_comments(self):
        self.assertEqual(js_literals("var a = 'x' + \"y\"; // 'no'\n/* 'no' */ b = /^q\\d$/.test(c);"),
                         [("x", False), ("y", False), ("^q\\d$", True)])
        self.assertEqual(js_literals("var r = w / h / 2; s = `t`;"), [("t", False)])

    def test_the_word_list_holds_the_games_words(self):
        words = game_words(SOURCE)
        for word in ("WRONG!", "ques", "answer", "start", "reviewButton", "Rate this game",
                     "Tavin Trivia"):
            self.assertIn(word, words)

    def test_no_game_word_in_the_page(self):
        words = game_words(SOURCE)
        scripts = sorted(glob.glob(os.path.join(SOURCE, "web", "*.js")))
        self.assertTrue(scripts)
        for path in scripts:
            for literal, regex in js_literals(open(path, encoding="utf-8").read()):
                hits = sorted(w for w in words if found(w, literal, regex))
                with self.subTest(file=os.path.basename(path), literal=literal):
                    self.assertEqual(hits, [])


if __name__ == "__main__":
    unittest.main()
