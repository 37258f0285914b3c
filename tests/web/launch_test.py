"""The launch screen in headless Chromium at a phone's size (412 x 915, DPR 2.625, touch): with
the code held back, the page alone paints the title (the page's largest paint, at least half
the screen); the game's first frame then matches it, and no frame between them is black; taps on Start
and the review button made before the code came are made on the game's own once its title is
built, after every start-up step, each once, and none left waiting once the title has gone. The faces come only after the first frame, and a touch meanwhile waits
for them: no text is measured or drawn in a face not loaded.

Usage: launch_test.py BUILD_WEB_DIR WORK_DIR"""

import base64
import json
import os
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from app_test import evaluate, press_named  # noqa: E402
from browser_test import Failure, check, console_lines, difference, events, exceptions, shot  # noqa: E402
from devtools import Chromium  # noqa: E402
from web_server import WebServer  # noqa: E402

PHONE = {"width": 412, "height": 915, "deviceScaleFactor": 2.625, "mobile": True}
TIMEOUT = 60


def until(page, expression, what, timeout=TIMEOUT):
    deadline = time.monotonic() + timeout
    while not evaluate(page, expression):
        if time.monotonic() > deadline:
            raise Failure("timed out waiting for " + what)
        page.pump(0.05)


def paused_requests(page, ending=""):
    return [e["params"]["requestId"] for e in page.events if e["method"] == "Fetch.requestPaused"
            and e["params"]["request"]["url"].split("?")[0].endswith(ending)]


def phone_page(chromium, held):
    """A new page on the phone, every fetch from the network, those matching `held` paused."""
    page = chromium.new_page()
    for domain in ("Runtime", "Page", "Network"):
        page.call(domain + ".enable")
    page.call("Network.setCacheDisabled", cacheDisabled=True)
    page.call("Network.setBypassServiceWorker", bypass=True)
    page.call("Emulation.setDeviceMetricsOverride", **PHONE)
    page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
    page.call("Fetch.enable", patterns=[{"urlPattern": p, "requestStage": "Request"} for p in held])
    return page


def held_launch(chromium, url, held=("*.wasm",), probe=None):
    """The page at `url` with its code (and whatever else `held` names) held back, once the
    launch screen is painted; `probe` runs before the page's own scripts."""
    page = phone_page(chromium, held)
    if probe:
        page.call("Page.addScriptToEvaluateOnNewDocument", source=probe)
    page.call("Page.navigate", url=url)
    page.wait_for(lambda _: paused_requests(page), TIMEOUT, "the code's fetch")
    until(page, "[...document.querySelectorAll('#launch img')].every(i => i.complete &&"
                " i.naturalWidth > 0)", "the launch screen's pictures")
    page.pump(0.5)
    check(not evaluate(page, "performance.getEntriesByName('first-frame').length"),
          "the game started with its code held back")
    return page


def release_code(page, ending="", done=True):
    for request in paused_requests(page, ending):
        page.call("Fetch.continueRequest", requestId=request)
    if done:
        page.call("Fetch.disable")


def largest_paint(page):
    return json.loads(evaluate(page, """new Promise(done => new PerformanceObserver(list => {
      const e = list.getEntries().pop();
      done(JSON.stringify({launch: !!(e.element && e.element.closest('#launch')),
                           tag: e.element ? e.element.tagName : null, size: e.size,
                           at: e.startTime}));
    }).observe({type: 'largest-contentful-paint', buffered: true}))"""))


def dark_share(page, png):
    """The share of a PNG's pixels darker than a grey level of 16."""
    return evaluate(page, """(async () => {
      // From the bytes, not a data: address, which the page's policy does not load.
      const bytes = Uint8Array.from(atob(%s), (ch) => ch.charCodeAt(0));
      const img = await createImageBitmap(new Blob([bytes], {type: 'image/png'}));
      const c = document.createElement('canvas'); c.width = img.width; c.height = img.height;
      const g = c.getContext('2d'); g.drawImage(img, 0, 0);
      const d = g.getImageData(0, 0, c.width, c.height).data;
      let dark = 0;
      for (let k = 0; k < d.length; k += 4) if (d[k] + d[k + 1] + d[k + 2] < 48) dark++;
      return dark / (d.length / 4);
    })()""" % json.dumps(png))


def launch_then_first_frame(chromium, base, work):
    page = held_launch(chromium, base + "index.html")
    paint = largest_paint(page)
    check(paint["launch"] and paint["tag"] == "IMG",
          f"the page's largest paint is not the launch screen's: {paint}")
    check(paint["size"] >= 0.5 * PHONE["width"] * PHONE["height"],
          f"the largest paint covers less than half the screen: {paint}")
    before = shot(page, os.path.join(work, "launch-screen.png"))
    # Every frame the page shows from here to the game's title.
    page.call("Page.startScreencast", format="png", everyNthFrame=1)
    release_code(page)
    frames = []
    seen = 0
    shown_at = None
    deadline = time.monotonic() + TIMEOUT
    while shown_at is None or time.monotonic() < shown_at + 1.0:
        if time.monotonic() > deadline:
            raise Failure("no first frame")
        page.pump(0.05)
        for event in page.events[seen:]:
            if event["method"] == "Page.screencastFrame":
                frames.append(event["params"]["data"])
                page.call("Page.screencastFrameAck", sessionId=event["params"]["sessionId"])
        seen = len(page.events)
        if shown_at is None and evaluate(
                page, "performance.getEntriesByName('first-frame').length"):
            shown_at = time.monotonic()
    page.call("Page.stopScreencast")
    check(evaluate(page, "document.getElementById('launch').hidden"),
          "the launch screen stayed after the game's first frame")
    check(frames, "no frame between the launch screen and the title")
    with open(os.path.join(work, "launch-screen.png"), "rb") as f:
        own = dark_share(page, base64.b64encode(f.read()).decode())
    darkest = max(dark_share(page, f) for f in frames)
    check(darkest < own + 0.1, f"a frame between the launch screen and the title is "
                               f"{100 * darkest:.0f} % black, the launch screen {100 * own:.0f} %")
    after = shot(page, os.path.join(work, "launch-first-frame.png"))
    changed = difference(before, after)
    check(changed <= 0.03, f"the game's first frame differs from the launch screen in "
                           f"{100 * changed:.1f} % of the screen")
    # The code's own fetches begin once the launch screen's paint is reported: begun before
    # it, they count towards the page's largest paint wherever the link is slow.
    code = json.loads(evaluate(page, "JSON.stringify(performance.getEntriesByType('resource')"
                                     ".filter(e => /tavin-trivia[.][0-9a-f]+[.](wasm|js)$/"
                                     ".test(e.name)).map(e => [e.name, e.startTime]))"))
    check(len(code) == 2, f"the code's two files not both fetched: {code}")
    early = [name for name, at in code if at < paint["at"]]
    check(not early, f"fetched before the launch screen's paint ({paint['at']:.0f} ms): {early}")
    check(not exceptions(page), "page errors: " + repr(exceptions(page)))
    page.close()
    return changed, darkest, len(frames)


def tap_on_launch(page, name):
    box = json.loads(evaluate(page, "JSON.stringify(document.querySelector("
                                    f"'#launch img[data-tap=\"{name}\"]').getBoundingClientRect())"))
    x, y = box["left"] + box["width"] / 2, box["top"] + box["height"] / 2
    page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
    page.pump(0.05)
    page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    page.pump(0.1)


def early_taps(chromium, base):
    """Taps on the launch screen, made before the code came: each target's first is made on
    the game's title once start-up has built it; one whose target the title has left for the
    first question is let go, never left waiting for the title to come back."""
    cases = [
        # taps, the trace event the game reaches, one press and release on each of these
        (["Start"], "scene.request ques1 fade 200", ["start"]),
        (["Start", "Start", "Rate this game"], "scene.request ques1 fade 200", ["start"]),
        (["Rate this game", "Start"], "scene.request ques1 fade 200", ["reviewButton", "start"]),
    ]
    for taps, reached, tapped in cases:
        page = held_launch(chromium, base + "index.html?trace")
        for name in taps:
            tap_on_launch(page, name)
        release_code(page)

        def trace():
            return events([l for l in console_lines(page, "warning") if l[:1].isdigit()])
        if "reviewButton" in tapped:
            # The store's tab comes to the front, the game's page hidden until it is back.
            page.wait_for(lambda _: any(e.startswith("url.open https://") for e in trace()),
                          TIMEOUT, "the kept tap on the review button to open the store")
            page.pump(0.5)
            chromium.browser.call("Target.activateTarget", targetId=page.target_id)
        page.wait_for(lambda _: reached in trace(), TIMEOUT, f"the kept taps {taps} to act")
        page.pump(0.5)  # the first question entered: the screen the taps could still find
        got = trace()
        for target in ("start", "reviewButton"):
            began = [i for i, e in enumerate(got)
                     if e.startswith("touch began") and e.endswith("-> " + target)]
            ended = [i for i, e in enumerate(got)
                     if e.startswith("touch ended") and e.endswith("-> " + target)]
            want = 1 if target in tapped else 0
            check(len(began) == want and len(ended) == want,
                  f"{taps}: not {want} press and release on {target}: {got}")
        began = next(i for i, e in enumerate(got)
                     if e.startswith("touch began") and e.endswith("-> " + tapped[0]))
        order = ["sound.load cheers.mp3", "scene.request start", "scene.enter start"]
        at = [got.index(e) if e in got else -1 for e in order]
        check(-1 not in at and at == sorted(at) and at[-1] < began,
              f"the kept tap came before start-up had built the title: {got}")
        check("sound.play click.mp3 channel=any loops=0 limit=none" in got[began:],
              "the kept press did not play the click")
        left = evaluate(page, "LaunchScreen.kept()")
        check(left == [], f"{taps}: taps still waiting once the title has gone: {left}")
        check(not exceptions(page), "page errors: " + repr(exceptions(page)))
        page.close()


def slid_off_start(chromium, base):
    """A finger put on the launch screen's Start and slid off it before lifting is no tap."""
    page = held_launch(chromium, base + "index.html?trace")
    box = json.loads(evaluate(page, "JSON.stringify(document.querySelector("
                                    "'#launch img[data-tap=\"Start\"]').getBoundingClientRect())"))
    x, y = box["left"] + box["width"] / 2, box["top"] + box["height"] / 2
    page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
    page.pump(0.05)
    page.call("Input.dispatchTouchEvent", type="touchMove", touchPoints=[{"x": x, "y": y - 300}])
    page.pump(0.05)
    page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])
    page.pump(0.1)
    left = evaluate(page, "LaunchScreen.kept()")
    check(left == [], f"a finger slid off Start was kept as a tap: {left}")
    page.close()


def bar_counts_the_script(chromium, base):
    """The loading bar counts the game's script among the bytes to come: with all else in and
    the script held back, it is not full."""
    page = held_launch(chromium, base + "index.html", held=("*/tavin-trivia.*.js",))
    until(page, "performance.getEntriesByType('resource').some(e => /[.]wasm$/.test(e.name) &&"
                " e.responseEnd > 0)", "the wasm to arrive")
    page.pump(0.5)
    fill = evaluate(page, "document.getElementById('fill').style.width")
    check(fill and float(fill.rstrip("%")) < 100,
          f"the bar read {fill!r} with the game's script still to come")
    release_code(page)
    until(page, "performance.getEntriesByName('first-frame').length", "the first frame")
    check(not exceptions(page), "page errors: " + repr(exceptions(page)))
    page.close()


# Records, for every text the page measures or draws, whether its face was loaded by then.
FACE_PROBE = """(() => {
  const seen = window.__faces = {loaded: 0, unloaded: []};
  for (const Context of [CanvasRenderingContext2D, OffscreenCanvasRenderingContext2D]) {
    for (const name of ['measureText', 'fillText', 'strokeText']) {
      const original = Context.prototype[name];
      Context.prototype[name] = function () {
        const family = (this.font.match(/"([^"]+)"/) || [])[1];
        const face = [...document.fonts].find((f) => f.family.replace(/"/g, '') === family);
        if (face && face.status === 'loaded') seen.loaded++;
        else seen.unloaded.push(name + ' ' + this.font);
        return original.apply(this, arguments);
      };
    }
  }
})()"""


def touch_start(page):
    box = json.loads(evaluate(page, "JSON.stringify(Module.canvas.getBoundingClientRect())"))
    rule = json.loads(evaluate(page, "JSON.stringify(DisplayRule.display("
                                     "DisplayRule.canvasPixels(Module.canvas).width,"
                                     "DisplayRule.canvasPixels(Module.canvas).height))"))
    # Start's centre, 250 units above the content's bottom (start_scene.cpp).
    scale = box["height"] / rule["height"]
    x = box["left"] + box["width"] / 2
    y = box["top"] + (box["height"] + rule["height"] * scale) / 2 - 250 * scale
    page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
    page.pump(0.05)
    page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


def press_start_in_mirror(page):
    for domain in ("DOM", "Accessibility"):
        page.call(domain + ".enable")
    press_named(page, "Start")


def faces_after_first_frame(chromium, base, tap):
    """The faces are fetched only once the title shows, which writes no text; a tap on Start
    meanwhile (`tap`: a touch, or a press in the page's mirror of the screen) waits for them,
    and no text is measured or drawn in a face not loaded."""
    page = held_launch(chromium, base + "index.html?trace", held=("*.wasm", "*.woff2"),
                       probe=FACE_PROBE)
    release_code(page, ".wasm", done=False)
    until(page, "performance.getEntriesByName('first-frame').length", "the first frame")
    page.wait_for(lambda _: paused_requests(page, ".woff2"), TIMEOUT, "the faces' fetches")
    tap(page)
    page.pump(1.0)

    def trace():
        return events([l for l in console_lines(page, "warning") if l[:1].isdigit()])
    check(not any(e.startswith("touch ") for e in trace()),
          f"the tap reached the game before its faces: {trace()}")
    release_code(page, ".woff2")
    page.wait_for(lambda _: "scene.enter ques1" in trace(), TIMEOUT,
                  "the waiting tap to start the game")
    got = trace()
    taps = [e for e in got if e.startswith("touch ") and e.endswith("-> start")]
    check([t.split()[1] for t in taps] == ["began", "ended"],
          f"the waiting tap came as {taps}")
    page.pump(0.5)
    faces = json.loads(evaluate(page, "JSON.stringify(window.__faces)"))
    check(faces["loaded"] > 0 and not faces["unloaded"],
          f"text measured or drawn without its face: {faces['unloaded'][:5]}")
    fetched = json.loads(evaluate(page, """JSON.stringify(performance.getEntriesByType('resource')
        .filter((e) => /\.woff2$/.test(e.name)).map((e) => e.startTime))"""))
    first = evaluate(page, "performance.getEntriesByName('first-frame')[0].startTime")
    check(fetched and min(fetched) >= first,
          f"faces fetched at {fetched} ms, before the first frame at {first} ms")
    check(not exceptions(page), "page errors: " + repr(exceptions(page)))
    page.close()


def a_picture_lost_once(chromium, base):
    """The launch screen's fetch of its backdrop fails (the link gone a moment): the title's
    first frame is drawn and the backdrop is fetched again for it, not left out for the visit."""
    page = phone_page(chromium, ["*startPage@*"])
    page.call("Page.navigate", url=base + "index.html")
    handled, asked = set(), []

    def answer():
        for event in page.events:
            if event["method"] != "Fetch.requestPaused" or event["params"]["requestId"] in handled:
                continue
            request = event["params"]["requestId"]
            handled.add(request)
            asked.append(event["params"]["request"]["url"])
            if len(asked) == 1:
                page.call("Fetch.failRequest", requestId=request, errorReason="ConnectionReset")
            else:
                page.call("Fetch.continueRequest", requestId=request)
    deadline = time.monotonic() + TIMEOUT
    # What the game's frame asks for (a request of a file lost for good answers 2 again).
    state = "typeof AssetLoader === 'object' ? AssetLoader.request('startPage.png') : 0"
    framed = "performance.getEntriesByName('first-frame').length"
    while evaluate(page, state) != 1 or not evaluate(page, framed):
        if time.monotonic() > deadline:
            raise Failure(f"the backdrop lost once: state {evaluate(page, state)}, first frame"
                          f" {evaluate(page, framed)}, asked for {asked}")
        answer()
        page.pump(0.05)
    check(len(asked) >= 2, f"the backdrop was asked for {asked}")
    check(not exceptions(page), "page errors: " + repr(exceptions(page)))
    page.close()


def main():
    build, work = sys.argv[1:3]
    os.makedirs(work, exist_ok=True)
    server = WebServer(build)
    chromium = Chromium()
    try:
        changed, darkest, frames = launch_then_first_frame(chromium, server.base, work)
        early_taps(chromium, server.base)
        slid_off_start(chromium, server.base)
        bar_counts_the_script(chromium, server.base)
        faces_after_first_frame(chromium, server.base, touch_start)
        faces_after_first_frame(chromium, server.base, press_start_in_mirror)
        a_picture_lost_once(chromium, server.base)
    except (Failure, TimeoutError) as failure:
        print("FAIL:", failure)
        sys.exit(1)
    finally:
        chromium.close()
        server.stop()
    print(f"ok: first frame differs from the launch screen in {100 * changed:.1f} % of the "
          f"screen; {frames} frames between, the darkest {100 * darkest:.0f} % black")


if __name__ == "__main__":
    main()
