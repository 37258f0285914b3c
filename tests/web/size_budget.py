"""The bytes a player fetches, brotli as served, held to their budgets: before the title's
first frame and for a whole game, at the plain scale (DPR 1 on a phone) and at "@2x"
(DPR 2.625). Sizes are exact, read from the build's manifest (assets.json) and its brotli
copies, so no browser is needed; the manifest is checked against the files it names.

Usage: size_budget.py BUILD_WEB_DIR"""

import json
import os
import sys

MB = 1_000_000
# (scale, phases, budget): the title's first frame, then a whole game.
BUDGETS = [
    ("1x", ("title",), 0.55 * MB),
    ("2x", ("title",), 0.55 * MB),
    ("1x", ("title", "game"), 1.1 * MB),
    ("2x", ("title", "game"), 1.1 * MB),
]


def fetched(files, scale, phases):
    """The files a page at `scale` fetches in `phases`: images of that scale only, and never a
    scripted run's files."""
    return [f for f in files if f["phase"] in phases and f.get("scale", scale) == scale]


def problems(build):
    found = []
    manifest = json.load(open(os.path.join(build, "assets.json")))
    files = manifest["files"]
    for f in files:
        path = os.path.join(build, f["url"])
        if not os.path.isfile(path) or os.path.getsize(path) != f["bytes"]:
            found.append(f"{f['url']}: not the {f['bytes']} bytes the manifest says")
        elif os.path.getsize(path + ".br") != f["brotli"]:
            found.append(f"{f['url']}.br: not the {f['brotli']} bytes the manifest says")
    # The page, its style, the launch screen's script, its first script (the manifest and the
    # loader) and the mirror's.
    page = sum(os.path.getsize(os.path.join(build, name + ".br"))
               for name in ("index.html", "app.css", "launch.js", manifest["page"], "app.js"))
    for scale in ("1x", "2x"):
        if not any(f["kind"] == "image" for f in fetched(files, scale, ("title",))):
            found.append(f"no title image at {scale}")
    for scale, phases, budget in BUDGETS:
        chosen = fetched(files, scale, phases)
        total = page + sum(f["brotli"] for f in chosen)
        what = f"{scale} {'+'.join(phases)}"
        print(f"{what}: {total / MB:.3f} MB of {budget / MB:.2f} MB ({len(chosen) + 5} files)")
        if total > budget:
            biggest = sorted(chosen, key=lambda f: -f["brotli"])[:3]
            found.append(f"{what}: {total} bytes, over {budget:.0f}; biggest "
                         + ", ".join(f"{f['url']} {f['brotli']}" for f in biggest))
    return found


def main():
    found = problems(sys.argv[1])
    for problem in found:
        print("FAIL:", problem, file=sys.stderr)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
