"""The page lays text out with the browser's canvas text, the desktop with SDL_ttf over
HarfBuzz; the layout breaks lines by those widths, so the two must agree. The same script
(tests/scripts/text_lines.script: every screen, each text's lines traced after every step)
with the same seed, in the page and on the desktop, at a phone's size and a desktop window's:
every text both show (the question, answers, hint, praise, consolation, score and panel texts)
must be broken into the same lines; at the phone's size also in a browser without
OffscreenCanvas, where the page sets text on a canvas of its own.

Usage: text_lines.py BUILD_WEB_DIR DESKTOP_BINARY SOURCE_DIR WORK_DIR"""

import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import (check, console_lines, load, open_page, served_and_driven,  # noqa: E402
                          trace_of)

SCRIPT = "text_lines.script"
SEED = "7"
SIZES = ((412, 915), (1280, 800))


def lines_of(trace):
    """The `lines` events, without their times (the page's and the desktop's frames differ)."""
    return [line.split(" ", 2)[2] for line in trace if line.split(" ", 2)[1:2] == ["lines"]]


def desktop_lines(binary, source, work, size):
    trace = os.path.join(work, f"desktop-{size[0]}x{size[1]}.trace")
    subprocess.run([binary, "--script", os.path.join(source, "tests", "scripts", SCRIPT),
                    "--size", f"{size[0]}x{size[1]}", "--seed", SEED, "--trace", trace,
                    "--data-dir", os.path.join(work, f"data-{size[0]}x{size[1]}"),
                    "--assets", os.path.join(source, "assets")],
                   check=True, stdout=subprocess.DEVNULL, timeout=120)
    return lines_of(open(trace, encoding="utf-8").read().splitlines())


# Hides OffscreenCanvas from the page, as older browsers have none.
NO_OFFSCREEN_CANVAS = ("Object.defineProperty(window, 'OffscreenCanvas', "
                       "{value: undefined, configurable: true});")


def page_lines(chromium, base, size, before=None):
    page = open_page(chromium, size, touch=True)
    if before:
        page.call("Page.addScriptToEvaluateOnNewDocument", source=before)
    ended = lambda p: any(l.startswith("page: script ended") for l in console_lines(p, "info"))
    load(page, f"{base}index.html?script={SCRIPT}&seed={SEED}", ended)
    status = console_lines(page, "info")[-1]
    check(status == "page: script ended with status 0", f"page at {size}: {status}")
    lines = lines_of(trace_of(page))
    page.close()
    return lines


def by_text(events):
    """Each text's lines by the text itself (its name and words, however broken)."""
    laid = {}
    for event in events:
        name, quoted = event.split(" ", 1)
        laid.setdefault((name, quoted.replace("\\n", " ")), set()).add(quoted)
    return laid


def compare(desktop, page, size):
    """Fails on the first text laid out differently; returns how many different texts were
    compared. The random choices (which praise, which consolation) differ between the two
    standard libraries even with the same seed, so texts are matched by their words."""
    check(desktop and page, f"{size}: no lines traced (desktop {len(desktop)}, page {len(page)})")
    check(any("\\n" in event for event in desktop), f"{size}: no text was broken into lines")
    mine, theirs = by_text(page), by_text(desktop)
    both = sorted(set(mine) & set(theirs))
    for key in both:
        check(mine[key] == theirs[key],
              f"{size}: {key[0]}: the page lays out {sorted(mine[key])}, "
              f"the desktop {sorted(theirs[key])}")
    # The questions, answers, hint counts and scores come in the same order on both; only
    # the phrases chosen at random may differ.
    check(len(both) >= 0.9 * len(theirs),
          f"{size}: only {len(both)} of the desktop's {len(theirs)} texts were shown in the page")
    return len(both), sum(1 for key in both if any("\\n" in q for q in theirs[key]))


def main():
    build, binary, source, work = sys.argv[1:5]
    os.makedirs(work, exist_ok=True)
    compared = {}

    def run(chromium, base):
        for size in SIZES:
            desktop = desktop_lines(binary, source, work, size)
            compared[size] = compare(desktop, page_lines(chromium, base, size), size)
            if size == SIZES[0]:
                compare(desktop, page_lines(chromium, base, size, NO_OFFSCREEN_CANVAS),
                        f"{size} without OffscreenCanvas")

    status = served_and_driven(build, run)
    if status == 0:
        for size, (texts, broken) in compared.items():
            print(f"ok: {size[0]}x{size[1]}: {texts} texts laid out as on the desktop, "
                  f"{broken} of them broken into lines by the layout or their own breaks")
    return status


if __name__ == "__main__":
    sys.exit(main())
