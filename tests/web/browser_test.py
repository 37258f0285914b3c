"""The web build in headless Chromium: a link to a missing script, scripted runs of the title
and of a whole game, real touches on Start and an answer and a mouse click, the stored
counters across a reload, a store link in a new tab, and screenshots at a phone's size and in a
landscape desktop window; nowhere anything the page's Content-Security-Policy refuses.

Usage: browser_test.py BUILD_WEB_DIR SOURCE_DIR WORK_DIR"""

import base64
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from devtools import Chromium  # noqa: E402
from web_server import WebServer  # noqa: E402

PHONE = (412, 915)
DESKTOP = (1280, 800)
START_TIMEOUT = 60  # seconds for the page to load and the game to start
# What a first launch stores in each of the boxes skips, removes and hints, as the console
# shows it: the program's rule, stated for these tests in one fixture.
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "fixtures",
                       "first_launch.json"), encoding="utf-8") as fixture:
    DEFAULT = str(json.load(fixture)["storedCounterDefault"])
FIRST_LAUNCH = ["nil", "nil", "nil", DEFAULT, DEFAULT, DEFAULT]


class Failure(Exception):
    pass


def check(condition, message):
    if not condition:
        raise Failure(message)


def console_lines(page, kind):
    """Every line of the console calls of `kind` ('log', 'warning', 'info', ...) so far: the
    page writes the game's trace and messages of one task in one call, a line per line."""
    lines = []
    for event in page.events:
        if event["method"] == "Runtime.consoleAPICalled" and event["params"]["type"] == kind:
            lines.extend(" ".join(str(a.get("value", a.get("description", "")))
                                  for a in event["params"]["args"]).split("\n"))
    return lines


# Anything the page's Content-Security-Policy refuses, as a console error that exceptions() sees.
REPORT_VIOLATIONS = """document.addEventListener('securitypolicyviolation', (e) => {
  console.error('refused by the policy: ' + e.violatedDirective + ' ' + e.blockedURI);
});"""


def open_page(chromium, size, touch):
    page = chromium.new_page()
    page.call("Runtime.enable")
    page.call("Page.enable")
    page.call("Page.addScriptToEvaluateOnNewDocument", source=REPORT_VIOLATIONS)
    page.call("Emulation.setDeviceMetricsOverride", width=size[0], height=size[1],
              deviceScaleFactor=1, mobile=touch)
    page.call("Emulation.setTouchEmulationEnabled", enabled=touch, maxTouchPoints=1)
    return page


def load(page, url, started):
    page.events.clear()
    page.call("Page.navigate", url=url)
    page.wait_for(lambda _: started(page), START_TIMEOUT, "the game to start at " + url)


def exceptions(page):
    thrown = [e["params"]["exceptionDetails"].get("exception", {}).get("description", "?")
              for e in page.events if e["method"] == "Runtime.exceptionThrown"]
    return thrown + [l for l in console_lines(page, "error") if l.startswith("refused by")]


def shot(page, path):
    """Saves a screenshot; returns it as a grid of grey levels, one per 4 x 4 pixels."""
    data = page.call("Page.captureScreenshot", format="png")["data"]
    with open(path, "wb") as f:
        f.write(base64.b64decode(data))
    script = """(async () => {
      // From the bytes, not a data: address, which the page's policy does not load.
      const bytes = Uint8Array.from(atob(%s), (ch) => ch.charCodeAt(0));
      const img = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
      const c = document.createElement('canvas'); c.width = img.width; c.height = img.height;
      const g = c.getContext('2d'); g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data, rows = [];
      for (let y = 0; y + 4 <= c.height; y += 4) {
        const row = [];
        for (let x = 0; x + 4 <= c.width; x += 4) {
          let sum = 0;
          for (let j = 0; j < 4; j++) for (let i = 0; i < 4; i++) {
            const k = 4 * ((y + j) * c.width + x + i); sum += d[k] + d[k + 1] + d[k + 2];
          }
          row.push(Math.round(sum / 48));
        }
        rows.push(row);
      }
      return JSON.stringify(rows);
    })()""" % json.dumps(data)
    result = page.call("Runtime.evaluate", expression=script, awaitPromise=True,
                       returnByValue=True)
    return json.loads(result["result"]["value"])


def spread(grid, x0, x1):
    """How much the grey levels vary between columns x0 and x1 of the grid (0 = flat)."""
    values = [v for row in grid for v in row[x0:x1]]
    return max(values) - min(values) if values else 0


def difference(a, b):
    """The share of grid cells whose grey level changed by more than 24."""
    cells = [(p, q) for ra, rb in zip(a, b) for p, q in zip(ra, rb)]
    return sum(1 for p, q in cells if abs(p - q) > 24) / max(1, len(cells))


def wait_for_stable_frame(page, path, tries=20):
    """Screenshots until two in a row agree: the title has finished its entrance."""
    last = shot(page, path)
    for _ in range(tries):
        page.pump(0.3)
        now = shot(page, path)
        if difference(last, now) == 0:
            return now
        last = now
    return last


def trace_of(page):
    return [line for line in console_lines(page, "warning") if line[:1].isdigit()]


def events(trace):
    return [line.split(" ", 1)[1] for line in trace]


def content_to_page(page, x, y):
    """Content units to page pixels, by the page's own display rule (held to the engine's by
    display_rule): the content laid out for the canvas's pixels, fitted into it, centred."""
    rect, area = page.call("Runtime.evaluate", returnByValue=True, expression=(
        "[Module.canvas.getBoundingClientRect().toJSON(),"
        " AssetLoader.display(Module.canvas.width, Module.canvas.height)]"))["result"]["value"]
    w, h = rect["width"], rect["height"]
    cw, ch = area["width"], area["height"]
    scale = min(w / cw, h / ch)
    return (rect["left"] + (w - cw * scale) / 2 + x * scale,
            rect["top"] + (h - ch * scale) / 2 + y * scale)


def display_rule(chromium, base, source):
    """The page works out the display configuration before the code arrives, to fetch images
    of the scale the game will take: its rule gives every screen of the table the engine is
    held to (tests/fixtures/display/screens.json) the same content area, scale and image set,
    and on a phone of a fractional pixel ratio it foresees the canvas's pixels the game gets."""
    table = json.load(open(os.path.join(source, "tests", "fixtures", "display", "screens.json")))
    page = open_page(chromium, PHONE, touch=True)
    page.call("Emulation.setDeviceMetricsOverride", width=PHONE[0], height=PHONE[1],
              deviceScaleFactor=2.625, mobile=True)
    load(page, base + "index.html?trace", lambda p: len(console_lines(p, "log")) >= 3)
    evaluate = lambda expression: page.call("Runtime.evaluate", returnByValue=True,
                                            expression=expression)["result"]["value"]
    for row in table["screens"]:
        got = evaluate("AssetLoader.display(%d, %d)" % tuple(row["screen"]))
        check([got["width"], got["height"]] == row["content"] and
              abs(got["scale"] - row["scale"]) < 1e-5 and got["hiRes"] == row["hiRes"],
              f"the page's display rule gives {row['screen']} {got}, the table {row}")
    canvas = evaluate("[Module.canvas.width, Module.canvas.height]")
    check(evaluate("AssetLoader.pixels") == canvas,
          f"the page foresaw {evaluate('AssetLoader.pixels')} pixels, the game got {canvas}")
    hi = evaluate("AssetLoader.display(Module.canvas.width, Module.canvas.height).hiRes")
    check(evaluate("AssetLoader.scale") == ("2x" if hi else "1x"),
          f"the page fetched {evaluate('AssetLoader.scale')} images for a canvas of {canvas}")
    page.close()


def touch(page, x, y):
    page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
    page.pump(0.05)
    page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


def tap_point(trace, name):
    for line in trace:
        parts = line.split()
        if parts[1:3] == ["touch", "began"] and parts[-1] == name:
            return float(parts[3]), float(parts[4])
    raise Failure(f"the trace has no press on {name}")


def scripted_title(chromium, base):
    """The same script as the desktop's title test, run in the page on the virtual clock."""
    page = open_page(chromium, PHONE, touch=True)
    ended = lambda p: any(l.startswith("page: script ended") for l in console_lines(p, "info"))
    load(page, base + "index.html?script=title_start.script", ended)
    check(console_lines(page, "info")[-1] == "page: script ended with status 0",
          "script status: " + console_lines(page, "info")[-1] + "; " + repr(trace_of(page)[-5:]))
    trace = trace_of(page)
    got = events(trace)
    check("sound.play click.mp3 channel=any loops=0 limit=none" in got, "no click in " + repr(got))
    check("scene.request ques1 fade 200" in got, "ques1 not requested with a fade: " + repr(got))
    times = {line.split()[1] + " " + line.split()[2]: int(line.split()[0]) for line in trace
             if len(line.split()) >= 3}
    check(times.get("scene.enter ques1", -1) - times.get("scene.request ques1", 0) >= 200,
          "ques1 entered before its fade ended")
    check(not exceptions(page), "page errors: " + repr(exceptions(page)))
    start = tap_point(trace, "start")
    page.close()
    return start


def scripted_whole_game(chromium, base, work, size):
    """A whole game on the virtual clock: fifty results, the final panels, and the frames the
    script saved in the page's scratch folder. Returns where Start and the first answer were
    tapped, in content units."""
    page = open_page(chromium, size, touch=True)
    ended = lambda p: any(l.startswith("page: script ended") for l in console_lines(p, "info"))
    load(page, base + "index.html?script=whole_game.script", ended)
    status = console_lines(page, "info")[-1]
    trace = trace_of(page)
    check(status == "page: script ended with status 0", status + "; " + repr(trace[-5:]))
    got = events(trace)
    check(got.count("scene.enter next") == 50, f"{got.count('scene.enter next')} result screens")
    check("scene.enter ques50" in got, "the fiftieth question never came")
    check(any(e.startswith('text - "Thank you for playing.') for e in got), "no final panel")
    for name in ("question", "result", "final-panel"):
        data = page.call("Runtime.evaluate", returnByValue=True, expression=(
            f"(() => {{ const b = FS.readFile('/scratch/{name}.png'); let s = '';"
            " for (let i = 0; i < b.length; i++) s += String.fromCharCode(b[i]);"
            " return btoa(s); })()"))["result"]["value"]
        png = base64.b64decode(data)
        check(png.startswith(b"\x89PNG"), f"the script's {name} screenshot is not a PNG")
        with open(os.path.join(work, f"script-{name}-{size[0]}x{size[1]}.png"), "wb") as f:
            f.write(png)
    points = {name: tap_point(trace, name) for name in ("start", "answer1")}
    page.close()
    return points


def touches_and_counters(chromium, base, work, taps):
    """First launch, a real touch on Start after Escape, and a reload keeping the counters."""
    page = open_page(chromium, PHONE, touch=True)
    counters = lambda p: len(console_lines(p, "log")) >= 3
    load(page, base + "index.html?trace", counters)
    page.pump(0.5)
    first = console_lines(page, "log")
    check(first == FIRST_LAUNCH, "first launch printed " + repr(first))

    # The saves must reach IndexedDB by themselves, before any reload.
    listing = """new Promise((done, fail) => {
      const open = indexedDB.open('/box');
      open.onerror = () => fail(String(open.error));
      open.onsuccess = () => {
        const db = open.result;
        if (!db.objectStoreNames.contains('FILE_DATA')) return done('[]');
        const keys = db.transaction('FILE_DATA').objectStore('FILE_DATA').getAllKeys();
        keys.onsuccess = () => done(JSON.stringify(keys.result.sort()));
      };
    })"""
    deadline = time.monotonic() + 10
    stored = []
    while time.monotonic() < deadline:
        stored = json.loads(page.call("Runtime.evaluate", expression=listing,
                                      awaitPromise=True)["result"]["value"])
        if all(f"/box/{b}.json" in stored for b in ("skips", "removes", "hints")):
            break
        page.pump(0.2)
    check(all(f"/box/{b}.json" in stored for b in ("skips", "removes", "hints")),
          "boxes in IndexedDB: " + repr(stored))

    title = wait_for_stable_frame(page, os.path.join(work, "title-412x915.png"))
    check(spread(title, 0, len(title[0])) > 60, "the title screenshot is flat")

    # Escape and the back key must not end the game in a page.
    page.call("Runtime.evaluate", expression="document.getElementById('canvas').focus()")
    for key, code in (("Escape", 27), ("BrowserBack", 166)):
        for kind in ("keyDown", "keyUp"):
            page.call("Input.dispatchKeyEvent", type=kind, key=key, code=key,
                      windowsVirtualKeyCode=code)
    page.pump(0.3)

    touch(page, *content_to_page(page, *taps["start"]))
    page.pump(1.5)
    # Browsers hold sound back until a gesture: the first touch must have started it. The
    # device is suspended again once the click has played, so its clock shows it ran.
    sound = page.call("Runtime.evaluate", returnByValue=True, expression=(
        "Module.SDL2 && Module.SDL2.audioContext ? Module.SDL2.audioContext.currentTime : -1"))
    check(sound["result"]["value"] > 0,
          "the sound never ran after the first touch: clock " + str(sound["result"]["value"]))
    after = wait_for_stable_frame(page, os.path.join(work, "touched-412x915.png"))
    check(difference(title, after) > 0.2,
          f"a touch on Start left the screen as it was ({difference(title, after):.2f} changed)")
    check_one_tap(page, "start", "touch")

    # An answer on the first question: the result screen follows.
    page.wait_for(lambda _: "scene.enter ques1" in events(trace_of(page)), 10, "ques1")
    question = wait_for_stable_frame(page, os.path.join(work, "question-412x915.png"))
    touch(page, *content_to_page(page, *taps["answer1"]))
    page.wait_for(lambda _: "scene.enter next" in events(trace_of(page)), 10, "the result screen")
    page.pump(1.5)
    result = wait_for_stable_frame(page, os.path.join(work, "result-412x915.png"))
    check(difference(question, result) > 0.05, "the result screen looks like the question")

    page.events.clear()
    page.call("Page.reload")
    page.wait_for(lambda _: counters(page), START_TIMEOUT, "the counters after a reload")
    page.pump(0.5)
    again = console_lines(page, "log")
    check(again == [DEFAULT] * 3, "after a reload the game printed " + repr(again))
    check(not exceptions(page), "page errors: " + repr(exceptions(page)))
    page.close()


# Counts what the page asks of WebGL that is slow the first time or for a whole image: shader
# programs linked, and textures filled from a decoded bitmap.
GL_COUNTS = """(() => {
  window.__gl = {links: 0, bitmaps: 0};
  for (const kind of [WebGLRenderingContext, window.WebGL2RenderingContext]) {
    if (!kind) continue;
    const link = kind.prototype.linkProgram;
    kind.prototype.linkProgram = function () { window.__gl.links++; return link.apply(this, arguments); };
    for (const name of ['texImage2D', 'texSubImage2D']) {
      const upload = kind.prototype[name];
      kind.prototype[name] = function () {
        if ([...arguments].some(a => a instanceof ImageBitmap)) window.__gl.bitmaps++;
        return upload.apply(this, arguments);
      };
    }
  }
})()"""


def start_up(trace_events):
    """What a start-up does up to the first touch, less the saves and the counters it prints
    (which depend on what is stored already) and what only a scripted run writes."""
    until = next((i for i, e in enumerate(trace_events) if e.startswith("touch ")),
                 len(trace_events))
    return [e for e in trace_events[:until] if not e.startswith(("box.save", "console", "overlay"))]


def work_ahead_of_question_one(chromium, base, taps):
    """The start-up, run in several tasks, does what the scripted run does in its order; while
    the title shows, the page makes what question 1 needs (its shader programs and its images'
    textures): going there links no program and uploads no image."""
    page = open_page(chromium, PHONE, touch=True)
    ended = lambda p: any(l.startswith("page: script ended") for l in console_lines(p, "info"))
    load(page, base + "index.html?script=title_start.script", ended)
    scripted = start_up(events(trace_of(page)))
    page.call("Page.addScriptToEvaluateOnNewDocument", source=GL_COUNTS)
    load(page, base + "index.html?trace", lambda p: len(console_lines(p, "log")) >= 3)
    ahead = "performance.getEntriesByName('work-ahead').length"
    evaluate = lambda expression: page.call("Runtime.evaluate", returnByValue=True,
                                            expression=expression)["result"]["value"]
    wait_until = time.monotonic() + 20
    while time.monotonic() < wait_until and not evaluate(ahead):
        page.pump(0.2)
    wait_for_stable_frame(page, os.devnull)
    before = evaluate("JSON.stringify(window.__gl)")
    # Run in several tasks, the start-up still does what the scripted run does, in its order.
    played = start_up(events(trace_of(page)))
    check(played == scripted, f"the start-up went {played}, the scripted run's {scripted}")
    touch(page, *content_to_page(page, *taps["start"]))
    page.wait_for(lambda _: "scene.enter ques1" in events(trace_of(page)), 10, "ques1")
    wait_for_stable_frame(page, os.devnull)
    after = evaluate("JSON.stringify(window.__gl)")
    check(evaluate(ahead) == 1, "the work ahead never finished")
    check(before == after, f"Start -> question 1 made GL work: before {before}, after {after}")
    check(not exceptions(page), "page errors: " + repr(exceptions(page)))
    page.close()



def missing_script(chromium, base, work):
    """A link to a script the build does not hold: a message, and nothing fetched for a game
    that cannot run (no code, no asset, no offline worker)."""
    page = open_page(chromium, PHONE, touch=True)
    page.call("Emulation.setDeviceMetricsOverride", width=PHONE[0], height=PHONE[1],
              deviceScaleFactor=2.625, mobile=True)
    page.call("Network.enable")
    load(page, base + "index.html?script=no_such.script", lambda p: "no_such" in status_text(p))
    page.pump(1.5)  # anything the page would still start
    message = status_text(page)
    check(message == 'There is no test script named "no_such.script".',
          "a missing script showed " + repr(message))
    asked = [e["params"]["request"]["url"][len(base):] for e in page.events
             if e["method"] == "Network.requestWillBeSent"]
    allowed = ("index.html?", "page.", "app.css", "launch.js", "app.js", "manifest.webmanifest",
               "favicon.ico", "icon-192.png")
    check(all(url.startswith(allowed) for url in asked), "a missing script fetched " + repr(asked))
    shot(page, os.path.join(work, "missing-script-412x915.png"))
    page.close()


def status_text(page):
    return page.call("Runtime.evaluate", returnByValue=True, expression=(
        "(document.getElementById('status') || {}).textContent || ''"))["result"].get("value", "")


def mouse_and_store_link(chromium, base, source, work, start):
    """A mouse click is a touch too; the review button opens the store in a new tab."""
    review = review_button(chromium, base)
    page = open_page(chromium, PHONE, touch=False)
    load(page, base + "index.html?trace", lambda p: len(console_lines(p, "log")) >= 3)
    title = wait_for_stable_frame(page, os.devnull)
    opens_store(chromium, page, source, lambda: click(page, *content_to_page(page, *review)))

    click(page, *content_to_page(page, *start))
    page.pump(1.5)
    after = wait_for_stable_frame(page, os.path.join(work, "clicked-412x915.png"))
    check(difference(title, after) > 0.2,
          f"a click on Start left the screen as it was ({difference(title, after):.2f} changed)")
    check_one_tap(page, "start", "click")
    page.close()


def touch_and_store_link(chromium, base, source):
    """A touch held on the review button: the game opens the link on the press, which lets no
    page open a tab; the tab opens as the finger lifts."""
    review = review_button(chromium, base)
    page = open_page(chromium, PHONE, touch=True)
    load(page, base + "index.html?trace", lambda p: len(console_lines(p, "log")) >= 3)
    wait_for_stable_frame(page, os.devnull)
    x, y = content_to_page(page, *review)

    def hold_and_lift():
        page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
        page.wait_for(lambda _: any(e.startswith("url.open ") for e in events(trace_of(page))),
                      10, "the game to open the link on the press")
        page.pump(0.2)
        page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    opens_store(chromium, page, source, hold_and_lift)
    page.close()


def a_cancelled_touch(chromium, base, start):
    """A touch the browser cancels (the system took it) is no tap: Start pressed, then the
    touch cancelled, starts nothing; a tap after it does."""
    page = open_page(chromium, PHONE, touch=True)
    load(page, base + "index.html?trace", lambda p: len(console_lines(p, "log")) >= 3)
    wait_for_stable_frame(page, os.devnull)
    x, y = content_to_page(page, *start)
    page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
    page.pump(0.2)
    page.call("Input.dispatchTouchEvent", type="touchCancel", touchPoints=[])
    page.pump(1.0)
    got = events(trace_of(page))
    phases = [e.split()[1] for e in got if e.startswith("touch ") and e.endswith("-> start")]
    check(phases == ["began", "cancelled"], f"a cancelled touch on Start reached it as {phases}")
    check("scene.request ques1 fade 200" not in got, "a cancelled touch on Start started a game")
    touch(page, x, y)
    page.wait_for(lambda _: "scene.request ques1 fade 200" in events(trace_of(page)), 10,
                  "a tap after the cancelled touch to start the game")
    page.close()


def opens_store(chromium, page, source, act):
    """`act` opens the store's page for this game in a new tab of `page`, which is then closed
    and `page` brought to the front again."""
    settings = json.load(open(os.path.join(source, "assets", "settings.json")))
    link = f"https://{settings['androidStoreHost']}/store/apps/details?id={settings['googleAppID']}"
    chromium.browser.call("Target.setDiscoverTargets", discover=True)
    chromium.browser.pump(0.5)
    chromium.browser.events.clear()
    act()
    opened = lambda events: [e for e in events if e["method"] == "Target.targetCreated"
                             and e["params"]["targetInfo"]["type"] == "page"
                             and e["params"]["targetInfo"].get("openerId") == page.target_id]
    chromium.browser.wait_for(lambda ev: opened(ev), 10, "a new tab for the store link")
    tab = opened(chromium.browser.events)[0]["params"]["targetInfo"]
    chromium.browser.pump(0.5)
    urls = [e["params"]["targetInfo"]["url"] for e in chromium.browser.events
            if e["method"] in ("Target.targetCreated", "Target.targetInfoChanged")
            and e["params"]["targetInfo"]["targetId"] == tab["targetId"]]
    check(link in urls, f"the new tab went to {urls}, expected {link}")
    # Back from the store: the game's tab in front again.
    chromium.browser.call("Target.closeTarget", targetId=tab["targetId"])
    chromium.browser.call("Target.activateTarget", targetId=page.target_id)
    page.pump(0.5)


def check_one_tap(page, name, how):
    """One press and one release reached `name`, never a second copy of either (a touch must
    not also arrive as the mouse), and Start asked for the first question."""
    got = events(trace_of(page))
    phases = [e.split()[1] for e in got if e.startswith("touch ") and e.endswith("-> " + name)]
    check(phases == ["began", "ended"], f"a {how} on {name} reached it as {phases}")
    check("scene.request ques1 fade 200" in got, f"a {how} on {name} did not ask for ques1")


def click(page, x, y):
    """A mouse click as a hand makes it: the pointer gets there first (SDL takes a button's
    position from the last motion)."""
    page.call("Input.dispatchMouseEvent", type="mouseMoved", x=x, y=y)
    for kind in ("mousePressed", "mouseReleased"):
        page.call("Input.dispatchMouseEvent", type=kind, x=x, y=y, button="left", clickCount=1)


def review_button(chromium, base):
    page = open_page(chromium, PHONE, touch=True)
    ended = lambda p: any(l.startswith("page: script ended") for l in console_lines(p, "info"))
    load(page, base + "index.html?script=title_review.script", ended)
    point = tap_point(trace_of(page), "reviewButton")
    page.close()
    return point


def desktop_window(chromium, base, work, taps):
    """A landscape window: the portrait game centred, black bars either side."""
    page = open_page(chromium, DESKTOP, touch=False)
    load(page, base + "index.html?trace", lambda p: len(console_lines(p, "log")) >= 3)
    grid = wait_for_stable_frame(page, os.path.join(work, "title-1280x800.png"))
    columns = len(grid[0])
    game = round(columns * (800 * 3 / 4) / DESKTOP[0])  # a 3:4 canvas, 600 of 1280 pixels
    bar = (columns - game) // 2
    check(spread(grid, 0, bar - 1) == 0 and spread(grid, columns - bar + 1, columns) == 0,
          "the bars beside the game are not plain")
    check(max(max(row[: bar - 1]) for row in grid) < 8, "the bars beside the game are not black")
    check(spread(grid, bar + 2, columns - bar - 2) > 60, "nothing drawn in the game's area")

    # Into the game with the mouse: a question, then a result, letterboxed alike.
    click(page, *content_to_page(page, *taps["start"]))
    page.wait_for(lambda _: "scene.enter ques1" in events(trace_of(page)), 10, "ques1")
    question = wait_for_stable_frame(page, os.path.join(work, "question-1280x800.png"))
    click(page, *content_to_page(page, *taps["answer1"]))
    page.wait_for(lambda _: "scene.enter next" in events(trace_of(page)), 10, "the result screen")
    page.pump(1.5)
    result = wait_for_stable_frame(page, os.path.join(work, "result-1280x800.png"))
    check(difference(question, result) > 0.05, "the result screen looks like the question")
    for grid in (question, result):
        check(max(max(row[: bar - 1]) for row in grid) < 8, "the bars are not black in the game")
    page.close()


def step(name):
    print(f"{time.monotonic() - T0:6.1f} s  {name}", file=sys.stderr)


T0 = time.monotonic()


def served_and_driven(build, run):
    """Serves `build`'s site folder through nginx as for deployment, starts Chromium and calls
    run(chromium, base); 0 when it passes, 1 (after one FAIL line) when it does not."""
    server = WebServer(os.path.join(build, "site"))
    chromium = Chromium()
    try:
        run(chromium, server.base)
    except (Failure, TimeoutError) as error:
        print("FAIL:", error, file=sys.stderr)
        return 1
    finally:
        chromium.close()
        server.stop()
    return 0


def main():
    build, source, work = sys.argv[1:4]
    work = os.environ.get("TAVIN_SCREENSHOT_DIR", work)
    os.makedirs(work, exist_ok=True)

    def run(chromium, base):
        step("a link to a missing script")  # first: no offline worker yet on this origin
        missing_script(chromium, base, work)
        step("scripted run of the title")
        start = scripted_title(chromium, base)
        step("scripted whole games")
        phone = scripted_whole_game(chromium, base, work, PHONE)
        desktop = scripted_whole_game(chromium, base, work, DESKTOP)
        step("first launch, touches, reload")
        touches_and_counters(chromium, base, work, phone)
        step("the display rule")
        display_rule(chromium, base, source)
        step("the work ahead of question 1")
        work_ahead_of_question_one(chromium, base, phone)
        step("mouse, store link")
        mouse_and_store_link(chromium, base, source, work, start)
        step("touch, store link")
        touch_and_store_link(chromium, base, source)
        step("a touch the browser cancels")
        a_cancelled_touch(chromium, base, start)
        step("desktop window")
        desktop_window(chromium, base, work, desktop)

    status = served_and_driven(build, run)
    if status == 0:
        print("ok; screenshots in", work)
    return status


if __name__ == "__main__":
    sys.exit(main())
