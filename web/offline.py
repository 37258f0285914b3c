"""Finishes build-web/ for serving, after web/package.py: writes sw.js with the files the page
needs (from assets.json, and the page's own), their images by scale and a version that changes
with any of them, and the checked fetches of web/intact.js; then a gzip copy beside every file
whose brotli copy the packaging made (and both for the page's own files), for servers that send
them as they are; last, build-web/site/: the site's files alone (hard links), the folder to
serve and to deploy, without the build's own files beside them.

Usage: offline.py BUILD_WEB_DIR SW_TEMPLATE APP_FILE..."""

import gzip
import hashlib
import json
import os
import re
import subprocess
import sys

# Already compressed: another pass gains nothing.
PACKED = (".png", ".jpg", ".webp", ".mp3", ".woff2", ".gz", ".br")

# A name that carries its content's hash (NAME.<hex>.EXT), as web/intact.js reads it.
HASHED_NAME = re.compile(r"\.[0-9a-f]{8,}\.[A-Za-z0-9]+$")


def precache(root, app_files):
    """The files every page needs, the images by scale, and the `script` phase's files, which
    a player never fetches (scripted runs only)."""
    manifest = json.load(open(os.path.join(root, "assets.json")))
    files = ["index.html", manifest["page"]] + sorted(app_files)
    scales = {}
    scripted = []
    for entry in manifest["files"]:
        if entry["phase"] == "script":
            scripted.append(entry["url"])
        elif entry["kind"] == "image":
            scales.setdefault(entry["scale"], []).append(entry["url"])
        else:
            files.append(entry["url"])
    return files, {scale: sorted(urls) for scale, urls in sorted(scales.items())}, scripted


def write_if_changed(path, data):
    if os.path.exists(path) and open(path, "rb").read() == data:
        return
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def compress(path, brotli_too):
    """path.gz (and path.br), when older than path and smaller than it."""
    if path.endswith(PACKED):
        return
    data = open(path, "rb").read()
    kinds = [(".gz", lambda: gzip.compress(data, 9, mtime=0))]
    if brotli_too:
        kinds.append((".br", lambda: subprocess.run(["brotli", "-c", "-q", "11", path],
                                                    check=True, capture_output=True).stdout))
    for suffix, make in kinds:
        out = path + suffix
        if os.path.exists(out) and os.path.getmtime(out) >= os.path.getmtime(path):
            continue
        packed = make()
        if len(packed) < 0.95 * len(data):
            write_if_changed(out, packed)
            os.utime(out)
        elif os.path.exists(out):
            os.remove(out)


def site_folder(root, files):
    """root/site holding `files` (and their compressed copies) and nothing else; a file
    already linked stays, so a server may serve the folder while it is made again."""
    site = os.path.join(root, "site")
    wanted = set()
    for name in files:
        wanted |= {name + s for s in ("", ".br", ".gz") if os.path.exists(os.path.join(root, name + s))}
    # What a page names is linked before the page, and the worker that caches them all last:
    # a visitor meanwhile gets a page whose files are there.
    def order(name):
        plain = name[:-3] if name.endswith((".br", ".gz")) else name
        rank = {"index.html": 2, "sw.js": 3}.get(plain, 0 if HASHED_NAME.search(plain) else 1)
        return (rank, name)
    for name in sorted(wanted, key=order):
        source, target = os.path.join(root, name), os.path.join(site, name)
        if os.path.exists(target) and os.path.samefile(source, target):
            continue
        os.makedirs(os.path.dirname(target), exist_ok=True)
        os.link(source, target + ".tmp")
        os.replace(target + ".tmp", target)
    for folder, _, names in os.walk(site, topdown=False):
        for name in names:
            path = os.path.join(folder, name)
            if os.path.relpath(path, site) not in wanted:
                os.remove(path)
        if folder != site and not os.listdir(folder):
            os.rmdir(folder)


def main():
    root, template, *app_files = sys.argv[1:]
    app_files = [os.path.basename(f) for f in app_files]
    files, scales, scripted = precache(root, app_files)
    images = [u for urls in scales.values() for u in urls]
    version = hashlib.sha256()
    for path in files + images:
        version.update(path.encode() + b"\0" + open(os.path.join(root, path), "rb").read())
    intact = open(os.path.join(os.path.dirname(template), "intact.js")).read()
    digests = {path: hashlib.sha256(open(os.path.join(root, path), "rb").read()).hexdigest()
               for path in files if not HASHED_NAME.search(path)}
    worker = (open(template).read().replace("// @INTACT@\n", intact)
              .replace("@VERSION@", version.hexdigest()[:16])
              .replace("@FILES@", json.dumps(files)).replace("@SCALES@", json.dumps(scales))
              .replace("@DIGESTS@", json.dumps(digests, sort_keys=True)))
    sw = os.path.join(root, "sw.js")
    write_if_changed(sw, worker.encode())
    for name in app_files + ["sw.js"]:
        compress(os.path.join(root, name), brotli_too=True)
    # Beside every brotli copy the packaging made, a gzip copy; none for a file gone since.
    for folder, _, names in os.walk(root):
        for name in names:
            path = os.path.join(folder, name)
            if name.endswith(".br") and name[:-3] not in app_files + ["sw.js"]:
                if os.path.exists(path[:-3]):
                    compress(path[:-3], brotli_too=False)
            elif name.endswith(".gz") and not os.path.exists(path[:-3]):
                os.remove(path)
    site_folder(root, files + ["sw.js"] + images + scripted)
    os.utime(sw)  # the build's mark that this step is done


if __name__ == "__main__":
    main()
