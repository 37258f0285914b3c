"""The page lays text out without a shaper: each line is as wide as its glyphs' advances and
the kerning of their pairs in the face's `kern` table. The desktop shapes the same texts with
HarfBuzz, so line breaks agree only where the widths do. For every face the page ships and
every text of the game it can write (the bank, the scenes' and the result phrases' literals),
each line's width from the shipped face must be the width `hb-shape` gives on the installed
face the desktop uses, exactly, in font units.

Usage: font_widths.py BUILD_WEB_DIR SOURCE_DIR"""

import io
import json
import os
import re
import subprocess
import sys
import tempfile

from fontTools.ttLib import TTFont

FONT_ROOT = "/usr/share/fonts"


def installed_face(name):
    """The installed file the shipped face was cut from: the same file name."""
    for folder, _, files in os.walk(FONT_ROOT):
        if name in files:
            return os.path.join(folder, name)
    return None


def game_texts(source):
    """Every line the game may write: the bank's texts and the string literals of the scenes
    (the result phrases among them), split at line breaks."""
    texts = set()
    bank = json.load(open(os.path.join(source, "assets", "questions.json"), encoding="utf-8"))
    texts |= {v for v in bank.values() if isinstance(v, str)}
    scenes = os.path.join(source, "src", "scenes")
    for name in sorted(os.listdir(scenes)):
        if name.endswith(".cpp"):
            code = open(os.path.join(scenes, name), encoding="utf-8").read()
            for literal in re.findall(r'"((?:[^"\\\n]|\\.)*)"', code):
                texts.add(literal.replace("\\n", "\n").replace('\\"', '"').replace("\\'", "'"))
    return sorted({line for text in texts for line in text.split("\n") if line.strip()})


def unshaped_width(font, line):
    """The line's width as a text engine without a shaper lays it out: advances plus the
    `kern` table's pair adjustments."""
    cmap, metrics = font.getBestCmap(), font["hmtx"].metrics
    pairs = {}
    if "kern" in font:
        for table in font["kern"].kernTables:
            pairs.update(table.kernTable)
    glyphs = [cmap[ord(c)] for c in line]
    width = sum(metrics[g][0] for g in glyphs)
    return width + sum(pairs.get(pair, 0) for pair in zip(glyphs, glyphs[1:]))


def shaped_widths(face, lines):
    """Each line's width as HarfBuzz shapes it on `face`, in font units."""
    with tempfile.NamedTemporaryFile("w", suffix=".txt", encoding="utf-8") as text:
        text.write("\n".join(lines) + "\n")
        text.flush()
        out = subprocess.run(["hb-shape", "--output-format=json", "--no-glyph-names",
                              f"--text-file={text.name}", face],
                             capture_output=True, text=True, check=True).stdout
    return [sum(g["ax"] for g in json.loads(row)) for row in out.splitlines() if row.strip()]


def problems(build, source):
    """What is wrong, and how many lines of how many faces were compared."""
    found, compared = [], 0
    manifest = json.load(open(os.path.join(build, "assets.json")))["files"]
    faces = [f for f in manifest if f["url"].startswith("fonts/")]
    if not faces:
        return ["the manifest lists no font"], 0
    texts = game_texts(source)
    for entry in faces:
        shipped = TTFont(io.BytesIO(open(os.path.join(build, entry["url"]), "rb").read()))
        name = os.path.basename(entry["path"])
        face = installed_face(name)
        if face is None:
            found.append(f"{name}: the installed face is missing")
            continue
        cmap = shipped.getBestCmap()
        lines = [line for line in texts if all(ord(c) in cmap for c in line)]
        if not lines:
            found.append(f"{name}: writes none of the game's texts")
            continue
        widths = shaped_widths(face, lines)
        if len(widths) != len(lines):
            found.append(f"{name}: hb-shape gave {len(widths)} widths for {len(lines)} lines")
        compared += len(lines)
        for line, shaped in zip(lines, widths):
            got = unshaped_width(shipped, line)
            if got != shaped:
                found.append(f"{name}: {line!r} is {got} units wide in the page, {shaped} shaped")
    return found, compared


def main():
    build, source = sys.argv[1:3]
    found, compared = problems(build, source)
    for line in found[:20]:
        print("FAIL:", line)
    if len(found) > 20:
        print(f"FAIL: and {len(found) - 20} more")
    if not found:
        print(f"ok: {compared} lines, each as wide in the page as shaped on the desktop")
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
