"""The stored counters when the browser's storage fails: IndexedDB with a quota of one byte, then
the quota back, and IndexedDB missing. The game plays on in both, warns once in the console, and
once the quota is back the next save lands, and so does the last one that failed without any
save after it (the counters are right after a reload).

Usage: storage_test.py BUILD_WEB_DIR"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import (DEFAULT, FIRST_LAUNCH, PHONE, START_TIMEOUT, check,  # noqa: E402
                          console_lines, content_to_page, events, exceptions, load, open_page,
                          served_and_driven, step, touch, trace_of, wait_for_stable_frame)


def storage_warnings(page):
    return [line for line in console_lines(page, "warning") if line.startswith("page:")]


def tap_points(chromium, base):
    """Where Start, the hint button, the first answer and the next button are, from a scripted
    run."""
    page = open_page(chromium, PHONE, touch=True)
    ended = lambda p: any(l.startswith("page: script ended") for l in console_lines(p, "info"))
    load(page, base + "index.html?script=hints_spent.script", ended)
    check(console_lines(page, "info")[-1] == "page: script ended with status 0",
          "the hint script: " + console_lines(page, "info")[-1])
    presses = [line.split() for line in trace_of(page)]
    presses = [(p[-1], (float(p[3]), float(p[4]))) for p in presses if p[1:3] == ["touch", "began"]]
    page.close()
    points = {}
    for name, point in presses:
        points.setdefault(name, point)
    # The result screen's next button has the first answer's name, but a place of its own.
    points["next"] = [point for name, point in presses if name == "answer1"][1]
    return points


def tap(page, taps, name, then):
    """A real touch on `name`; waits for the trace event `then`."""
    touch(page, *content_to_page(page, *taps[name]))
    page.wait_for(lambda _: then in events(trace_of(page)), 10, then)


def first_question_and_its_hint(page, taps):
    wait_for_stable_frame(page, os.devnull)  # the title's entrance is over
    tap(page, taps, "start", "scene.enter ques1")
    page.pump(0.6)
    tap(page, taps, "hint", "box.save hints hints=49")


def reloaded_with_hints(page, hints):
    """After a reload the game prints the stored counters, `hints` hints among them; the page
    is closed."""
    page.events.clear()
    page.call("Page.reload")
    page.wait_for(lambda _: len(console_lines(page, "log")) >= 3, START_TIMEOUT, "the reload")
    page.pump(0.5)
    check(console_lines(page, "log") == [DEFAULT, DEFAULT, hints],
          "after a reload the game printed " + repr(console_lines(page, "log")))
    check(not exceptions(page), "page errors: " + repr(exceptions(page)))
    page.close()


# Counts the page's open IndexedDB connections: opened, less those closed by the page or the
# browser.
COUNT_CONNECTIONS = """
  window.openConnections = 0;
  var open = IDBFactory.prototype.open;
  IDBFactory.prototype.open = function () {
    var request = open.apply(this, arguments);
    request.addEventListener('success', function () {
      var db = request.result, gone = false, close = db.close;
      function went() { if (!gone) { gone = true; window.openConnections--; } }
      window.openConnections++;
      db.close = function () { went(); return close.apply(db, arguments); };
      db.addEventListener('close', went);
    });
    return request;
  };
"""


def open_connections(page):
    return page.call("Runtime.evaluate", expression="window.openConnections",
                     returnByValue=True)["result"].get("value")


def quota_of_one_byte(chromium, base, taps):
    page = open_page(chromium, PHONE, touch=True)
    origin = base.rstrip("/")
    page.call("Storage.overrideQuotaForOrigin", origin=origin, quotaSize=1)
    page.call("Page.addScriptToEvaluateOnNewDocument", source=COUNT_CONNECTIONS)
    counters = lambda p: len(console_lines(p, "log")) >= 6
    load(page, base + "index.html?trace", counters)
    check(console_lines(page, "log") == FIRST_LAUNCH,
          "first launch printed " + repr(console_lines(page, "log")))
    page.wait_for(lambda _: storage_warnings(page), 15, "a warning that the saves did not land")

    # The game plays on; the hint's save fails as well, and is not logged again.
    first_question_and_its_hint(page, taps)
    page.pump(2)
    warned = storage_warnings(page)
    check(len(warned) == 1 and "did not reach IndexedDB" in warned[0],
          "with a quota of one byte the console said " + repr(warned))
    # Each failed sync is tried again on a new connection; the one given up is closed.
    check(open_connections(page) == 1,
          f"{open_connections(page)} IndexedDB connections open after the failed syncs")

    # The quota back: the next save (a hint on the second question) lands, with the first's.
    page.call("Storage.overrideQuotaForOrigin", origin=origin)
    tap(page, taps, "answer1", "scene.enter next")
    page.pump(2.5)  # the next button's slide
    tap(page, taps, "next", "scene.enter ques2")
    page.pump(0.6)
    tap(page, taps, "hint", "box.save hints hints=48")
    page.wait_for(lambda _: "page: the saved boxes reached IndexedDB again" in
                  console_lines(page, "info"), 15, "the sync after the quota came back")
    check(len(storage_warnings(page)) == 1, "warned again: " + repr(storage_warnings(page)))

    reloaded_with_hints(page, "48")


def the_last_save_lands_by_itself(chromium, base, taps):
    """A hint's save that failed, and no save after it: once the quota is back it lands without
    one, before the player leaves."""
    page = open_page(chromium, PHONE, touch=True)
    origin = base.rstrip("/")
    page.call("Storage.clearDataForOrigin", origin=origin, storageTypes="all")
    page.call("Storage.overrideQuotaForOrigin", origin=origin, quotaSize=1)
    load(page, base + "index.html?trace", lambda p: len(console_lines(p, "log")) >= 6)
    check(console_lines(page, "log") == FIRST_LAUNCH,
          "first launch printed " + repr(console_lines(page, "log")))
    page.wait_for(lambda _: storage_warnings(page), 15, "a warning that the saves did not land")
    first_question_and_its_hint(page, taps)
    page.call("Storage.overrideQuotaForOrigin", origin=origin)
    page.wait_for(lambda _: "page: the saved boxes reached IndexedDB again" in
                  console_lines(page, "info"), 25, "the failed saves tried again without a save")

    reloaded_with_hints(page, "49")


def indexed_db_missing(chromium, base, taps):
    page = open_page(chromium, PHONE, touch=True)
    page.call("Page.addScriptToEvaluateOnNewDocument", source=(
        "Object.defineProperty(window, 'indexedDB', {value: undefined, configurable: true});"))
    load(page, base + "index.html?trace", lambda p: len(console_lines(p, "log")) >= 6)
    check(console_lines(page, "log") == FIRST_LAUNCH,
          "without IndexedDB the game printed " + repr(console_lines(page, "log")))
    first_question_and_its_hint(page, taps)
    page.pump(1)
    warned = storage_warnings(page)
    check(len(warned) == 1 and "kept in memory only" in warned[0],
          "without IndexedDB the console said " + repr(warned))
    status = page.call("Runtime.evaluate", returnByValue=True, expression=(
        "document.getElementById('status') ? document.getElementById('status').textContent : ''"))
    check("could not start" not in str(status["result"].get("value")), "the page gave up")
    check(not exceptions(page), "page errors: " + repr(exceptions(page)))
    page.close()


def main():
    def run(chromium, base):
        step("where the buttons are")
        taps = tap_points(chromium, base)
        step("a quota of one byte, then the quota back")
        quota_of_one_byte(chromium, base, taps)
        step("the last failed save, and the quota back")
        the_last_save_lands_by_itself(chromium, base, taps)
        step("no IndexedDB")
        indexed_db_missing(chromium, base, taps)

    status = served_and_driven(sys.argv[1], run)
    if status == 0:
        print("ok")
    return status


if __name__ == "__main__":
    sys.exit(main())
