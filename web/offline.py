"""Finishes build-web/ for serving: writes sw.js with the list of files the page needs (and a
version that changes with any of them), and a brotli and a gzip copy beside every file that
they make smaller, for the server to send as they are.

Usage: offline.py BUILD_WEB_DIR SW_TEMPLATE"""

import gzip
import hashlib
import json
import os
import subprocess
import sys

# What the page fetches; everything else in the folder is the build's own.
SERVED = (".html", ".js", ".wasm", ".data", ".webmanifest", ".png", ".ico", ".css", ".json",
          ".svg", ".webp", ".jpg", ".mp3", ".otf", ".ttf", ".woff2")
NOT_SERVED = {"sw.js", "compile_commands.json", "library-funcs.json"}
# Already compressed: another pass gains nothing.
PACKED = (".png", ".jpg", ".webp", ".mp3", ".woff2", ".gz", ".br")


def served_files(root):
    """Paths relative to root, the page first. A manifest of assets written by the build
    (assets.json) adds the files it lists."""
    found = []
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d not in ("CMakeFiles", "tests") and not d.startswith(".")]
        for name in files:
            path = os.path.relpath(os.path.join(folder, name), root)
            if name in NOT_SERVED or not name.endswith(SERVED) or name.endswith((".gz", ".br")):
                continue
            if os.sep in path and not os.path.exists(os.path.join(root, "assets.json")):
                continue  # only the top level, unless the build says which assets it has
            found.append(path.replace(os.sep, "/"))
    return sorted(found, key=lambda p: (p != "index.html", p))


def compress(path):
    """path.br and path.gz, when older than path and smaller than it."""
    if path.endswith(PACKED):
        return
    data = open(path, "rb").read()
    mtime = os.path.getmtime(path)
    for suffix, make in ((".gz", lambda: gzip.compress(data, 9, mtime=0)),
                         (".br", lambda: subprocess.run(["brotli", "-c", "-q", "11", path],
                                                        check=True, capture_output=True).stdout)):
        out = path + suffix
        if os.path.exists(out) and os.path.getmtime(out) >= mtime:
            continue
        packed = make()
        if len(packed) < 0.95 * len(data):
            with open(out + ".tmp", "wb") as f:
                f.write(packed)
            os.replace(out + ".tmp", out)
        elif os.path.exists(out):
            os.remove(out)


def main():
    root, template = sys.argv[1:3]
    files = served_files(root)
    version = hashlib.sha256()
    for path in files:
        version.update(path.encode() + b"\0" + open(os.path.join(root, path), "rb").read())
    worker = (open(template).read().replace("@VERSION@", version.hexdigest()[:16])
              .replace("@FILES@", json.dumps(files)))
    sw = os.path.join(root, "sw.js")
    if not os.path.exists(sw) or open(sw).read() != worker:
        with open(sw + ".tmp", "w") as f:
            f.write(worker)
        os.replace(sw + ".tmp", sw)
    os.utime(sw)  # the build's mark that this step is done
    for path in files + ["sw.js"]:
        compress(os.path.join(root, path))


if __name__ == "__main__":
    main()
