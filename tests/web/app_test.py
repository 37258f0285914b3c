"""The web build as an app, served by nginx as for deployment: the headers it sends (errors
included) and the folder it serves, Chromium's installability check, focus rings for keyboards
only, a whole game through the accessibility tree on a game whose words are renamed, a whole
game with Tab and Enter after the server has gone (the offline worker), a new version waiting
for the next launch, back during a game and after one, and a phone turned sideways.

Usage: app_test.py BUILD_WEB_DIR SOURCE_DIR WORK_DIR"""

import hashlib
import http.client
import json
import os
import re
import shutil
import sys
import tempfile
import time
import urllib.parse
import urllib.request

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import (PHONE, START_TIMEOUT, Failure, check, click, console_lines,  # noqa: E402
                          events, exceptions, open_page, shot, touch, trace_of)
from devtools import Chromium  # noqa: E402
from web_server import WebServer  # noqa: E402

HASHED = re.compile(r"\.[0-9a-f]{8,}\.[A-Za-z0-9]+$")
# The page's own files beside it (web/app.cmake).
APP_FILES = {"app.js", "launch.js", "app.css", "manifest.webmanifest", "favicon.ico", "icon-192.png",
             "icon-512.png", "icon-maskable-512.png", "apple-touch-icon.png"}
ONES = ["", "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "ten",
        "eleven", "twelve", "thirteen", "fourteen", "fifteen", "sixteen", "seventeen",
        "eighteen", "nineteen"]
TENS = ["", "", "twenty", "thirty", "forty", "fifty"]


def number_word(n):
    return ONES[n] if n < 20 else TENS[n // 10] + ("_" + ONES[n % 10] if n % 10 else "")


class Game:
    """The bank's words and the right answers, and the game the tests play: every fifth
    question answered wrong, a hint on question 3."""

    def __init__(self, source):
        self.bank = json.load(open(os.path.join(source, "assets", "questions.json")))
        self.right = json.load(open(os.path.join(source, "assets", "game.json")))["rightAnswers"]
        check(len(self.right) == 50, "game.json does not hold fifty right answers")

    def question(self, n):
        return self.bank[number_word(n)]

    def answer(self, n):
        """Which answer the player gives to question n, and its words."""
        k = self.right[n - 1] if n % 5 else self.right[n - 1] % 4 + 1
        return k, self.bank[f"{number_word(n)}_answer_{k}"]

    def hint(self, n):
        return self.bank[f"{number_word(n)}_hint"] if n == 3 else None

    def check_trace(self, trace, how):
        """The trace of the game played: each answer reached the button meant, one result per
        question, the cheers after right answers only, the final score, the title again."""
        got = events(trace)
        check(got.count("scene.enter next") == 50,
              f"{how}: {got.count('scene.enter next')} result screens")
        answers = [e.split()[-1] for e in got if e.startswith("touch began") and "-> answer" in e]
        meant = [f"answer{self.answer(n)[0]}" for n in range(1, 51)]
        # Each question's answer, then the result screen's next button (also "answer1").
        check(answers[0::2] == meant, f"{how}: the answers reached {answers[0::2]}, meant {meant}")
        check(answers[1::2] == ["answer1"] * 50, f"{how}: the next buttons got {answers[1::2]}")
        cheers = sum(1 for e in got if e.startswith("sound.play cheers.mp3"))
        check(cheers == 40, f"{how}: {cheers} cheers for 40 right answers")
        last = len(got) - got[::-1].index("scene.enter next")
        check(any(e.startswith('text myText "40 /50 Correct"') for e in got[last:]),
              f"{how}: no final score of 40")
        check(any(e.startswith("text myTextHints") for e in got), f"{how}: no hint shown")
        check("scene.enter start" in got[last:], f"{how}: the title did not come back")


def evaluate(page, expression):
    result = page.call("Runtime.evaluate", expression=expression, returnByValue=True,
                       awaitPromise=True)
    if "exceptionDetails" in result:
        raise Failure(f"{expression}: {result['exceptionDetails']}")
    return result["result"].get("value")


def spoken(page):
    return evaluate(page, "document.getElementById('spoken').textContent")


def wait_until(page, predicate, timeout, what):
    deadline = time.monotonic() + timeout
    while not (value := predicate()):
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        page.pump(0.1)
    return value


def started(page):
    return len(console_lines(page, "log")) >= 3


def close(chromium, page):
    """Closes the tab itself, not only the connection to it."""
    chromium.browser.call("Target.closeTarget", targetId=page.target_id)
    page.close()


def launch(chromium, base, size=PHONE, touch=True, before=None):
    """The game in a new tab, `before` (a script) run first in the page."""
    page = open_page(chromium, size, touch)
    if before:
        page.call("Page.addScriptToEvaluateOnNewDocument", source=before)
    page.call("DOM.enable")
    page.call("Accessibility.enable")
    page.events.clear()
    page.call("Page.navigate", url=base + "index.html?trace")
    page.wait_for(lambda _: started(page), START_TIMEOUT, "the game to start")
    return page


# --- Served as for deployment -------------------------------------------------------------


def fetch(url, encoding=None):
    request = urllib.request.Request(url, headers={"Accept-Encoding": encoding} if encoding else {})
    with urllib.request.urlopen(request, timeout=10) as response:
        return response.status, {k.lower(): v for k, v in response.headers.items()}, response.read()


def served_headers(base, served, build):
    """Compressed copies by what the browser accepts, caching by whether a name is hashed,
    and the types the browser needs (wasm compiles as it streams only as application/wasm)."""
    entries = json.load(open(os.path.join(build, "assets.json")))["files"]
    kinds = {}
    for entry in entries:  # one of each kind: the code, a font, an image, a sound
        kinds.setdefault((entry["kind"], os.path.splitext(entry["url"])[1]), entry["url"])
    hashed = sorted(kinds.values())
    check(all(HASHED.search(url) for url in hashed), "names without a hash: " + repr(hashed))
    types = {".html": "text/html; charset=utf-8", ".js": "application/javascript; charset=utf-8",
             ".wasm": "application/wasm", ".webmanifest": "application/manifest+json; charset=utf-8",
             ".png": "image/png", ".css": "text/css; charset=utf-8", ".ico": "image/x-icon",
             ".webp": "image/webp", ".mp3": "audio/mpeg", ".woff2": "font/woff2",
             ".json": "application/json; charset=utf-8"}
    for name in ["index.html", "sw.js", "manifest.webmanifest"] + hashed:
        ext = os.path.splitext(name)[1]
        status, head, body = fetch(base + name, "br, gzip")
        check(status == 200, f"{name}: status {status}")
        if ext in types:
            check(head.get("content-type") == types[ext],
                  f"{name}: Content-Type {head.get('content-type')}")
        cache = head.get("cache-control", "")
        if HASHED.search(name):
            check("immutable" in cache and "max-age=31536000" in cache,
                  f"{name}: Cache-Control {cache!r} for a hashed name")
        else:
            check(cache == "no-cache", f"{name}: Cache-Control {cache!r}")
        plain = open(os.path.join(served, name), "rb").read()
        if os.path.exists(os.path.join(served, name + ".br")):
            # brotli gains nothing on these
            packed = name.endswith((".webp", ".png", ".mp3", ".woff2"))
            check(head.get("content-encoding") == "br" and (packed or len(body) < len(plain)),
                  f"{name}: {head.get('content-encoding')} for a browser taking brotli")
            check("accept-encoding" in head.get("vary", "").lower(), f"{name}: no Vary")
        if os.path.exists(os.path.join(served, name + ".gz")):
            _, gz_head, _ = fetch(base + name, "gzip")
            check(gz_head.get("content-encoding") == "gzip", f"{name}: no gzip for gzip alone")
        _, raw_head, raw = fetch(base + name)
        check(raw == plain and "content-encoding" not in raw_head,
              f"{name}: not the plain file without compression")
    for name in ["index.html", "sw.js", "app.js"] + [u for u in hashed if u.endswith((".wasm", ".js"))]:
        check(all(os.path.exists(os.path.join(served, name + s)) for s in (".br", ".gz")),
              f"{name} has no brotli or no gzip copy")
    status, head, _ = fetch(base + "index.html?trace")
    check(head.get("cache-control") == "no-cache", "the page with a query is cached")
    served_only_the_site(base, served, build)


def answer(url, host=None):
    """Status, headers and body of any answer, errors included; no redirect followed."""
    parts = urllib.parse.urlparse(url)
    connection = http.client.HTTPConnection(parts.hostname, parts.port, timeout=10)
    connection.request("GET", parts.path, headers={"Host": host} if host else {})
    response = connection.getresponse()
    result = response.status, {k.lower(): v for k, v in response.getheaders()}, response.read()
    connection.close()
    return result


# What every answer says, errors too: the page may run only its own origin's files (its wasm
# compiled under 'wasm-unsafe-eval'), in no frame, sending no referrer, asking for no device.
POLICY = {"content-security-policy": "default-src 'self'; script-src 'self' 'wasm-unsafe-eval'; "
                                     "style-src 'self'; img-src 'self' blob:; object-src 'none'; "
                                     "base-uri 'none'; form-action 'none'; frame-ancestors 'none'",
          "referrer-policy": "no-referrer", "x-content-type-options": "nosniff",
          "x-frame-options": "DENY"}


def served_only_the_site(base, served, build):
    """Errors are never kept (a deploy may put a missing hashed file up a moment later), every
    answer carries the page's policy and no server version, a redirect names no host taken from
    the request, and the folder served holds the site's files alone."""
    manifest = json.load(open(os.path.join(build, "assets.json")))
    wasm = next(e["url"] for e in manifest["files"] if e["kind"] == "wasm")
    missing_hashed = wasm.replace(".wasm", "0.wasm")
    cases = [("index.html", 200), ("sw.js", 200), (wasm, 200), (missing_hashed, 404),
             ("no-such-file.js", 404), ("assets", 301), ("assets/", 403)]
    for name in ("CMakeCache.txt", "build.ninja", "compile_commands.json", "assets.json",
                 "configure.log", "package.stamp", "tavin-trivia.wasm"):
        cases.append((name, 404))
    for name, expected in cases:
        status, head, body = answer(base + name, host="elsewhere.example")
        check(status == expected, f"{name}: status {status}, expected {expected}")
        for field, value in POLICY.items():
            check(head.get(field) == value, f"{name}: {field} {head.get(field)!r}")
        check("camera=()" in head.get("permissions-policy", ""),
              f"{name}: Permissions-Policy {head.get('permissions-policy')!r}")
        check(head.get("server") == "nginx" and not re.search(rb"nginx/[0-9]", body),
              f"{name}: the server's version told ({head.get('server')})")
        if status >= 400:
            check(head.get("cache-control") == "no-store",
                  f"{name}: a {status} with Cache-Control {head.get('cache-control')!r}")
        if status == 301:
            check(head.get("location") == "/assets/", f"{name}: redirected to {head.get('location')}")
    site = {"index.html", "sw.js", manifest["page"]} | APP_FILES
    site |= {e["url"] for e in manifest["files"]}
    extra = [os.path.relpath(os.path.join(folder, name), served)
             for folder, _, names in os.walk(served) for name in names
             if os.path.relpath(os.path.join(folder, name), served).removesuffix(".br")
             .removesuffix(".gz") not in site]
    check(not extra, "the site folder holds files that are not the site's: " + repr(extra[:8]))


def installable(chromium, base):
    page = launch(chromium, base)
    errors = page.call("Page.getInstallabilityErrors")["installabilityErrors"]
    check(errors == [], "installability errors: " + repr(errors))
    manifest = json.loads(page.call("Page.getAppManifest")["data"])
    icons = {(i["sizes"], i.get("purpose", "any")) for i in manifest["icons"]}
    check({("192x192", "any"), ("512x512", "any"), ("512x512", "maskable")} <= icons,
          "icons: " + repr(icons))
    check(manifest["display"] in ("standalone", "fullscreen") and
          manifest["orientation"] == "portrait", "display and orientation: " + repr(manifest))
    theme = evaluate(page, "document.querySelector('meta[name=theme-color]').content")
    check(theme == manifest["theme_color"], f"theme colour {theme} and {manifest['theme_color']}")
    for link in ("link[rel=icon]", "link[rel=apple-touch-icon]"):
        href = evaluate(page, f"document.querySelector('{link}').href")
        check(fetch(href)[0] == 200, f"{link} {href} is not served")
    close(chromium, page)


# --- Played without sight or pointer ------------------------------------------------------


def buttons(page):
    """The names of the buttons in the accessibility tree, in order."""
    root = page.call("DOM.getDocument", depth=0)["root"]["nodeId"]
    nodes = page.call("Accessibility.queryAXTree", nodeId=root, role="button")["nodes"]
    return [n["name"]["value"] for n in nodes if not n.get("ignored")]


def press_named(page, name, timeout=15):
    """Finds the button called `name` in the accessibility tree and clicks that node."""
    def node():
        root = page.call("DOM.getDocument", depth=0)["root"]["nodeId"]
        found = page.call("Accessibility.queryAXTree", nodeId=root, role="button",
                          accessibleName=name)["nodes"]
        return [n for n in found if not n.get("ignored")]
    found = wait_until(page, node, timeout, f"a button named {name!r} (have {buttons(page)})")
    check(len(found) == 1, f"{len(found)} buttons named {name!r}")
    target = page.call("DOM.resolveNode", backendNodeId=found[0]["backendDOMNodeId"])
    page.call("Runtime.callFunctionOn", objectId=target["object"]["objectId"],
              functionDeclaration="function () { this.click(); }")


def focused(page):
    return evaluate(page, "document.activeElement && document.activeElement.tagName === 'BUTTON'"
                          " ? document.activeElement.textContent : ''")


def key(page, name, code, text=None):
    """A key as a keyboard gives it: down (with its character, which a button acts on), up."""
    down = {"text": text} if text else {}
    page.call("Input.dispatchKeyEvent", type="keyDown", key=name, code=name,
              windowsVirtualKeyCode=code, **down)
    page.call("Input.dispatchKeyEvent", type="keyUp", key=name, code=name,
              windowsVirtualKeyCode=code)


def press_by_keyboard(page, name, timeout=15, tabs=8):
    """Tab until the focus is on the button called `name`, then Enter."""
    deadline = time.monotonic() + timeout
    while True:
        for _ in range(tabs):
            if focused(page) == name:
                key(page, "Enter", 13, "\r")
                return
            key(page, "Tab", 9)
        if time.monotonic() > deadline:
            raise Failure(f"Tab never reached {name!r} (have {buttons(page)})")
        page.pump(0.2)


def whole_game(page, game, press, how, wrong="WRONG!"):
    """Fifty questions, the hint on the third, the final panels, by `press`; the game covers
    a wrong answer with `wrong`."""
    press(page, "Start")
    for n in range(1, 51):
        question = game.question(n)
        wait_until(page, lambda: question in spoken(page), 15, f"{how}: question {n} read")
        if press is press_by_keyboard:
            first = game.bank[f"{number_word(n)}_answer_1"]
            wait_until(page, lambda: focused(page) == first, 5,
                       f"{how}: the focus on the first answer (on {focused(page)!r})")
        if game.hint(n):
            press(page, "Hint")
            wait_until(page, lambda: game.hint(n) in spoken(page), 5, f"{how}: the hint read")
        k, words = game.answer(n)
        press(page, words)
        if n % 5 == 0:
            wait_until(page, lambda: wrong in spoken(page), 5, f"{how}: {wrong} read")
            # A second answer would be ignored: none is offered.
            names = buttons(page)
            others = [game.bank[f"{number_word(n)}_answer_{j}"] for j in range(1, 5)]
            check(not set(names) & set(others), f"{how}: answers offered after {wrong}: {names}")
        wait_until(page, lambda: "/50 Correct" in spoken(page), 10, f"{how}: the score line of {n}")
        # The next button takes no touch during its slide: not offered until it stops.
        check("Next" not in buttons(page) or n % 5 == 0, f"{how}: Next offered mid-slide")
        press(page, "Next")
    wait_until(page, lambda: "Final Score" in spoken(page), 10, f"{how}: the final panel read")
    # The last result screen showed the same score: the panel is read whole all the same.
    check("40 /50 Correct" in spoken(page).split("\n"),
          f"{how}: the final panel read without its score: {spoken(page)!r}")
    press(page, "yes")
    press(page, "No")
    wait_until(page, lambda: "Start" in buttons(page), 10, f"{how}: the title again")
    page.pump(0.5)


# Two of the game's own words changed where the game keeps them, in the code served: what a
# wrong answer shows, and how the question screens are named. The page knows neither.
RENAMED = {b"WRONG!\0": b"Oh no!\0", b"ques\0": b"quiz\0"}


def rename_words(build, served):
    """In `served`, a copy of the build's site, the code with its words renamed, under the name
    of its new hash (the page checks the bytes against it), and the files naming the code
    pointed at that name (their compressed copies go, so that the server sends these)."""
    entry = next(f for f in json.load(open(os.path.join(build, "assets.json")))["files"]
                 if f["kind"] == "wasm")
    path = os.path.join(served, entry["url"])
    code = open(path, "rb").read()
    for old, new in RENAMED.items():
        check(code.count(old) == 1, f"{old!r} is {code.count(old)} times in {entry['url']}")
        code = code.replace(old, new)
    digits = re.search(r"\.([0-9a-f]{8,})\.wasm$", entry["url"]).group(1)
    url = entry["url"][:-len(digits) - 5] + hashlib.sha256(code).hexdigest()[:len(digits)] + ".wasm"
    for name in [path] + [path + s for s in (".br", ".gz")]:
        if os.path.exists(name):
            os.remove(name)
    open(os.path.join(served, url), "wb").write(code)
    for folder, _, names in os.walk(served):
        for name in names:
            if not name.endswith((".html", ".js")):
                continue
            text = open(os.path.join(folder, name), encoding="utf-8").read()
            if entry["url"] not in text:
                continue
            open(os.path.join(folder, name), "w", encoding="utf-8").write(
                text.replace(entry["url"], url))
            for suffix in (".br", ".gz"):
                if os.path.exists(os.path.join(folder, name + suffix)):
                    os.remove(os.path.join(folder, name + suffix))


def accessibility_game(chromium, base, game):
    """A whole game through the accessibility tree, on a game whose words are renamed; back on
    the title at the end, back leaves the page."""
    page = launch(chromium, base)
    whole_game(page, game, press_named, "accessibility tree", wrong="Oh no!")
    trace = trace_of(page)
    game.check_trace(trace, "accessibility tree")
    check("scene.enter quiz50" in events(trace), "the game played is not the renamed one")
    check(not exceptions(page), "page errors: " + repr(exceptions(page)))
    go_back(page)
    wait_until(page, lambda: current_url(page) == "about:blank", 10,
               "back on the title after a game leaving the page")
    close(chromium, page)


def focus_ring_for_keys_only(chromium, base, work):
    """A touch or a click draws no focus ring, on the title or on the question it leads to;
    Tab does, as a keyboard player needs."""
    ringed = ("document.activeElement && document.activeElement !== document.body &&"
              " document.activeElement.matches(':focus-visible')")
    for how, touching in (("touch", True), ("click", False)):
        page = launch(chromium, base, touch=touching)
        wait_until(page, lambda: "Start" in buttons(page), 10, "the title")
        x, y = centre_of(page, "Start")
        if touching:
            touch(page, x, y)
        else:
            click(page, x, y)
        check(not evaluate(page, ringed), f"a {how} on Start left a focus ring on {focused(page)!r}")
        wait_until(page, lambda: "1/50" in spoken(page) and len(buttons(page)) == 5, 10,
                   f"the first question after a {how}")
        page.pump(0.5)
        check(not evaluate(page, ringed), f"after a {how} on Start the question has a focus ring"
                                          f" on {focused(page)!r}")
        if touching:
            shot(page, os.path.join(work, "touched-focus-412x915.png"))
        key(page, "Tab", 9)
        check(evaluate(page, ringed) and focused(page) == buttons(page)[0],
              f"Tab after a {how} drew no focus ring on the first answer (on {focused(page)!r})")
        if touching:
            shot(page, os.path.join(work, "tabbed-focus-412x915.png"))
        close(chromium, page)


def keys_act_once(chromium, base):
    """A key acts once: Enter held on Start starts the game and, repeating, presses nothing on
    the first question, whose first answer then has the focus; Enter pressed twice on a wrong
    answer does not go on to press the hint (a stored one spent). The focus still follows the
    screens: the result's Next takes it once it is there, even from the page's body."""
    page = launch(chromium, base, touch=False)
    wait_until(page, lambda: "Start" in buttons(page), 10, "the title")
    for _ in range(8):
        if focused(page) == "Start":
            break
        key(page, "Tab", 9)
    check(focused(page) == "Start", f"Tab never reached Start (on {focused(page)!r})")
    enter = {"key": "Enter", "code": "Enter", "windowsVirtualKeyCode": 13}
    page.call("Input.dispatchKeyEvent", type="keyDown", text="\r", **enter)
    wait_until(page, lambda: len(buttons(page)) == 5 and focused(page) == buttons(page)[0], 10,
               "the first question with its first answer focused")
    for _ in range(3):  # the key still held: the keyboard repeats it
        page.call("Input.dispatchKeyEvent", type="keyDown", text="\r", autoRepeat=True, **enter)
        page.pump(0.1)
    page.call("Input.dispatchKeyEvent", type="keyUp", **enter)
    page.pump(0.5)
    began = lambda: [e for e in events(trace_of(page)) if e.startswith("touch began")]
    check([e.split()[-1] for e in began()] == ["start"],
          f"Enter held on Start pressed {[e.split()[-1] for e in began()]}")

    check(focused(page) == buttons(page)[0], f"the focus left the first answer: {focused(page)!r}")
    key(page, "Enter", 13, "\r")  # the first answer is not question 1's right one
    page.pump(0.15)
    key(page, "Enter", 13, "\r")
    page.pump(1.5)
    got = events(trace_of(page))
    check(any("WRONG!" in e for e in got), "the first answer was not taken as wrong")
    check(not any(e.endswith("-> hint") for e in began()), f"a second Enter pressed the hint: {got}")
    answered = next(i for i, e in enumerate(got) if e.startswith("touch began") and "-> answer" in e)
    check(not any(e.startswith("box.save hints") for e in got[answered:]),
          "a second Enter spent a hint")
    # The result's Next, new when it has slid in, takes the focus; so it does for a player who
    # has tabbed past the last button, to the page's body.
    wait_until(page, lambda: focused(page) == "Next", 10, "the result's Next to take the focus")
    key(page, "Enter", 13, "\r")
    wait_until(page, lambda: len(buttons(page)) == 5 and focused(page) == buttons(page)[0], 10,
               "the second question with its first answer focused")
    key(page, "Enter", 13, "\r")
    page.pump(0.3)  # "WRONG!" shown, the answers gone from the mirror
    for _ in range(4):
        key(page, "Tab", 9)
        if evaluate(page, "document.activeElement === document.body"):
            break
    check(evaluate(page, "document.activeElement === document.body"),
          f"Tab never left the buttons (on {focused(page)!r})")
    wait_until(page, lambda: focused(page) == "Next", 10,
               "the result's Next to take the focus back from the page's body")
    check(not exceptions(page), "page errors: " + repr(exceptions(page)))
    close(chromium, page)


def focus_stays_on_a_link(chromium, base):
    """Enter on "Rate this game" opens the store and leaves the screen as it was: the focus
    stays on the button, and Enter again opens it again (the tabs opened are counted here)."""
    opened = "window.open = function () { window.opened = (window.opened || 0) + 1; return null; };"
    page = launch(chromium, base, touch=False, before=opened)
    wait_until(page, lambda: "Start" in buttons(page), 10, "the title")
    press_by_keyboard(page, "Rate this game")
    wait_until(page, lambda: evaluate(page, "window.opened") == 1, 5, "the store opened")
    page.pump(0.5)
    check(focused(page) == "Rate this game",
          f"after the store link the focus is on {focused(page)!r}")
    key(page, "Enter", 13, "\r")
    wait_until(page, lambda: evaluate(page, "window.opened") == 2, 5, "the store opened again")
    close(chromium, page)


def wrong_answer_read_alone(chromium, base, game):
    """A wrong answer adds "WRONG!" to the question already read: the live region says that
    alone, not the four answers again (their buttons, no longer offered, are read by their
    words once)."""
    page = launch(chromium, base)
    press_named(page, wrong_answer_waits(page, game))
    wait_until(page, lambda: "WRONG!" in spoken(page), 5, "WRONG! read")
    check(spoken(page) == "WRONG!", f"after a wrong answer the page read {spoken(page)!r}")
    close(chromium, page)


def offline_keyboard_game(base, server, game):
    """One online load on a fresh profile, then the server stops: a new launch plays a whole
    game with Tab and Enter, every file from the offline worker."""
    chromium = Chromium()
    try:
        page = launch(chromium, base)
        wait_until(page, lambda: evaluate(page, "!!Module.offline"), 30,
                   "the page telling the worker its scale")
        cached = evaluate(page, "Module.offline")
        check(cached == {"cached": "1x"}, "the worker answered " + repr(cached))
        close(chromium, page)
        server.stop()
        check(not can_connect(base), "the server is still there")
        page = launch(chromium, base)
        check(evaluate(page, "!!navigator.serviceWorker.controller"), "no worker in charge")
        whole_game(page, game, press_by_keyboard, "offline keyboard")
        game.check_trace(trace_of(page), "offline keyboard")
        check(not exceptions(page), "page errors: " + repr(exceptions(page)))
        close(chromium, page)
    finally:
        chromium.close()


def can_connect(base):
    try:
        urllib.request.urlopen(base, timeout=2)
        return True
    except OSError:
        return False


# --- A new version, back, sideways --------------------------------------------------------


def new_version(chromium, base, served):
    """A new build while a game runs: it waits, and the next launch gets it."""
    page = launch(chromium, base)
    evaluate(page, "navigator.serviceWorker.ready.then(() => true)")
    page.events.clear()
    page.call("Page.reload")  # the worker now in charge of the page
    page.wait_for(lambda _: started(page), START_TIMEOUT, "the game after a reload")
    check(evaluate(page, "!!navigator.serviceWorker.controller"), "no worker in charge")
    press_named(page, "Start")
    wait_until(page, lambda: "1/50" in spoken(page), 10, "the first question")

    sw = os.path.join(served, "sw.js")
    with open(os.path.join(served, "app.js"), "a") as f:
        f.write("\nwindow.builtAgain = true;\n")
    for suffix in (".br", ".gz"):
        os.remove(os.path.join(served, "app.js" + suffix))
    text = open(sw).read()
    # As a build writes it: a version of its own, and the new app.js's digest.
    app = hashlib.sha256(open(os.path.join(served, "app.js"), "rb").read()).hexdigest()
    text = re.sub(r'"app\.js": "[0-9a-f]{64}"', f'"app.js": "{app}"', text)
    open(sw, "w").write(re.sub(r"const VERSION = '(\w+)'", "const VERSION = 'next'", text))
    for suffix in (".br", ".gz"):
        os.remove(sw + suffix)
    state = evaluate(page, """navigator.serviceWorker.getRegistration().then(async (r) => {
        await r.update();
        for (let i = 0; i < 100 && !r.waiting; i++) await new Promise((d) => setTimeout(d, 100));
        return r.waiting ? r.waiting.state : 'none'; })""")
    check(state == "installed", "the new version is " + state)
    check(not evaluate(page, "!!window.builtAgain"), "the old page runs the new script")
    press_named(page, game_answer_words(page))
    page.wait_for(lambda _: "scene.enter next" in events(trace_of(page)), 10,
                  "the game going on beside the waiting version")
    close(chromium, page)
    time.sleep(1)  # the last page of the old version gone, the new one takes over

    # The scale the old version was told is still known to the new one, before any page of
    # the new one tells it (this one does not): its next version caches those images too.
    page = launch(chromium, base, before="ServiceWorker.prototype.postMessage = () => {};")
    check(evaluate(page, "!!window.builtAgain"), "the next launch still runs the old version")
    kept = evaluate(page, """navigator.serviceWorker.ready.then(async (r) => {
        for (let i = 0; i < 100 && r.active.state !== 'activated'; i++)
          await new Promise((d) => setTimeout(d, 50));
        const scale = await (await caches.open('tavin-page')).match('scale');
        return [r.active.state, scale ? await scale.text() : null]; })""")
    check(kept == ["activated", "1x"], "after the new version took over: " + repr(kept))
    close(chromium, page)


def game_answer_words(page):
    """Any offered answer of the question shown."""
    names = [n for n in buttons(page) if n not in ("Hint",)]
    check(len(names) == 4, "answers offered: " + repr(names))
    return names[0]


def centre_of(page, name):
    """The page point at the middle of the button called `name` (laid over its object)."""
    root = page.call("DOM.getDocument", depth=0)["root"]["nodeId"]
    found = page.call("Accessibility.queryAXTree", nodeId=root, role="button",
                      accessibleName=name)["nodes"]
    check(found, f"no button named {name!r}")
    quad = page.call("DOM.getBoxModel", backendNodeId=found[0]["backendDOMNodeId"])["model"]
    xs, ys = quad["border"][0::2], quad["border"][1::2]
    return sum(xs) / 4, sum(ys) / 4


def current_url(page):
    try:
        history = page.call("Page.getNavigationHistory")
    except RuntimeError:
        return None  # between two documents
    return history["entries"][history["currentIndex"]]["url"]


def go_back(page):
    """Back, as the browser's button goes: to the entry before this one."""
    history = page.call("Page.getNavigationHistory")
    page.call("Page.navigateToHistoryEntry",
              entryId=history["entries"][history["currentIndex"] - 1]["id"])
    page.pump(0.5)
    return history


def wrong_answer_waits(page, game):
    """A wrong answer to the first question: its result is due 1200 ms of game time later."""
    press_named(page, "Start")
    wait_until(page, lambda: "1/50" in spoken(page), 10, "the first question")
    return game.bank[f"one_answer_{game.right[0] % 4 + 1}"]


def check_paused(page, what):
    """The wrong answer's result does not come while the game is held."""
    page.pump(2.5)
    check("scene.enter next" not in events(trace_of(page)), "the game went on " + what)


def check_result_in_game_time(page, what):
    """Let go, the result comes 1200 ms of game time after "WRONG!", however long it was held."""
    page.wait_for(lambda _: "scene.enter next" in events(trace_of(page)), 5, "the game going on")
    trace = trace_of(page)
    wrong = next(int(l.split()[0]) for l in trace if l.split()[1:3] == ["text", "wrongText"])
    result = next(int(l.split()[0]) for l in trace if l.split()[1:] == ["scene.request", "next"])
    check(1200 <= result - wrong < 1400,
          f"{what}: the result came {result - wrong} ms of game time after WRONG!")


def back_during_a_game(chromium, base, work, game):
    """Back during a game asks first, pausing it, and loses nothing; on the title back leaves
    at once."""
    page = launch(chromium, base)
    press_named(page, wrong_answer_waits(page, game))
    wait_until(page, lambda: "WRONG!" in spoken(page), 5, "WRONG! read")
    before = len(console_lines(page, "log"))

    history = go_back(page)
    check(history["entries"][history["currentIndex"]]["url"].endswith("index.html?trace"),
          "the game left no history entry")
    check((current_url(page) or "").endswith("index.html?trace"), "back left the page")
    check(not evaluate(page, "document.getElementById('leave').hidden"), "back asked nothing")
    shot(page, os.path.join(work, "leave-412x915.png"))
    check(len(console_lines(page, "log")) == before, "back started the game again")
    check_paused(page, "while asking")
    press_named(page, "Keep playing")
    check_result_in_game_time(page, "back")

    go_back(page)
    press_named(page, "Leave")
    wait_until(page, lambda: current_url(page) == "about:blank", 10,
               "Leave going back")

    close(chromium, page)

    page = launch(chromium, base)  # a new tab: the one left is not the page's any more
    wait_until(page, lambda: "Start" in buttons(page), 10, "the title")
    go_back(page)
    wait_until(page, lambda: current_url(page) == "about:blank", 10,
               "back on the title leaving the page")
    close(chromium, page)


def reloaded_in_a_game(chromium, base):
    """A page reloaded on question 1, started again."""
    page = launch(chromium, base)
    press_named(page, "Start")
    wait_until(page, lambda: "1/50" in spoken(page), 10, "the first question")
    page.events.clear()
    page.call("Page.reload")
    page.wait_for(lambda _: started(page), START_TIMEOUT, "the game to start again")
    return page


def back_after_a_reload(chromium, base):
    """A reload in the middle of a game keeps the game's history entry, on top, and the page
    starts on the title: back there leaves at once, and back in the next game asks."""
    page = reloaded_in_a_game(chromium, base)
    press_named(page, "Start")
    wait_until(page, lambda: "1/50" in spoken(page), 10, "the first question after a reload")
    go_back(page)
    check(not evaluate(page, "document.getElementById('leave').hidden"),
          "after a reload, back in a game asked nothing")
    press_named(page, "Keep playing")
    close(chromium, page)

    page = reloaded_in_a_game(chromium, base)
    wait_until(page, lambda: "Start" in buttons(page), 10, "the title after a reload")
    page.pump(0.5)
    go_back(page)
    wait_until(page, lambda: current_url(page) == "about:blank", 10,
               "back on the title after a reload leaving the page")
    close(chromium, page)


def sideways(chromium, base, work, game):
    """A phone turned to landscape: the prompt covers the game, which waits until portrait."""
    page = launch(chromium, base)
    # A wrong answer, by a finger on the canvas where its button lies: the mirror follows.
    touch(page, *centre_of(page, wrong_answer_waits(page, game)))
    wait_until(page, lambda: "WRONG!" in spoken(page), 5, "WRONG! read after a touch")
    check(buttons(page) == ["Hint"], "after the answer the mirror offers " + repr(buttons(page)))

    def turn(width, height, kind, angle):
        page.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=1, mobile=True,
                  screenOrientation={"type": kind, "angle": angle})
    turn(PHONE[1], PHONE[0], "landscapePrimary", 90)
    page.pump(0.5)
    check(not evaluate(page, "document.getElementById('turn').hidden"), "no prompt sideways")
    grid = shot(page, os.path.join(work, "sideways-915x412.png"))
    check(max(max(row) for row in grid) > 200, "the prompt shows nothing")
    check_paused(page, "sideways")
    turn(PHONE[0], PHONE[1], "portraitPrimary", 0)
    check_result_in_game_time(page, "sideways")
    check(evaluate(page, "document.getElementById('turn').hidden"), "the prompt stayed")
    close(chromium, page)


def focus_back_after_turning(chromium, base):
    """A keyboard player's focus, gone while the phone is sideways (the game held under the
    prompt), is where it was once the phone is upright again."""
    page = launch(chromium, base)
    press_by_keyboard(page, "Start")
    wait_until(page, lambda: "1/50" in spoken(page) and focused(page), 10, "the first question")
    key(page, "Tab", 9)
    before = focused(page)
    check(before, "Tab on the first question focused no button")
    for width, height, kind, angle in ((PHONE[1], PHONE[0], "landscapePrimary", 90),
                                       (PHONE[0], PHONE[1], "portraitPrimary", 0)):
        page.call("Emulation.setDeviceMetricsOverride", width=width, height=height,
                  deviceScaleFactor=1, mobile=True,
                  screenOrientation={"type": kind, "angle": angle})
        page.pump(0.5)
    check(focused(page) == before,
          f"turned and back, the focus is on {focused(page)!r}, not {before!r}")
    close(chromium, page)


def desktop_keeps_letterbox(chromium, base):
    page = launch(chromium, base, size=(1280, 800), touch=False)
    check(evaluate(page, "document.getElementById('turn').hidden"), "a desktop window got the prompt")
    close(chromium, page)


def zoom_and_touch(chromium, base):
    """The page can be zoomed; the canvas keeps every touch: no panning or zooming on it, no
    selection, no long-press context menu (Safari's callout is off too; Chromium has none)."""
    page = launch(chromium, base)
    viewport = evaluate(page, "document.querySelector('meta[name=viewport]').content")
    check("user-scalable=no" not in viewport and "maximum-scale" not in viewport,
          "the viewport blocks zoom: " + viewport)
    style = evaluate(page, """(() => { const s = getComputedStyle(Module.canvas);
        return [s.touchAction, s.userSelect]; })()""")
    check(style == ["none", "none"], "the canvas's touch-action and selection: " + repr(style))
    menu = evaluate(page, """(() => { const e = new MouseEvent('contextmenu', {bubbles: true,
        cancelable: true}); Module.canvas.dispatchEvent(e); return e.defaultPrevented; })()""")
    check(menu, "a long press on the canvas opens the context menu")
    close(chromium, page)


def step(name):
    print(f"{time.monotonic() - T0:6.1f} s  {name}", file=sys.stderr)


T0 = time.monotonic()


def served_copy(build, into):
    """The site folder as the build made it, copied so that a test may change it."""
    shutil.copytree(os.path.join(build, "site"), into, dirs_exist_ok=True)


def main():
    build, source, work = sys.argv[1:4]
    work = os.environ.get("TAVIN_SCREENSHOT_DIR", work)
    os.makedirs(work, exist_ok=True)
    game = Game(source)
    served = tempfile.mkdtemp(prefix="tavin-served-")
    served_copies = [served]
    servers = []
    chromium = None
    try:
        served_copy(build, served)
        server = WebServer(served)
        servers.append(server)
        step("served headers")
        served_headers(server.base, served, build)
        chromium = Chromium()
        step("installability")
        installable(chromium, server.base)
        desktop_keeps_letterbox(chromium, server.base)
        zoom_and_touch(chromium, server.base)
        step("back during a game")
        back_during_a_game(chromium, server.base, work, game)
        back_after_a_reload(chromium, server.base)
        step("sideways")
        sideways(chromium, server.base, work, game)
        focus_back_after_turning(chromium, server.base)
        step("focus rings for keys only")
        focus_ring_for_keys_only(chromium, server.base, work)
        step("a key acts once")
        keys_act_once(chromium, server.base)
        step("the focus stays on a link")
        focus_stays_on_a_link(chromium, server.base)
        step("a wrong answer read alone")
        wrong_answer_read_alone(chromium, server.base, game)
        step("a whole game through the accessibility tree, its words renamed")
        renamed = tempfile.mkdtemp(prefix="tavin-renamed-")
        served_copies.append(renamed)
        served_copy(build, renamed)
        rename_words(build, renamed)
        servers.append(WebServer(renamed))
        accessibility_game(chromium, servers[-1].base, game)
        step("a new version while a game runs")
        new_version(chromium, server.base, served)
        chromium.close()
        chromium = None
        step("a whole game offline, by Tab and Enter")
        offline_keyboard_game(server.base, server, game)
    except (Failure, TimeoutError, RuntimeError) as error:
        print("FAIL:", error, file=sys.stderr)
        return 1
    finally:
        if chromium:
            chromium.close()
        for server in servers:
            server.stop()
        for copy in served_copies:
            shutil.rmtree(copy, ignore_errors=True)
    print("ok; screenshots in", work)
    return 0


if __name__ == "__main__":
    sys.exit(main())
