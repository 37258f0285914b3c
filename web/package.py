#!/usr/bin/python3
"""Lays the page's files out in the web build folder, each under a name with its content hash
(all but index.html), and writes the manifest assets.json that lists what the page may fetch
(and, as `page`, the name of the page's first script, which holds that list).

  title   what the title's first frame needs: the code, the fonts (each cut to the
          characters it writes), settings, bank and sounds, and the title's images at one scale
  game    every other image at that scale, fetched after the title's first frame
  script  the asset folder as it is (both scales, PNG and JPEG) and the test scripts, only
          for `?script=` runs; a player never fetches them

Images are WebP for the page (the browser decodes them off the main thread), the "@2x" set at
three quarters of its size: 1200 pixels across, still more than a phone of 412 CSS pixels at
2.625 shows. Every file also gets a brotli copy (NAME.br) for servers that send it as is; the
manifest gives both sizes, so a budget can be checked without a browser.

Usage: package.py BUILD_DIR SOURCE_DIR FONT=TEXTS..."""

import concurrent.futures
import hashlib
import html
import io
import json
import os
import re
import shutil
import subprocess
import sys
import threading

import brotli
from fontTools import subset

# A picture of the page's launch screen: <img data-image="FILE" ...> in web/index.html.
LAUNCH_PICTURE = re.compile(r'data-image="([^"]+)"')
TITLE_FILES = {"game.json", "settings.json", "questions.json", "click.mp3", "cheers.mp3"}
# The pictures a game folder may hold, as its check (--check) accepts their names, in either case.
PICTURE_ENDINGS = (".png", ".jpg", ".jpeg")
HI_RES_FRACTION = (3, 4)
# Lossy quality by scale: the plain set is seen on coarser screens, where less shows.
WEBP_QUALITY = {(1, 1): "60", HI_RES_FRACTION: "75"}
SOUND_REENCODE_ABOVE = 32 << 10


def digest(data):
    return hashlib.sha256(data).hexdigest()[:12]


def temporary_for(path):
    """A name beside `path` for this writer alone: the pictures are made side by side, and two
    jobs may make the same cached file (two pictures of the same bytes, or a picture standing
    in for its own "@2x"), each then putting a whole copy in place."""
    return f"{path}.{os.getpid()}-{threading.get_ident()}.tmp"


def hashed_name(name, data):
    stem, ext = os.path.splitext(name)
    return f"{stem}.{digest(data)}{ext}"


class Output:
    def __init__(self, build):
        self.build = build
        self.entries = []
        self.written = set()

    def add(self, folder, file, data, listed=True, **fields):
        url = f"{folder}/{hashed_name(file, data)}" if folder else hashed_name(file, data)
        path = os.path.join(self.build, url)
        if url not in self.written:
            self.written.add(url)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            if not os.path.exists(path):
                with open(path + ".tmp", "wb") as f:
                    f.write(data)
                os.replace(path + ".tmp", path)
            if not os.path.exists(path + ".br"):  # the name holds the content's hash
                with open(path + ".br.tmp", "wb") as f:
                    f.write(brotli.compress(data, quality=11))
                os.replace(path + ".br.tmp", path + ".br")
        size_br = os.path.getsize(path + ".br")
        entry = {"url": url, "bytes": len(data), "brotli": size_br, **fields}
        if listed:
            self.entries.append(entry)
        return entry


def mp3_for_web(source, cache):
    """A long sound at 64 kbit/s (the crowd's cheer: half the bytes, and a phone's speaker
    shows no difference), kept in `cache` by the source's hash."""
    data = open(source, "rb").read()
    kept = os.path.join(cache, f"{digest(data)}-64k.mp3")
    if not os.path.exists(kept):
        subprocess.run(["lame", "--quiet", "--mp3input", "-b", "64", source, kept + ".tmp"],
                       check=True)
        os.replace(kept + ".tmp", kept)
    return open(kept, "rb").read()


def image_width(data):
    """The width a PNG or JPEG file declares."""
    if data[:8] == b"\x89PNG\r\n\x1a\n":
        return int.from_bytes(data[16:20], "big")
    at = 2
    while at + 9 < len(data):  # JPEG segments up to a start of frame
        marker, length = data[at + 1], int.from_bytes(data[at + 2:at + 4], "big")
        if marker in (0xC0, 0xC1, 0xC2):
            return int.from_bytes(data[at + 7:at + 9], "big")
        at += 2 + length
    sys.exit("package.py: no width in an image")


def webp(source, cache, fraction):
    """`source` as WebP at `fraction` of its size, kept in `cache` by the source's hash."""
    data = open(source, "rb").read()
    quality = WEBP_QUALITY[fraction]
    key = f"{digest(data)}-{fraction[0]}-{fraction[1]}-q{quality}.webp"
    kept = os.path.join(cache, key)
    if not os.path.exists(kept):
        args = ["cwebp", "-quiet", "-q", quality, "-m", "6", "-alpha_q", "70"]
        if fraction != (1, 1):
            width = image_width(data)
            args += ["-resize", str(width * fraction[0] // fraction[1]), "0"]
        temporary = temporary_for(kept)
        subprocess.run(args + [source, "-o", temporary], check=True)
        os.replace(temporary, kept)
    return open(kept, "rb").read()


def clear_rows(picture, cache):
    """The runs of rows [first, end) of a WebP in which every pixel is fully transparent, as
    the browser decodes it, each less its row next to a drawn one (a picture's edge is
    filtered with its neighbours): the page need not upload them into a texture that starts
    out clear. Kept in `cache` by the picture's hash."""
    kept = os.path.join(cache, f"{digest(picture)}.clear-rows.json")
    if os.path.exists(kept):
        with open(kept) as f:
            return json.load(f)
    decoded = subprocess.run(["dwebp", "-quiet", "-pam", "-o", "-", "--", "-"], input=picture,
                             capture_output=True, check=True).stdout
    header, pixels = decoded.split(b"ENDHDR\n", 1)
    fields = dict(line.split(b" ", 1) for line in header.splitlines()[1:] if b" " in line)
    width, height, depth = (int(fields[k]) for k in (b"WIDTH", b"HEIGHT", b"DEPTH"))
    runs, first = [], None
    row_bytes = width * depth
    for y in range(height + 1):
        clear = (y < height and depth == 4 and
                 pixels[y * row_bytes + 3:(y + 1) * row_bytes:4] == bytes(width))
        if clear and first is None:
            first = y
        elif not clear and first is not None:
            begin, end = first + (first > 0), y - (y < height)
            if begin < end:
                runs.append([begin, end])
            first = None
    write_atomically(kept, json.dumps(runs).encode())
    return runs


def used_characters(source, texts):
    """Every character a face may write: for "all", printable ASCII, the bank and every
    source file; else those of the string literals in the listed source files."""
    if texts != "all":
        text = set(" ")
        for name in texts.split(","):
            code = open(os.path.join(source, name), encoding="utf-8").read()
            for literal in re.findall(r'"((?:[^"\\\n]|\\.)*)"', code):
                text |= set(literal)
        return "".join(sorted(text))
    text = set(chr(c) for c in range(0x20, 0x7F))
    text |= set(open(os.path.join(source, "assets", "questions.json"), encoding="utf-8").read())
    for folder, _, files in os.walk(os.path.join(source, "src")):
        for name in files:
            if name.endswith((".cpp", ".h")):
                text |= set(open(os.path.join(folder, name), encoding="utf-8").read())
    return "".join(sorted(c for c in text if c >= " "))


def cut_font(path, characters):
    """The face with only the glyphs of `characters`, as WOFF2, its hinting dropped (the
    browser's screens are dense enough not to need it, and the instructions are most of a
    small font), its layout tables kept: the browser shapes as the desktop does. With it the
    face's vertical metrics in font units, as FreeType reads them (hhea), and its code points
    as ranges, for the page's text (src/platform/sdl/text/web/)."""
    options = subset.Options()
    options.name_IDs = ["*"]  # the family and style names: the game matches faces by them
    options.notdef_outline = True
    options.hinting = False
    options.flavor = "woff2"
    font = subset.load_font(path, options)
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=characters)
    subsetter.subset(font)
    points, ranges = sorted(font.getBestCmap()), []
    for point in points:
        if ranges and ranges[-1][1] == point - 1:
            ranges[-1][1] = point
        else:
            ranges.append([point, point])
    hhea = font["hhea"]
    info = {"unitsPerEm": font["head"].unitsPerEm, "ascender": hhea.ascent,
            "descender": hhea.descent, "lineGap": hhea.lineGap, "codePoints": ranges}
    buffer = io.BytesIO()
    subset.save_font(font, buffer, options)
    return buffer.getvalue(), info


def add_code(out, build):
    """The code: the wasm and the game's script, both named in the manifest."""
    for name, kind in (("tavin-trivia.wasm", "wasm"), ("tavin-trivia.js", "js")):
        out.add("", name, open(os.path.join(build, name), "rb").read(), phase="title", kind=kind)


def add_title_files(out, source, assets, names, fonts, cache):
    """The fonts, and the settings, bank and sounds the title reads."""
    for spec in fonts:  # FILE=TEXTS: "all", or the source files the face's texts are in
        font, texts = spec.split("=", 1)
        data, info = cut_font(font, used_characters(source, texts))
        name = os.path.splitext(os.path.basename(font))[0] + ".woff2"
        # The title writes no text: its faces come after its first frame.
        out.add("fonts", name, data, phase="game", kind="file", path="/fonts/" + name, face=info)
    for name in names:
        if name in TITLE_FILES:
            data = open(os.path.join(assets, name), "rb").read()
            if name.endswith(".mp3") and len(data) > SOUND_REENCODE_ABOVE:
                data = mp3_for_web(os.path.join(assets, name), cache)
            out.add("assets", name, data, phase="title", kind="file", path="/assets/" + name)


def launch_images(source):
    """The title's images, by stem: the pictures of the page's launch screen (data-image="FILE"
    in web/index.html), which the game's tests hold to the images its title shows."""
    with open(os.path.join(source, "web", "index.html"), encoding="utf-8") as f:
        names = LAUNCH_PICTURE.findall(f.read())
    if not names:
        sys.exit('package.py: web/index.html shows no picture (data-image="FILE")')
    return {os.path.splitext(name)[0] for name in names}


def add_images(out, assets, names, cache, title_images):
    """One WebP per image and scale, made side by side; those of `title_images` for the title."""
    images = [n for n in names if n.lower().endswith(PICTURE_ENDINGS) and "@2x" not in n]
    jobs = []
    with concurrent.futures.ThreadPoolExecutor(max_workers=os.cpu_count() or 2) as pool:
        for name in images:
            stem, ext = os.path.splitext(name)
            hi = f"{stem}@2x{ext}"
            for scale, file, fraction in (("1x", name, (1, 1)),
                                          ("2x", hi, HI_RES_FRACTION) if hi in names else ("2x", name, (1, 1))):
                jobs.append((name, scale, pool.submit(webp, os.path.join(assets, file), cache,
                                                      fraction)))
        clear = {(name, scale): pool.submit(clear_rows, job.result(), cache)
                 for name, scale, job in jobs if name.lower().endswith(".png")}
        for name, scale, job in jobs:
            stem = os.path.splitext(name)[0]
            rows = clear[(name, scale)].result() if (name, scale) in clear else []
            out.add("assets", f"{stem}@{scale}.webp", job.result(),
                    phase="title" if stem in title_images else "game", kind="image",
                    scale=scale, name=name, **({"clearRows": rows} if rows else {}))


def add_script_files(out, source, assets, names):
    """The scripted runs' files, unchanged."""
    for name in names:
        out.add("script", name, open(os.path.join(assets, name), "rb").read(), phase="script",
                kind="file", path="/assets/" + name)
    scripts = os.path.join(source, "tests", "scripts")
    for name in sorted(os.listdir(scripts)):
        out.add("script", name, open(os.path.join(scripts, name), "rb").read(), phase="script",
                kind="script", path="/scripts/" + name)


def write_atomically(path, data):
    temporary = temporary_for(path)
    with open(temporary, "wb") as f:
        f.write(data)
    os.replace(temporary, path)


def launch_pictures(page, entries):
    """Each launch picture of the page (data-image="FILE") given its files by scale
    (data-1x, data-2x)."""
    urls = {(e["name"], e["scale"]): e["url"] for e in entries
            if e["kind"] == "image" and e["phase"] == "title"}

    def files(match):
        name = match.group(1)
        if (name, "1x") not in urls or (name, "2x") not in urls:
            sys.exit(f"package.py: the launch screen shows {name}, which the game's folder lacks")
        return f'{match.group(0)} data-1x="{urls[(name, "1x")]}" data-2x="{urls[(name, "2x")]}"'

    return LAUNCH_PICTURE.sub(files, page)


def game_identity(source):
    """The name and description of the game in the folder, from its game.json, read as the game
    reads it (a byte-order mark is let be, a key given twice is not); a file it cannot use
    stops the packaging with one line naming the file and the field."""
    path = os.path.join(source, "assets", "game.json")

    def refuse(problem):
        sys.exit(f"package.py: {path}: {problem} (tavin-trivia --check --assets says more)")

    def once(pairs):
        keys = [key for key, _ in pairs]
        for key in keys:
            if keys.count(key) > 1:
                refuse(f"key {json.dumps(key)}: appears more than once")
        return dict(pairs)

    try:
        with open(path, "rb") as f:
            game = json.loads(f.read().decode("utf-8-sig"), object_pairs_hook=once)
    except OSError as error:
        refuse(error.strerror or "cannot be read")
    except UnicodeDecodeError:
        refuse("not UTF-8 text")
    except json.JSONDecodeError as error:
        refuse(f"not valid JSON (line {error.lineno}, column {error.colno})")
    except RecursionError:
        refuse("not valid JSON (nested too deeply)")
    except ValueError:  # an integer past Python's digit limit
        refuse("not valid JSON (a number too large)")
    if not isinstance(game, dict):
        refuse("not a JSON object")
    for field in ("name", "description"):
        if field not in game:
            refuse(f'field "{field}": missing')
        if not isinstance(game[field], str) or not game[field].strip(" "):
            refuse(f'field "{field}": not a string of words')
        # Python's reader takes a "\ud800" escape that no UTF-8 page or manifest can hold.
        try:
            game[field].encode("utf-8")
        except UnicodeEncodeError:
            refuse(f'field "{field}": not UTF-8 text (a lone surrogate)')
    return {"name": game["name"], "description": game["description"]}


def with_game_identity(page, game):
    """The page with the game's name in its tab's title (the game's window title takes it over
    once the code runs) and in every element marked data-game-name, and its description
    before the page's own words in the page's description."""
    said = html.escape(game["name"])
    page = re.sub(r"<title>[^<]*</title>", lambda _: f"<title>{said}</title>", page, count=1)
    page = re.sub(r"(<(\w+)\b[^>]*\bdata-game-name\b[^>]*>)[^<]*(</\2>)",
                  lambda m: m.group(1) + said + m.group(3), page)
    tag = re.compile(r'<meta name="description" content="([^"]*)">')
    if not tag.search(page):
        sys.exit('package.py: web/index.html has no <meta name="description" content="...">')
    described = html.escape(game["description"])
    return tag.sub(lambda m: f'<meta name="description" content="{described} {m.group(1)}">',
                   page, count=1)


def write_app_manifest(build, source, game):
    """web/manifest.webmanifest under the game's name and description, as the phone lists the
    installed app."""
    with open(os.path.join(source, "web", "manifest.webmanifest"), encoding="utf-8") as f:
        app = json.load(f)
    app["name"] = app["short_name"] = game["name"]
    app["description"] = game["description"]
    text = json.dumps(app, indent=2, ensure_ascii=False) + "\n"
    write_atomically(os.path.join(build, "manifest.webmanifest"), text.encode())


def write_page(out, build, source, manifest, game):
    """The page's first script, under its content's hash: the manifest, then web/page.js,
    web/intact.js and web/loader.js; index.html names it, and its launch screen the title's
    pictures by scale. Returns its name."""
    parts = [f"var ASSET_FILES = {json.dumps(manifest, sort_keys=True)};\n"]
    for name in ("page.js", "intact.js", "loader.js"):
        parts.append(open(os.path.join(source, "web", name), encoding="utf-8").read())
    bundle = out.add("", "page.js", "".join(parts).encode(), listed=False)
    page = open(os.path.join(source, "web", "index.html"), encoding="utf-8").read()
    page = launch_pictures(page, out.entries)
    tag = '<script src="page.js"></script>'
    if tag not in page:
        sys.exit("package.py: web/index.html has no " + tag)
    page = page.replace(tag, f'<script src="{bundle["url"]}"></script>')
    page = with_game_identity(page, game).encode()
    write_atomically(os.path.join(build, "index.html"), page)
    write_atomically(os.path.join(build, "index.html.br"), brotli.compress(page, quality=11))
    return bundle["url"]


def remove_stale(build, keep):
    """Files of earlier builds are never fetched again."""
    for old in ("tavin-trivia.data",):
        if os.path.exists(os.path.join(build, old)):
            os.remove(os.path.join(build, old))
    for folder in ("", "assets", "fonts", "script"):
        base = os.path.join(build, folder)
        for name in os.listdir(base) if os.path.isdir(base) else []:
            url = f"{folder}/{name}" if folder else name
            stale = re.fullmatch(r"(.+\.)[0-9a-f]{12}(\.[a-z0-9]+)(\.br)?", name)
            if stale and url.removesuffix(".br") not in keep:
                os.remove(os.path.join(base, name))


def main():
    build, source, *fonts = sys.argv[1:]
    assets = os.path.join(source, "assets")
    cache = os.path.join(build, "web-cache")
    os.makedirs(cache, exist_ok=True)
    out = Output(build)
    names = sorted(n for n in os.listdir(assets) if os.path.isfile(os.path.join(assets, n)))
    add_code(out, build)
    add_title_files(out, source, assets, names, fonts, cache)
    add_images(out, assets, names, cache, launch_images(source))
    add_script_files(out, source, assets, names)
    manifest = {"files": out.entries}
    game = game_identity(source)
    page = write_page(out, build, source, manifest, game)
    write_app_manifest(build, source, game)
    text = json.dumps({**manifest, "page": page}, indent=1, sort_keys=True) + "\n"
    write_atomically(os.path.join(build, "assets.json"), text.encode())
    remove_stale(build, {e["url"] for e in out.entries} | {page})


if __name__ == "__main__":
    main()
