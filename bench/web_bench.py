"""The figures of the browser game beside the floor's, from one run (bench/web runs this).

Usage: web_bench.py BUILD_WEB_DIR FLOOR_DIR LIGHTHOUSE_OR_EMPTY [--runs N] [--no-lighthouse]
                    [--only-ratios]"""

import functools
import http.server
import json
import os
import re
import shutil
import statistics
import subprocess
import sys
import threading
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "tests", "web"))
from devtools import Chromium, Connection  # noqa: E402

PHONE = {"width": 412, "height": 915, "deviceScaleFactor": 2.625, "mobile": True}
SLOW = {"offline": False, "latency": 150, "downloadThroughput": 1.6e6 / 8,
        "uploadThroughput": 750e3 / 8}
SLOW_CPU = 4
MB = 1e6
KB = 1e3


class Handler(http.server.SimpleHTTPRequestHandler):
    """Two folders, /game/ and /floor/; a file's brotli copy (NAME.br) is sent when the
    browser takes brotli; the caching headers of web/nginx/ (a name with its content's hash
    kept, any other asked again). Counts the body bytes it sends, the offline worker's own
    fetches included: what a player's link carries."""
    roots = {}
    sent = 0
    lock = threading.Lock()
    extensions_map = {**http.server.SimpleHTTPRequestHandler.extensions_map,
                      ".wasm": "application/wasm", ".webp": "image/webp", ".js": "text/javascript",
                      ".otf": "font/otf", ".ttf": "font/ttf", ".mp3": "audio/mpeg"}
    encodings = set()

    def translate_path(self, path):
        path = path.split("?", 1)[0]
        for prefix, root in self.roots.items():
            if path.startswith(prefix):
                rest = path[len(prefix):] or "index.html"
                return os.path.join(root, rest)
        return "/nonexistent"

    def do_GET(self):
        path = self.translate_path(self.path)
        accept = self.headers.get("Accept-Encoding", "")
        Handler.encodings.add(accept)
        packed = path + ".br"
        use_br = "br" in accept and os.path.isfile(packed)
        if not os.path.isfile(path):
            self.send_error(404)
            return
        data = open(packed if use_br else path, "rb").read()
        self.send_response(200)
        self.send_header("Content-Type", self.guess_type(path))
        if use_br:
            self.send_header("Content-Encoding", "br")
        self.send_header("Content-Length", str(len(data)))
        hashed = re.search(r"\.[0-9a-f]{8,}\.[A-Za-z0-9]+$", path)
        self.send_header("Cache-Control", "public, max-age=31536000, immutable" if hashed
                         else "no-cache")
        self.end_headers()
        try:
            self.wfile.write(data)
        except (BrokenPipeError, ConnectionResetError):
            return  # a page closed while it fetched: not carried, not counted
        with Handler.lock:
            Handler.sent += len(data)

    def log_message(self, *args):
        pass


def serve(game, floor):
    Handler.roots = {"/game/": game, "/floor/": floor}
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    threading.Thread(target=server.serve_forever, daemon=True).start()
    return server


def evaluate(page, expression, timeout=30):
    reply = page.call("Runtime.evaluate", expression=expression, returnByValue=True,
                      awaitPromise=True, timeout=timeout)
    return reply["result"].get("value")


# Counts animation-frame requests and times their callbacks (the game's own work in a frame),
# and keeps long tasks (the callback and the browser's painting), from the first script on.
COUNTERS = """
window.__frames = 0;
window.__callbacks = [];
(function () {
  var ask = window.requestAnimationFrame.bind(window);
  window.requestAnimationFrame = function (f) {
    window.__frames++;
    return ask(function (t) {
      var start = performance.now();
      f(t);
      var took = performance.now() - start;
      if (took > 20) window.__callbacks.push([start, took]);
    });
  };
  window.__long = [];
  try {
    new PerformanceObserver(function (list) {
      list.getEntries().forEach(function (e) { window.__long.push([e.startTime, e.duration]); });
    }).observe({type: 'longtask', buffered: true});
  } catch (e) {}
})();
"""


def open_page(chromium, slow=False):
    """A page in a browser context of its own: every run is a first visit, with an empty
    HTTP cache and no offline worker from an earlier run, which then installs as it would."""
    context = chromium.browser.call("Target.createBrowserContext")["browserContextId"]
    target = chromium.browser.call("Target.createTarget", url="about:blank",
                                   browserContextId=context)["targetId"]
    page = Connection(f"ws://127.0.0.1:{chromium.port}/devtools/page/{target}")
    page.context = context
    page.close = functools.partial(close_page, chromium, page)
    page.call("Runtime.enable")
    page.call("Page.enable")
    page.call("Network.enable")
    page.call("Emulation.setDeviceMetricsOverride", **PHONE)
    page.call("Emulation.setTouchEmulationEnabled", enabled=True, maxTouchPoints=1)
    page.call("Page.addScriptToEvaluateOnNewDocument", source=COUNTERS)
    if slow:
        page.call("Network.emulateNetworkConditions", **SLOW)
        page.call("Emulation.setCPUThrottlingRate", rate=SLOW_CPU)
    return page


def close_page(chromium, page):
    Connection.close(page)
    chromium.browser.call("Target.disposeBrowserContext", browserContextId=page.context)


def first_frame(chromium, url, slow=False, timeout=120):
    """Navigation to the first frame, ms, and the page (left open); page.lcp is the page's
    largest contentful paint by then, ms (0 for none). The server's count of bytes starts
    again here."""
    page = open_page(chromium, slow)
    with Handler.lock:
        Handler.sent = 0
    page.call("Page.navigate", url=url)
    deadline = time.monotonic() + timeout
    while time.monotonic() < deadline:
        mark = evaluate(page, "(performance.getEntriesByName('first-frame')[0] || {})"
                              ".startTime || 0")
        if mark:
            page.lcp = evaluate(page, LARGEST_PAINT)
            return mark, page
        page.pump(0.05)
    raise TimeoutError("no first frame at " + url)


# The page's largest contentful paint so far, ms (0: none; a canvas never counts).
LARGEST_PAINT = """new Promise(done => {
  new PerformanceObserver(list => {
    const e = list.getEntries().pop();
    done(e ? e.startTime : 0);
  }).observe({type: 'largest-contentful-paint', buffered: true});
  setTimeout(() => done(0), 200);
})"""


def bytes_fetched(page, before=None):
    """Encoded (on the wire, brotli where sent so) body bytes of the page and everything it
    fetched, optionally only what had arrived by `before` ms."""
    return evaluate(page, """(() => {
      const limit = %s;
      const all = [...performance.getEntriesByType('navigation'),
                   ...performance.getEntriesByType('resource')];
      const by = {};
      let sum = 0;
      for (const e of all) {
        if (limit !== null && e.responseEnd > limit) continue;
        sum += e.encodedBodySize;
        const kind = /\\.wasm$/.test(e.name) ? 'wasm' : /\\.js$/.test(e.name) ? 'js' :
            /\\.webp$/.test(e.name) ? 'images' : 'other';
        by[kind] = (by[kind] || 0) + e.encodedBodySize;
      }
      return JSON.stringify({sum, by});
    })()""" % ("null" if before is None else before))


def memory(page):
    return evaluate(page, "typeof HEAP8 !== 'undefined' ? HEAP8.length : 0")


def renderer_cpu(chromium):
    info = chromium.browser.call("SystemInfo.getProcessInfo")["processInfo"]
    return sum(p["cpuTime"] for p in info if p["type"] == "renderer")


def idle(chromium, page, seconds=10):
    """Share of one core the renderer processes took over `seconds`, and the animation
    frames the page asked for meanwhile."""
    frames0 = evaluate(page, "window.__frames")
    cpu0 = renderer_cpu(chromium)
    t0 = time.monotonic()
    page.pump(seconds)
    cpu = renderer_cpu(chromium) - cpu0
    return 100 * cpu / (time.monotonic() - t0), evaluate(page, "window.__frames") - frames0


def trace(page):
    lines = []
    for event in page.events:
        if event["method"] == "Runtime.consoleAPICalled" and event["params"]["type"] == "warning":
            text = " ".join(str(a.get("value", "")) for a in event["params"]["args"])
            for line in text.split("\n"):  # one call a task, a line per line
                if line[:1].isdigit():
                    lines.append(line.split(" ", 1)[1])
    return lines


def tap_points(chromium, base):
    """Where each button of a whole game is, in content units, by the screen it is on: from
    the scripted whole game's trace."""
    page = open_page(chromium)
    page.call("Page.navigate", url=base + "index.html?script=whole_game.script")
    page.wait_for(lambda ev: any("script ended" in str(a.get("value", "")) for e in ev
                                 if e["method"] == "Runtime.consoleAPICalled"
                                 for a in e["params"]["args"]), 120, "the scripted game")
    points, screen = {}, "start"
    for line in trace(page):
        parts = line.split()
        if parts[0] == "scene.enter":
            screen = "question" if parts[1].startswith("ques") else parts[1]
        if parts[:2] == ["touch", "began"]:
            points.setdefault((screen, parts[-1]), (float(parts[2]), float(parts[3])))
    page.close()
    return points


def content(page):
    """The canvas's rectangle on the page and the content's size in units, by the page's own
    display rule (web/launch.js, held to the engine's) for the canvas's pixels."""
    rect, area = json.loads(evaluate(page, (
        "JSON.stringify([Module.canvas.getBoundingClientRect(),"
        " AssetLoader.display(Module.canvas.width, Module.canvas.height)])")))
    return rect, area["width"], area["height"]


def to_page(page, x, y):
    rect, cw, ch = content(page)
    w, h = rect["width"], rect["height"]
    scale = min(w / cw, h / ch)
    return rect["left"] + (w - cw * scale) / 2 + x * scale, rect["top"] + (h - ch * scale) / 2 + y * scale


def touch(page, point):
    x, y = to_page(page, *point)
    page.call("Input.dispatchTouchEvent", type="touchStart", touchPoints=[{"x": x, "y": y}])
    page.pump(0.05)
    page.call("Input.dispatchTouchEvent", type="touchEnd", touchPoints=[])


def until(page, predicate, timeout, what, retry=None):
    deadline = time.monotonic() + timeout
    last = time.monotonic()
    while not predicate(trace(page)):
        if time.monotonic() > deadline:
            raise TimeoutError(what)
        if retry and time.monotonic() - last > 1.0:
            retry()
            last = time.monotonic()
        page.pump(0.1)


def step(what):
    print(f"web bench: {what}", file=sys.stderr, flush=True)


def whole_game(chromium, base, points):
    """A whole game by touch on the phone: the long tasks after the title's first frame,
    the idle CPU on a question, memory at the title and at the end, the bytes fetched."""
    shown, page = first_frame(chromium, base + "index.html?trace")
    page.pump(2)
    result = {"memory_title": memory(page), "bytes_title": json.loads(bytes_fetched(page, shown))}
    result["idle_title"] = idle(chromium, page)
    answer, nxt = points[("question", "answer1")], points[("next", "answer1")]
    touch(page, points[("start", "start")])
    for n in range(1, 51):
        until(page, lambda t: f"scene.enter ques{n}" in t, 20, f"question {n}")
        page.pump(0.7)
        if n == 1:
            result["idle_question"] = idle(chromium, page)
        touch(page, answer)
        until(page, lambda t: t.count("scene.enter next") >= n, 20, f"result {n}",
              retry=lambda: touch(page, answer))
        page.pump(1.2)
        last = n == 50
        until(page, (lambda t: any(e.startswith('text - "Thank you for playing.') for e in t))
              if last else (lambda t: f"scene.enter ques{n + 1}" in t), 20, f"after result {n}",
              retry=lambda: touch(page, nxt))
    # The final panels: "yes" (an advert), then "No" on the next panel, back to the title.
    page.pump(4.3)
    _, w, h = content(page)
    touch(page, (w / 2, h - 190))
    page.pump(0.8)
    until(page, lambda t: t.count("scene.enter start") >= 2, 20, "the title again",
          retry=lambda: touch(page, (w / 2, h - 130)))
    page.pump(1)
    result["memory_game"] = memory(page)
    result["decodes"] = json.loads(evaluate(page, "JSON.stringify(AssetLoader.decodes)"))
    result["bytes_game"] = json.loads(bytes_fetched(page))
    with Handler.lock:
        result["sent_game"] = Handler.sent
    tasks = evaluate(page, "JSON.stringify(window.__long)")
    result["long_tasks"] = [t for t in json.loads(tasks) if t[0] > shown]
    result["long_tasks_before_title"] = [t for t in json.loads(tasks) if t[0] <= shown]
    callbacks = json.loads(evaluate(page, "JSON.stringify(window.__callbacks)"))
    result["callbacks"] = [t for t in callbacks if t[0] > shown]
    page.close()
    return result


def lighthouse(tool, url, chrome_flags):
    env = dict(os.environ, CHROME_PATH="/usr/bin/chromium")
    out = subprocess.run([tool, url, "--quiet", "--only-categories=performance",
                          "--form-factor=mobile", "--output=json", "--output-path=stdout",
                          "--chrome-flags=" + " ".join(chrome_flags)],
                         capture_output=True, text=True, env=env, timeout=300)
    if out.returncode != 0:
        return None, out.stderr.strip()[-300:]
    report = json.loads(out.stdout)
    audits = report["audits"]
    return (round(100 * report["categories"]["performance"]["score"]),
            f"TTI {audits['interactive']['numericValue'] / 1000:.1f} s, TBT "
            f"{audits['total-blocking-time']['numericValue']:.0f} ms, LCP "
            f"{audits['largest-contentful-paint']['numericValue'] / 1000:.1f} s")


# The outside harness: Lighthouse, with its own Chromium, emulation, throttling and trace,
# timing the same first-frame mark. Only the audits read here; its waits after the load
# (5.25 s of network and CPU quiet, which it holds to whatever it is told when it throttles
# through DevTools or not at all) make each run take 12-19 s.
OUTSIDE_AUDITS = "user-timings,largest-contentful-paint,first-contentful-paint"


def outside_flags(slow):
    """Lighthouse's flags for the bench's phone and, on the slow link, the bench's
    throttling through the same DevTools calls (its kbps are 1024 bits: it multiplies by
    1024 / 8 to get bytes a second; its request latency goes to DevTools as given)."""
    phone = ["--form-factor=mobile", "--screenEmulation.mobile=true",
             f"--screenEmulation.width={PHONE['width']}",
             f"--screenEmulation.height={PHONE['height']}",
             f"--screenEmulation.deviceScaleFactor={PHONE['deviceScaleFactor']}"]
    if not slow:
        return phone + ["--throttling-method=provided"]
    return phone + ["--throttling-method=devtools",
                    f"--throttling.requestLatencyMs={SLOW['latency']}",
                    f"--throttling.downloadThroughputKbps={SLOW['downloadThroughput'] * 8 / 1024}",
                    f"--throttling.uploadThroughputKbps={SLOW['uploadThroughput'] * 8 / 1024}",
                    f"--throttling.cpuSlowdownMultiplier={SLOW_CPU}"]


def outside(tool, url, slow, work, tag):
    """One Lighthouse run on `url`, a first visit in a Chromium of its own: the first-frame
    mark as its trace has it (the user-timings audit), and the page's largest and first
    contentful paints, ms (None where it found none: the floor has no largest contentful
    paint, a canvas never counts, and Lighthouse says NO_LCP for that audit alone).
    Returns (figures, None) or (None, why it failed); the report is kept in `work`."""
    report_path = os.path.join(work, tag + ".json")
    flags = [*Chromium.FLAGS, "--host-resolver-rules=MAP * ~NOTFOUND, EXCLUDE 127.0.0.1"]
    if os.geteuid() == 0:
        flags.append("--no-sandbox")
    env = dict(os.environ, CHROME_PATH="/usr/bin/chromium")
    try:
        out = subprocess.run([tool, url, "--quiet", "--only-audits=" + OUTSIDE_AUDITS,
                              "--disable-full-page-screenshot", *outside_flags(slow),
                              "--output=json", "--output-path=" + report_path,
                              "--chrome-flags=" + " ".join(flags)],
                             capture_output=True, text=True, env=env, timeout=300)
    except subprocess.TimeoutExpired:
        return None, "Lighthouse took over 300 s"
    if out.returncode != 0:
        return None, out.stderr.strip()[-300:] or f"Lighthouse exited {out.returncode}"
    report = json.load(open(report_path))
    if report.get("runtimeError"):
        return None, report["runtimeError"].get("code", "runtime error")
    audits = report["audits"]
    marks = [item["startTime"] for item in
             (audits["user-timings"].get("details") or {}).get("items", [])
             if item["name"] == "first-frame"]
    if not marks:
        return None, "no first-frame mark in Lighthouse's trace"
    return {"frame": marks[0], "lcp": audits["largest-contentful-paint"].get("numericValue"),
            "fcp": audits["first-contentful-paint"].get("numericValue"),
            "version": report["lighthouseVersion"]}, None


def tbt_of(detail):
    found = re.search(r"TBT (\d+) ms", detail)
    return int(found.group(1)) if found else 10 ** 9


def verdict(ok):
    return "met" if ok else "NOT met"


def measure(build, floor, tool, runs, only_ratios=False):
    """Every figure's raw measurements, game and floor served side by side; with
    `only_ratios`, only the first frames (cold, on the slow link) by both harnesses."""
    server = serve(build, floor)
    base = f"http://127.0.0.1:{server.server_address[1]}/"
    game, bare = base + "game/", base + "floor/"
    got = {"runs": runs, "cold": {"game": [], "floor": []}, "paint": {"game": [], "floor": []},
           "fetched": {}, "slow": {"game": [], "floor": []},
           "slow_paint": {"game": [], "floor": []}, "idle_floor": {}, "scores": [],
           "outside": {"cold": {"game": [], "floor": []}, "slow": {"game": [], "floor": []},
                       "failed": [], "reports": None, "version": None}}
    urls = (("game", game + "index.html"), ("floor", bare + "index.html"))
    if tool:
        got["outside"]["reports"] = reports = os.path.join(build, "bench-lighthouse")
        shutil.rmtree(reports, ignore_errors=True)
        os.makedirs(reports)

    def beside(condition, n):
        """Lighthouse on the game, then the floor, beside run n of ours."""
        if not tool:
            return
        for name, url in urls:
            figures, why = outside(tool, url, condition == "slow", got["outside"]["reports"],
                                   f"{name}-{condition}-{n + 1}")
            if figures:
                got["outside"][condition][name].append(figures)
                got["outside"]["version"] = figures["version"]
            else:
                got["outside"]["failed"].append(f"{name}, {condition}, run {n + 1}: {why}")

    chromium = Chromium()
    try:
        # Bytes, cold first frames: game and floor in turn, so the machine's load hits both,
        # and the outside harness on both beside each run of ours.
        step("cold first frames" + (", each beside Lighthouse's" if tool else ""))
        for n in range(runs):
            for name, url in urls:
                ms, page = first_frame(chromium, url)
                got["cold"][name].append(ms)
                got["paint"][name].append(page.lcp)
                got["fetched"][name] = json.loads(bytes_fetched(page, ms))
                page.close()
            beside("cold", n)
        step("the slow link")
        for n in range(runs):
            for name, url in urls:
                ms, page = first_frame(chromium, url, slow=True, timeout=300)
                got["slow"][name].append(ms)
                got["slow_paint"][name].append(page.lcp)
                page.close()
            beside("slow", n)
        if only_ratios:
            server.shutdown()
            return got
        step("the floor idle")
        for variant in ("", "?loop"):
            _, page = first_frame(chromium, bare + "index.html" + variant)
            page.pump(2)
            got["idle_floor"][variant] = idle(chromium, page)
            got["idle_floor"]["memory"] = memory(page)
            page.close()
        step("a whole game by touch")
        points = tap_points(chromium, game)
        got["played"] = whole_game(chromium, game, points)
    finally:
        chromium.close()
    step("a whole game by touch, compositing on the GPU")
    chromium = Chromium(gpu=True)
    try:
        got["on_gpu"] = whole_game(chromium, game, points)
    finally:
        chromium.close()
    if tool:
        step("Lighthouse")
        for _ in range(3):
            got["scores"].append(lighthouse(tool, game + "index.html",
                                            ["--headless", "--no-sandbox", "--disable-gpu"]))
    server.shutdown()
    return got


def byte_rows(got, manifest):
    def budget(scale, phases):
        return sum(f["brotli"] for f in manifest
                   if f["phase"] in phases and f.get("scale", scale) == scale)

    g, f = got["fetched"]["game"], got["fetched"]["floor"]
    by = g["by"]
    whole = got["played"]["sent_game"]
    one = budget("1x", ("title", "game"))
    # The page's own timing: the server cannot tell what came before the frame from what the
    # frame's own tasks fetch at once after it; the offline worker installs after the frame.
    return [("bytes on the wire before the first title frame (DPR 2.625, as sent)",
             f"{g['sum'] / KB:.0f} KB (wasm {by.get('wasm', 0) / KB:.0f}, js "
             f"{by.get('js', 0) / KB:.0f}, images {by.get('images', 0) / KB:.0f}, other "
             f"{by.get('other', 0) / KB:.0f})", f"{f['sum'] / KB:.0f} KB",
             f"<= 550 KB: {verdict(g['sum'] <= 550 * KB)}"),
            ("bytes on the wire for a whole game, DPR 2.625, the offline worker's fetches "
             "included", f"{whole / MB:.2f} MB", "—", f"<= 1.1 MB: {verdict(whole <= 1.1 * MB)}"),
            ("bytes for a whole game, DPR 1 (manifest, brotli)", f"{one / MB:.2f} MB", "—",
             f"<= 1.2 MB: {verdict(one <= 1.2 * MB)}")]


def time_rows(got):
    cold, slow, paint, slow_paint = got["cold"], got["slow"], got["paint"], got["slow_paint"]
    cg, cf = statistics.median(cold["game"]), statistics.median(cold["floor"])
    lg = statistics.median(paint["game"])
    sl, sfl = statistics.median(slow["game"]), statistics.median(slow["floor"])
    sp = statistics.median(slow_paint["game"])
    rows = [(f"navigation -> first title frame, cold (median of {got['runs']})",
             f"{cg:.0f} ms", f"{cf:.0f} ms", f"{cg / cf:.1f} x; <= 2 x: {verdict(cg <= 2 * cf)}"),
            (f"navigation -> the launch screen painted (largest contentful paint), cold "
             f"(median of {got['runs']})", f"{lg:.0f} ms",
             f"no contentful paint; first frame {cf:.0f} ms", f"{lg / cf:.1f} x the floor's frame"),
            (f"the launch screen painted on a slow link (1.6 Mbit/s, 150 ms RTT, CPU 4 x; "
             f"median of {len(slow['game'])})", f"{sp / 1000:.2f} s",
             f"first frame {sfl / 1000:.2f} s", f"<= 1.5 s: {verdict(0 < sp <= 1500)}"),
            ("first title frame on the slow link", f"{sl / 1000:.2f} s", f"{sfl / 1000:.2f} s",
             f"{sl / sfl:.1f} x; <= 2 x: {verdict(sl <= 2 * sfl)}")]
    return rows


def long_task_rows(got):
    rows = []
    for run, how in ((got["played"], "software compositing"), (got["on_gpu"], "GPU compositing")):
        longest = max((t[1] for t in run["long_tasks"]), default=0)
        rows.append((f"longest main-thread task after the first title frame, whole game, {how}",
                     f"{longest:.0f} ms ({len(run['long_tasks'])} over 50 ms)" if longest
                     else "none over 50 ms", "—", f"<= 50 ms: {verdict(longest <= 50)}"))
        own = sorted((t[1] for t in run["callbacks"]), reverse=True)
        rows.append(("of which the game's own frame (its animation-frame callback), longest",
                     f"{own[0]:.0f} ms ({sum(1 for t in own if t > 50)} over 50 ms)" if own
                     else "none over 20 ms", "—", f"<= 50 ms: {verdict(not own or own[0] <= 50)}"))
    return rows


def ratio_rows(got):
    """The two ratios, first title frame game / floor (cold; on the slow link), by this
    bench and by the outside harness, each a ratio of medians, and whether they agree
    within 10 % of ours; then the paints as Lighthouse saw them beside ours."""
    outside = got["outside"]
    rows, paints = [], []
    for condition, what in (("cold", "cold, no throttling"),
                            ("slow", f"slow link (1.6 Mbit/s, 150 ms, CPU {SLOW_CPU} x)")):
        og, of = (statistics.median(got[condition][name]) for name in ("game", "floor"))
        ours = og / of
        theirs = outside[condition]
        cells = [f"{what}; medians of {len(got[condition]['game'])} runs, Lighthouse's of "
                 f"{len(theirs['game'])} and {len(theirs['floor'])}",
                 f"{ours:.2f} x ({og:.0f} / {of:.0f} ms)"]
        if theirs["game"] and theirs["floor"]:
            tg = statistics.median(r["frame"] for r in theirs["game"])
            tf = statistics.median(r["frame"] for r in theirs["floor"])
            off = abs(tg / tf - ours) / ours
            cells += [f"{tg / tf:.2f} x ({tg:.0f} / {tf:.0f} ms)",
                      f"{'yes' if off <= 0.10 else 'NO'}: {100 * off:.1f} %"]
            lcp = [r["lcp"] for r in theirs["game"] if r["lcp"]]
            fcp = [r["fcp"] for r in theirs["floor"] if r["fcp"]]
            ours_lcp = statistics.median(got["paint" if condition == "cold" else "slow_paint"]
                                         ["game"])
            paints.append((f"{what}: the launch screen painted (largest contentful paint)",
                           f"{ours_lcp:.0f} ms",
                           f"{statistics.median(lcp):.0f} ms" if lcp else "none",
                           "the floor: no largest contentful paint (NO_LCP); its first "
                           f"contentful paint (the canvas) {statistics.median(fcp):.0f} ms"
                           if fcp else "the floor: no paint"))
        else:
            cells += ["no run", "—"]
        rows.append(tuple(cells))
    return rows, paints


def print_table(header, rows):
    print("| " + " | ".join(header) + " |")
    print("|" + "---|" * len(header))
    for row in rows:
        print("| " + " | ".join(row) + " |")


def idle_rows(got):
    played, idle_floor = got["played"], got["idle_floor"]
    rows = []
    for name in ("title", "question"):
        cpu, frames = played["idle_" + name]
        rows.append((f"renderer CPU, idle 10 s on the {name}",
                     f"{cpu:.2f} % ({frames} frame requests)",
                     f"{idle_floor[''][0]:.2f} % (loop: {idle_floor['?loop'][0]:.2f} %)",
                     f"<= 1 %: {verdict(cpu <= 1)}"))
    fm = idle_floor["memory"]
    rows.append(("wasm memory, title / after a whole game",
                 f"{played['memory_title'] / MB:.1f} / {played['memory_game'] / MB:.1f} MB",
                 f"{fm / MB:.1f} MB",
                 f"{played['memory_game'] / fm:.1f} x; <= 2.5 x: "
                 f"{verdict(played['memory_game'] <= 2.5 * fm)}"))
    scores = got["scores"]
    if scores:
        values = [v for v, _ in scores]
        rows.append(("Lighthouse (mobile) performance score, three runs",
                     "; ".join(f"{v} ({d})" if v is not None else f"failed: {d}"
                               for v, d in scores), "—",
                     f">= 95 each, TBT <= 150 ms: "
                     f"{verdict(all(v is not None and v >= 95 for v in values) and all(tbt_of(d) <= 150 for v, d in scores if v is not None))}"))
    return rows


def main():
    build, floor, tool = sys.argv[1:4]
    runs = int(sys.argv[sys.argv.index("--runs") + 1]) if "--runs" in sys.argv else 5
    only_ratios = "--only-ratios" in sys.argv
    manifest = json.load(open(os.path.join(build, "assets.json")))["files"]
    got = measure(build, floor, tool, runs, only_ratios)
    print(f"Accept-Encoding sent: {sorted(Handler.encodings)}")
    rows = time_rows(got)
    if not only_ratios:
        rows = byte_rows(got, manifest) + rows + long_task_rows(got) + idle_rows(got)
    print_table(("figure", "game", "floor", "target"), rows)
    cold, slow = got["cold"], got["slow"]
    print(f"cold runs, game: {[round(x) for x in cold['game']]}; floor: "
          f"{[round(x) for x in cold['floor']]}")
    print(f"launch screen painted, cold: {[round(x) for x in got['paint']['game']]}; slow link: "
          f"{[round(x) for x in got['slow_paint']['game']]}; first frames on the slow link, game: "
          f"{[round(x) for x in slow['game']]}, floor: {[round(x) for x in slow['floor']]}")
    outside = got["outside"]
    if tool:
        print()
        ratios, paints = ratio_rows(got)
        print_table(("first title frame, game / floor", "ours",
                     f"outside: Lighthouse {outside['version'] or ''}",
                     "within 10 % of ours"), ratios)
        print()
        print_table(("paint", "ours", "Lighthouse", "floor"), paints)
        for condition in ("cold", "slow"):
            print(f"Lighthouse's first frames, {condition}, game: "
                  f"{[round(r['frame']) for r in outside[condition]['game']]}; floor: "
                  f"{[round(r['frame']) for r in outside[condition]['floor']]}")
        for failure in outside["failed"]:
            print(f"Lighthouse failed: {failure}")
        print(f"Lighthouse's reports: {outside['reports']}")
    else:
        print("the outside harness: not run (--no-lighthouse)")
    if only_ratios:
        return
    played = got["played"]
    print(f"long tasks before the title's first frame: {played['long_tasks_before_title']}")
    print(f"long tasks after it (start ms, duration ms): {played['long_tasks']}")
    print(f"the same, compositing on the GPU: {got['on_gpu']['long_tasks']}")
    print(f"images decoded in the whole game, by file: {played['decodes']}")


if __name__ == "__main__":
    main()
