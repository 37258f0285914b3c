#!/usr/bin/env python3
"""The page's sound, seen through Web Audio itself in headless Chromium: with the browser's
decodes held back, a touch on Start plays the click, which starts once its decode comes (on a
free channel, at full volume, once, to its end); a right answer plays the cheers on channel 16
at a fifth of full volume, once, cut at 4 s and faded out over them; and the audio context is
suspended while the page is hidden, and runs on once it is shown.

Usage: sound_test.py BUILD_WEB_DIR"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from browser_test import (PHONE, check, console_lines, content_to_page, events, exceptions,  # noqa: E402
                          load, open_page, served_and_driven, touch, trace_of)

# Records every source started, with the channel it plays on (the n-th gain connected to the
# destination), the gains on its way there as they are when it starts, whether it loops and
# when it is to stop, and every linear ramp (the fades); holds each decode back until the
# test lets it go; and moves the audio clock at every read.
SOUND_PROBE = """(() => {
  const log = window.__sounds = {starts: [], decodes: [], channels: 0};
  const connect = AudioNode.prototype.connect;
  AudioNode.prototype.connect = function (to) {
    this.__to = to;
    if (to instanceof AudioDestinationNode && this.__channel === undefined) {
      this.__channel = log.channels++;
    }
    return connect.apply(this, arguments);
  };
  const start = AudioBufferSourceNode.prototype.start;
  AudioBufferSourceNode.prototype.start = function (when) {
    const gains = [];
    let channel = -1;
    for (let node = this.__to; node instanceof GainNode; node = node.__to) {
      gains.push(node.gain.value);
      if (node.__channel !== undefined) channel = node.__channel;
    }
    this.__record = {channel, gains, loop: this.loop, duration: this.buffer.duration,
                     at: when === undefined ? this.context.currentTime : when, stop: null,
                     ended: false};
    const record = this.__record;
    this.addEventListener('ended', () => { record.ended = true; });
    log.starts.push(record);
    return start.apply(this, arguments);
  };
  const stop = AudioBufferSourceNode.prototype.stop;
  AudioBufferSourceNode.prototype.stop = function (when) {
    if (this.__record) this.__record.stop = when === undefined ? this.context.currentTime : when;
    return stop.apply(this, arguments);
  };
  log.ramps = [];
  const ramp = AudioParam.prototype.linearRampToValueAtTime;
  AudioParam.prototype.linearRampToValueAtTime = function (value, end) {
    log.ramps.push({value, end});
    return ramp.apply(this, arguments);
  };
  // The context's clock runs on the audio thread and may move between two reads in one task;
  // here it moves at every read, so two calls that should count from one instant show it.
  const clock = Object.getOwnPropertyDescriptor(BaseAudioContext.prototype, 'currentTime');
  let reads = 0;
  Object.defineProperty(BaseAudioContext.prototype, 'currentTime', {
    configurable: true,
    get() { return clock.get.call(this) + 0.01 * reads++; },
  });
  const decode = BaseAudioContext.prototype.decodeAudioData;
  BaseAudioContext.prototype.decodeAudioData = function (bytes, ok, fail) {
    return new Promise((done) => {
      log.decodes.push(() => done(decode.call(this, bytes, ok, fail)));
    });
  };
})()"""

RESERVED_CHANNELS = 17  # channels 0..16 are the game's numbered ones
CHEERS_CHANNEL = 16
# Start's centre up from the content's bottom (start_scene.cpp); the tops of answers 1 to 4
# up from it, and their height (question_layout.h).
START_FROM_BOTTOM = 250
ANSWER_TOPS = [750, 600, 450, 300]
ANSWER_HEIGHT = 100


def evaluate(page, expression):
    return page.call("Runtime.evaluate", returnByValue=True, awaitPromise=True,
                     expression=expression)["result"].get("value")


def starts(page):
    return json.loads(evaluate(page, "JSON.stringify(window.__sounds.starts)"))


def content_size(page):
    """The content area the game laid out for the canvas's pixels, by the page's own display
    rule, as content_to_page takes it."""
    area = evaluate(page, "AssetLoader.display(Module.canvas.width, Module.canvas.height)")
    return area["width"], area["height"]


def wait_for_trace(page, event, what):
    page.wait_for(lambda _: event in events(trace_of(page)), 10, what)


def close(a, b):
    return abs(a - b) < 1e-3


def click_and_cheers(chromium, base, source):
    page = open_page(chromium, PHONE, touch=True)
    page.call("Page.addScriptToEvaluateOnNewDocument", source=SOUND_PROBE)
    load(page, base + "index.html?trace", lambda p: len(console_lines(p, "log")) >= 3)
    # The title's idle work asks for both decodes; held here, neither sound is ready.
    page.wait_for(lambda _: evaluate(page, "window.__sounds.decodes.length") == 2, 20,
                  "the two decodes after the title")
    page.pump(0.3)

    w, h = content_size(page)
    touch(page, *content_to_page(page, w / 2, h - START_FROM_BOTTOM))
    wait_for_trace(page, "sound.play click.mp3 channel=any loops=0 limit=none", "the click")
    page.pump(0.5)
    check(starts(page) == [], "a sound started before any decode: " + repr(starts(page)))
    evaluate(page, "window.__sounds.decodes.forEach((go) => go())")
    page.wait_for(lambda _: len(starts(page)) >= 1, 10, "the click to start once decoded")
    click = starts(page)[0]
    check(RESERVED_CHANNELS <= click["channel"] < 32,
          f"the click played on channel {click['channel']}, not a free one")
    check(all(close(g, 1) for g in click["gains"]) and len(click["gains"]) >= 1,
          "the click played at gains " + repr(click["gains"]))
    check(not click["loop"] and click["stop"] is None,
          f"the click loops ({click['loop']}) or is cut at {click['stop']}")

    # Question 1's right answer, from the game's own file.
    right = json.load(open(os.path.join(source, "assets", "game.json")))["rightAnswers"][0]
    wait_for_trace(page, "scene.enter ques1", "question 1")
    page.pump(0.3)
    y = h - ANSWER_TOPS[right - 1] + ANSWER_HEIGHT / 2
    touch(page, *content_to_page(page, w / 2, y))
    wait_for_trace(page, f"sound.play cheers.mp3 channel={CHEERS_CHANNEL} loops=0 limit=4000",
                   "the cheers")
    page.wait_for(lambda _: any(s["channel"] == CHEERS_CHANNEL for s in starts(page)), 10,
                  "the cheers to start")
    cheers = next(s for s in starts(page) if s["channel"] == CHEERS_CHANNEL)
    check(close(cheers["gains"][-1], 0.2), "the cheers' channel at gain " + repr(cheers["gains"]))
    check(not cheers["loop"], "the cheers loop")
    check(cheers["stop"] is not None and close(cheers["stop"] - cheers["at"], 4.0),
          f"the cheers stop {cheers['stop']} s against a start at {cheers['at']} s")
    ramps = json.loads(evaluate(page, "JSON.stringify(window.__sounds.ramps)"))
    check(any(r["value"] == 0 and close(r["end"] - cheers["at"], 4.0) for r in ramps),
          "the cheers never fade out over 4 s: ramps " + repr(ramps))
    clicks = [s for s in starts(page) if s["channel"] != CHEERS_CHANNEL]
    check(len(clicks) == 2, f"{len(clicks)} clicks for two presses")

    # Hidden, the page's audio context is suspended at once, the cheers still sounding; shown
    # again, it runs on.
    visibility = """(() => {
      Object.defineProperty(document, 'hidden', {configurable: true, get: () => %s});
      Object.defineProperty(document, 'visibilityState', {configurable: true,
                                                         get: () => '%s'});
      document.dispatchEvent(new Event('visibilitychange'));
    })()"""
    state = "Module.SDL2.audioContext.state"
    check(evaluate(page, state) == "running", "the cheers play in a suspended context")
    evaluate(page, visibility % ("true", "hidden"))
    page.wait_for(lambda _: evaluate(page, state) == "suspended", 1,
                  "the audio context to suspend in a hidden page")
    page.pump(0.5)
    check(evaluate(page, state) == "suspended", "the audio context ran in a hidden page")
    cheers = next(s for s in starts(page) if s["channel"] == CHEERS_CHANNEL)
    check(not cheers["ended"], "the cheers had ended before the page was hidden")
    evaluate(page, visibility % ("false", "visible"))
    page.wait_for(lambda _: evaluate(page, state) == "running", 5,
                  "the audio context to run again once the page is shown")
    check(not exceptions(page), "page errors: " + repr(exceptions(page)))
    page.close()


def main():
    build = sys.argv[1]
    source = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    status = served_and_driven(build, lambda chromium, base: click_and_cheers(chromium, base, source))
    if status == 0:
        print("ok")
    return status


if __name__ == "__main__":
    sys.exit(main())
