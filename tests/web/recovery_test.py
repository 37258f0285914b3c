"""The page healing itself, a table of faults a deployed game meets: the code or the game's script
missing once (a deploy that put the page up first), the code cut short once on the server (a
deploy caught mid-copy), a bank the game refuses, a truncated entry in the offline worker's
cache, Cache Storage emptied under the worker, the page cut short while a new version's worker
installs, the origin's storage cleared under an open game.
Where the game cannot start the page says so; in each the game starts online again once the
fault is gone, then plays offline and its saves land.

Every row is its own origin (a server on a port of its own, over a copy of the site folder), in
one Chromium.

Usage: recovery_test.py BUILD_WEB_DIR"""

import hashlib
import json
import os
import re
import shutil
import sys
import tempfile
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from app_test import close, evaluate, launch, press_named, spoken, wait_until  # noqa: E402
from browser_test import (DEFAULT, START_TIMEOUT, Failure, check, console_lines,  # noqa: E402
                          exceptions, open_page)
from devtools import Chromium  # noqa: E402
from web_server import WebServer  # noqa: E402

# The hints box as IndexedDB holds it (web/pre.js mounts the box folder there): its text and
# when it was written, or null.
STORED_HINTS = """new Promise((done, fail) => {
  const open = indexedDB.open('/box');
  open.onerror = () => fail(String(open.error));
  open.onsuccess = () => {
    const db = open.result;
    if (!db.objectStoreNames.contains('FILE_DATA')) { db.close(); return done(null); }
    const get = db.transaction('FILE_DATA').objectStore('FILE_DATA').get('/box/hints.json');
    get.onsuccess = () => {
      db.close();
      done(get.result ? [new TextDecoder().decode(get.result.contents),
                         get.result.timestamp.getTime()] : null);
    };
  };
})"""

# What the worker of this version holds: every name in its cache, and the wasm's size there.
WORKER_CACHE = """(async () => {
  const name = (await caches.keys()).find((n) => n.startsWith('tavin-') && n !== 'tavin-page');
  if (!name) return null;
  const cache = await caches.open(name);
  const urls = (await cache.keys()).map((r) => new URL(r.url).pathname.slice(1));
  const wasm = urls.find((u) => u.endsWith('.wasm'));
  return {name, urls, wasm: wasm ? (await (await cache.match(wasm)).arrayBuffer()).byteLength : 0};
})()"""


def stored_hints(page):
    """The stored hints and when they were written, or (None, 0)."""
    stored = evaluate(page, STORED_HINTS)
    return (int(re.search(r"-?\d+", stored[0]).group()), stored[1]) if stored else (None, 0)


def replaced(path, data):
    """`path` with other bytes, as a new file: the site copy's files are the build's, linked."""
    with open(path + ".tmp", "wb") as f:
        f.write(data)
    os.replace(path + ".tmp", path)


def link_or_copy(source, target):
    try:
        os.link(source, target)
    except OSError:  # another file system
        shutil.copy2(source, target)


class Origin:
    """A copy of the site folder served on a port of its own."""

    def __init__(self, build):
        self.build = build
        self.folder = tempfile.mkdtemp(prefix="tavin-recovery-")
        shutil.copytree(os.path.join(build, "site"), self.folder, dirs_exist_ok=True,
                        copy_function=link_or_copy)
        manifest = json.load(open(os.path.join(build, "assets.json")))
        self.code = {kind: next(e["url"] for e in manifest["files"] if e["kind"] == kind)
                     for kind in ("wasm", "js")}
        self.wasm = self.code["wasm"]
        self.wasm_bytes = open(os.path.join(build, self.wasm), "rb").read()
        self.server = WebServer(self.folder)
        self.base = self.server.base

    def break_file(self, url, data):
        """The file on the server as `data` (None: gone), its compressed copies gone."""
        for suffix in ("", ".br", ".gz"):
            if os.path.exists(os.path.join(self.folder, url + suffix)):
                os.remove(os.path.join(self.folder, url + suffix))
        if data is not None:
            replaced(os.path.join(self.folder, url), data)

    def mend_file(self, url):
        path = os.path.join(self.folder, url)
        replaced(path, open(os.path.join(self.build, url), "rb").read())
        # nginx's ETag is the size and the second it was written: a mended page of the same
        # size within that second would have the browser keep the broken one it revalidates.
        later = time.time() + 2
        os.utime(path, (later, later))

    def deploy_bank(self, change):
        """A deploy whose bank is change(the bank), named by its hash as a build names it: a
        new page script listing it, and the page naming that script."""
        def hashed(data):
            return hashlib.sha256(data).hexdigest()[:12]
        html = open(os.path.join(self.build, "index.html"), encoding="utf-8").read()
        page = re.search(r"page\.[0-9a-f]+\.js", html).group()
        script = open(os.path.join(self.build, page), encoding="utf-8").read()
        bank = re.search(r"assets/questions\.[0-9a-f]+\.json", script).group()
        data = json.dumps(change(json.load(open(os.path.join(self.build, bank))))).encode()
        new_bank = f"assets/questions.{hashed(data)}.json"
        self.break_file(new_bank, data)
        script = script.replace(bank, new_bank).encode()
        new_page = f"page.{hashed(script)}.js"
        self.break_file(new_page, script)
        self.break_file("index.html", html.replace(page, new_page).encode())

    def close(self):
        self.server.stop()
        shutil.rmtree(self.folder, ignore_errors=True)


def fails_to_start(chromium, origin):
    """A launch while the fault is on the server: it says so."""
    page = open_page(chromium, (412, 915), touch=True)
    page.call("Page.navigate", url=origin.base + "index.html?trace")
    status = "(document.getElementById('status') || {}).textContent"
    wait_until(page, lambda: evaluate(page, status) == "The game could not start.", START_TIMEOUT,
               "the page to say the game could not start")
    # Said to a screen reader too: the game's mirror has nothing to read.
    page.call("DOM.enable")
    root = page.call("DOM.getDocument", depth=0)["root"]["nodeId"]
    alerts = [n for n in page.call("Accessibility.queryAXTree", nodeId=root, role="alert")["nodes"]
              if not n.get("ignored")]
    said = [page.call("Runtime.callFunctionOn", returnByValue=True,
                      objectId=page.call("DOM.resolveNode", backendNodeId=n["backendDOMNodeId"])
                      ["object"]["objectId"],
                      functionDeclaration="function () { return this.textContent; }")
            ["result"]["value"] for n in alerts]
    check(said == ["The game could not start."], "the alerts a screen reader hears: " + repr(said))
    close(chromium, page)


def online(chromium, origin):
    """A launch with the server there: the game starts and the worker has every file."""
    page = launch(chromium, origin.base)
    wait_until(page, lambda: evaluate(page, "!!Module.offline"), 30, "the worker's answer")
    check(evaluate(page, "Module.offline") == {"cached": "1x"},
          "the worker answered " + repr(evaluate(page, "Module.offline")))
    return page


def has_every_file(page, origin):
    held = evaluate(page, WORKER_CACHE)
    return held and held["wasm"] == len(origin.wasm_bytes) and "index.html" in held["urls"] \
        and len(held["urls"]) >= held_at_install(origin)


def held_at_install(origin):
    """How many files the worker caches: the page's own and the 1x images."""
    text = open(os.path.join(origin.folder, "sw.js")).read()
    files = json.loads(re.search(r"const FILES = (\[.*?\]);", text).group(1))
    scales = json.loads(re.search(r"const SCALES = (\{.*?\});", text).group(1))
    return len(files) + len(scales["1x"])


def spend_a_hint(page):
    """Start, then the hint on question 1 (every game starts with 50)."""
    press_named(page, "Start")
    wait_until(page, lambda: "1/50" in spoken(page), 10, "the first question")
    press_named(page, "Hint")


def lands(page, since, what):
    """The hint's save reaches IndexedDB: 49 hints, written after `since`."""
    wait_until(page, lambda: stored_hints(page)[0] == 49 and stored_hints(page)[1] > since, 15,
               f"{what}: the hint's save in IndexedDB (have {stored_hints(page)})")


# --- The faults ---------------------------------------------------------------------------


def code_on_server_once(kind, bad):
    """The code of `kind` on the server as bad(its bytes) (None: missing) for one launch, which
    fails."""
    def fault(chromium, origin):
        url = origin.code[kind]
        origin.break_file(url, bad(open(os.path.join(origin.build, url), "rb").read()))
        fails_to_start(chromium, origin)
        origin.mend_file(url)
        return online(chromium, origin)
    return fault


def refused_bank(chromium, origin):
    """A deploy with a bank that lacks its first question: start-up stops, the page says so,
    and the next deploy mends it."""
    origin.deploy_bank(lambda bank: {key: text for key, text in bank.items() if key != "one"})
    fails_to_start(chromium, origin)
    origin.mend_file("index.html")
    return online(chromium, origin)


def in_the_worker_cache(script):
    """After a launch, script(the wasm's name) run in the page (true when it did its harm):
    the next launch online finds the worker's cache whole again."""
    def fault(chromium, origin):
        page = online(chromium, origin)
        check(evaluate(page, script(origin.wasm)), "the fault did not take")
        close(chromium, page)
        page = online(chromium, origin)
        wait_until(page, lambda: has_every_file(page, origin), 15, "the worker's cache whole")
        return page
    return fault


def truncated_entry(wasm):
    return f"""(async () => {{
        const name = (await caches.keys()).find((n) => n.startsWith('tavin-') && n !== 'tavin-page');
        const cache = await caches.open(name);
        const bytes = await (await cache.match('{wasm}')).arrayBuffer();
        await cache.put('{wasm}', new Response(bytes.slice(0, bytes.byteLength >> 1),
            {{headers: {{'Content-Type': 'application/wasm'}}}}));
        return true;
    }})()"""


def emptied_cache_storage(_):
    """Every cache gone, the worker still registered."""
    return """(async () => {
        await Promise.all((await caches.keys()).map((name) => caches.delete(name)));
        return !!(await navigator.serviceWorker.getRegistration()).active;
    })()"""


def page_cut_short_in_an_update(chromium, origin):
    """A new version's worker installs while the page on the server is cut short (a deploy
    caught mid-copy): that copy is never cached as the new version's, and once the page is
    whole again every launch starts the game."""
    page = online(chromium, origin)
    worker = open(os.path.join(origin.folder, "sw.js")).read()
    origin.break_file("sw.js", re.sub(r"const VERSION = '(\w+)'", "const VERSION = 'next'",
                                      worker).encode())
    origin.break_file("index.html", open(os.path.join(origin.build, "index.html"), "rb").read()[:600])
    evaluate(page, """navigator.serviceWorker.getRegistration().then(async (r) => {
        await r.update().catch(() => {});
        const worker = r.installing || r.waiting;
        for (let i = 0; i < 100 && worker && worker.state === 'installing'; i++)
          await new Promise((d) => setTimeout(d, 100));
        return true; })""")
    close(chromium, page)
    origin.mend_file("index.html")
    for _ in range(2):  # the launch a new version would take over at, and the one after
        close(chromium, launch(chromium, origin.base))
    return online(chromium, origin)


def storage_cleared_mid_game(chromium, origin):
    page = online(chromium, origin)
    wait_until(page, lambda: stored_hints(page)[0] == int(DEFAULT), 15,
               "the first launch's save")
    press_named(page, "Start")
    wait_until(page, lambda: "1/50" in spoken(page), 10, "the first question")
    page.call("Storage.clearDataForOrigin", origin=origin.base.rstrip("/"), storageTypes="all")

    def cleared():
        # The clearing may still be closing the origin's connections when the call returns,
        # the probe's own among them: that probe is made again.
        try:
            return stored_hints(page)[0] is None
        except Failure as e:
            if "The connection was closed" not in str(e):
                raise
            return False
    wait_until(page, cleared, 10, "the stored counters to be cleared")
    press_named(page, "Hint")
    lands(page, 0, "the hint after the storage was cleared")
    warned = [l for l in console_lines(page, "warning") if l.startswith("page:")]
    check(not warned, "warned: " + repr(warned))
    close(chromium, page)
    return online(chromium, origin)  # the worker registered again


ROWS = [("code missing once", code_on_server_once("wasm", lambda _: None)),
        ("code truncated once", code_on_server_once("wasm", lambda code: code[: len(code) // 2])),
        ("the game's script missing once", code_on_server_once("js", lambda _: None)),
        ("a bank the game refuses", refused_bank),
        ("cache entry truncated", in_the_worker_cache(truncated_entry)),
        ("Cache Storage emptied", in_the_worker_cache(emptied_cache_storage)),
        ("the page cut short during an update", page_cut_short_in_an_update),
        ("storage cleared mid-game", storage_cleared_mid_game)]


def not_the_page_elsewhere(chromium, origin):
    """Offline, a path of the site other than the page's is not answered with the page (whose
    files, named relative to it, would not be found there)."""
    page = open_page(chromium, (412, 915), touch=True)
    page.call("Page.navigate", url=origin.base + "elsewhere/page?trace")
    page.pump(2)
    check(not evaluate(page, "!!document.getElementById('launch')"),
          "the worker answered another path with the page")
    close(chromium, page)


def the_other_scale_offline(chromium, origin):
    """Offline on a screen of the scale the worker was not told ("@2x" here, the worker holding
    the plain images): the title is drawn from the scale it holds, not left black."""
    page = open_page(chromium, (412, 915), touch=True)
    page.call("Emulation.setDeviceMetricsOverride", width=412, height=915, deviceScaleFactor=2.625,
              mobile=True)
    page.call("Page.navigate", url=origin.base + "index.html?trace")
    drawn = ("typeof AssetLoader === 'object' && AssetLoader.scale === '2x' &&"
             " performance.getEntriesByName('first-frame').length > 0 &&"
             " ['startPage.png', 'title.png'].every((f) => AssetLoader.request(f) === 1)")
    wait_until(page, lambda: evaluate(page, drawn), START_TIMEOUT,
               "the title offline at the other scale")
    check(not exceptions(page), "page errors at the other scale: " + repr(exceptions(page)))
    close(chromium, page)


def row(chromium, build, name, fault):
    """The fault, the game online again, then offline: it starts and its hint's save lands."""
    origin = Origin(build)
    try:
        page = fault(chromium, origin)
        check(not exceptions(page), f"{name}: page errors online: {exceptions(page)!r}")
        close(chromium, page)
        origin.server.stop()
        page = launch(chromium, origin.base)
        check(evaluate(page, "!!navigator.serviceWorker.controller"), f"{name}: no worker offline")
        since = stored_hints(page)[1]
        spend_a_hint(page)
        lands(page, since, f"{name}: offline")
        check(not exceptions(page), f"{name}: page errors offline: {exceptions(page)!r}")
        close(chromium, page)
        if name == ROWS[0][0]:
            not_the_page_elsewhere(chromium, origin)
            the_other_scale_offline(chromium, origin)
    finally:
        origin.close()


def main():
    build = sys.argv[1]
    chromium = Chromium()
    started = time.monotonic()
    try:
        for name, fault in ROWS:
            print(f"{time.monotonic() - started:6.1f} s  {name}", file=sys.stderr)
            row(chromium, build, name, fault)
    except (Failure, TimeoutError, RuntimeError) as error:
        print("FAIL:", error, file=sys.stderr)
        return 1
    finally:
        chromium.close()
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
