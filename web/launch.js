// The game's display configuration by the engine's own whole-number rule (src/app/config.cpp),
// for the launch screen and the loader, which need it before the code has arrived: the content
// is 800 x 1200 units grown along the longer side to the screen's proportions, its scale the one
// that fits it into the screen's pixels, "@2x" pictures from a scale of 1.3. The screen is the
// canvas's pixels as SDL sizes them: its CSS box times the pixel ratio, cut to whole pixels.
var DisplayRule = (function () {
  function ceilDivide(a, b) { return (a - a % b) / b + (a % b ? 1 : 0); }
  function display(width, height) {
    if (width <= 0 || height <= 0) return null;
    var w = 2 * height > 3 * width ? 800 : ceilDivide(1200 * width, height);
    var h = 2 * height < 3 * width ? 1200 : ceilDivide(800 * height, width);
    var scale = Math.min(width / w, height / h);
    return {width: w, height: h, scale: scale, hiRes: scale >= 1.3};
  }
  function canvasPixels(canvas) {
    var box = canvas.getBoundingClientRect(), ratio = window.devicePixelRatio || 1;
    return {width: Math.floor(box.width * ratio), height: Math.floor(box.height * ratio)};
  }
  return {display: display, canvasPixels: canvasPixels};
})();

// The launch screen: the game's first screen painted by the page from its markup (#launch in
// index.html) and the first screen's pictures, before the code has arrived. Each picture is
// placed as the game places it, by the game's own display rule, so that the canvas's first
// frame lands on it without a jump; it is hidden in the task that draws that frame. A tap on
// a picture marked data-tap is kept and made, as a press and a release, on the game's target
// of that accessible name once the game shows its title. The pictures' files are fetched
// here, and the loader (web/loader.js) takes the same bodies and starts the code's own fetches
// once the first pictures are painted (LaunchScreen.firstIn), so that on a slow link they do
// not share it with the code.
//
// Markup: <img data-image="FILE" data-size="W H" data-at="middle|bottom DY" [data-fit="cover"]
// [data-opacity="A"] [data-tap="NAME"] [data-first]>, sizes in content units where "w" and "h" stand for
// the content area's; the picture is centred across, its centre DY units below the content
// area's middle or above its bottom edge. web/package.py adds each scale's file
// (data-1x, data-2x).
var LaunchScreen = (function () {
  'use strict';
  var root = document.getElementById('launch');
  var canvas = document.getElementById('canvas');
  var scripted = /[?&]script=/.test(window.location.search);
  var pictures = root ? Array.prototype.slice.call(root.querySelectorAll('img[data-image]')) : [];
  var usable = !scripted && pictures.length > 0 && pictures.every(function (p) {
    return p.dataset['1x'] && p.dataset['2x'];
  }) && typeof fetch === 'function';

  // The canvas's pixels as SDL sizes them: its CSS box times the pixel ratio, cut to whole
  // pixels; the content area fitted and centred in them.
  function screen() {
    var box = canvas.getBoundingClientRect();
    var pixels = DisplayRule.canvasPixels(canvas);
    var config = DisplayRule.display(pixels.width, pixels.height);
    if (!config) return null;
    return {box: box, pixels: pixels, config: config};
  }

  var api = {
    firstIn: Promise.resolve(),
    blob: function () { return undefined; },
    shown: function () {},
  };
  var first = usable ? screen() : null;
  if (!first) {
    if (root) root.hidden = true;
    return api;
  }
  api.scale = first.config.hiRes ? '2x' : '1x';

  function number(word, whole) { return word === 'w' || word === 'h' ? whole[word] : Number(word); }

  function place() {
    var at = screen();
    if (!at) return;
    var config = at.config;
    // Pixels of the canvas to the page's: SDL stretches its whole pixels over the CSS box.
    var kx = at.box.width / at.pixels.width, ky = at.box.height / at.pixels.height;
    var s = config.scale;
    var left = (at.pixels.width - config.width * s) / 2, top = (at.pixels.height - config.height * s) / 2;
    var area = {w: config.width, h: config.height};
    root.style.left = (at.box.left + left * kx) + 'px';
    root.style.top = (at.box.top + top * ky) + 'px';
    root.style.width = (config.width * s * kx) + 'px';
    root.style.height = (config.height * s * ky) + 'px';
    pictures.forEach(function (picture) {
      var size = picture.dataset.size.split(' ');
      var where = picture.dataset.at.split(' ');
      var w = number(size[0], area), h = number(size[1], area);
      var cy = (where[0] === 'bottom' ? area.h : area.h / 2) +
               (where[0] === 'bottom' ? -1 : 1) * Number(where[1]);
      var style = picture.style;
      style.left = ((area.w - w) / 2 * s * kx) + 'px';
      style.top = ((cy - h / 2) * s * ky) + 'px';
      style.width = (w * s * kx) + 'px';
      style.height = (h * s * ky) + 'px';
      if (picture.dataset.fit === 'cover') style.objectFit = 'cover';
      if (picture.dataset.opacity) style.opacity = picture.dataset.opacity;
    });
  }
  place();
  // A bar of the bytes that have come, shown only when the code is slow to come.
  setTimeout(function () {
    var loading = document.getElementById('loading');
    if (!shown && loading && !loading.className) loading.className = 'waiting';
  }, 1000);
  window.addEventListener('resize', function () { if (!root.hidden) place(); });

  // The pictures marked data-first (those that make the screen) are fetched first, side by
  // side, and shown together; the rest once those are painted, each shown as it comes.
  var bodies = {};
  function fetchBody(picture, after) {
    var url = picture.dataset[api.scale];
    bodies[url] = after.then(function () { return fetch(url); }).then(function (response) {
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
      return response.blob();
    });
    return settled(bodies[url]);
  }
  // Whether the picture came and decoded.
  function show(picture, blob) {
    if (!blob) return Promise.resolve(false);
    return new Promise(function (done) {
      picture.onload = function () { done(true); };
      picture.onerror = function () { done(false); };
      picture.src = URL.createObjectURL(blob);
    });
  }
  function settled(promise) { return promise.catch(function () { return null; }); }
  var firstOnes = pictures.filter(function (p) { return 'first' in p.dataset; });
  var others = pictures.filter(function (p) { return !('first' in p.dataset); });
  var firstBodies = Promise.all(firstOnes.map(function (p) { return fetchBody(p, Promise.resolve()); }));
  var firstShown = firstBodies.then(function (blobs) {
    return Promise.all(firstOnes.map(function (p, i) { return show(p, blobs[i]); }));
  });
  // The code's fetches wait until the screen is painted, not only fetched: on a slow link the
  // paint then shares no bandwidth with them, and the page's largest paint is not held to
  // what came after it. Where the browser reports that paint, they wait for its report (a
  // fetch begun between the frame and its presentation counts as the paint's own), else for
  // the task after the next frame. A hidden page paints nothing and the browser reports no
  // paint after the first input, so either ends the wait; so does a report that never comes,
  // and no picture to paint.
  api.firstIn = firstShown.then(function (shown) {
    return new Promise(function (done) {
      var ends = ['visibilitychange', 'pointerdown', 'keydown'];
      var observer = null;
      var late = null;
      var finished = false;
      function finish() {
        if (finished) return;
        finished = true;
        clearTimeout(late);
        if (observer) observer.disconnect();
        ends.forEach(function (type) { document.removeEventListener(type, ended, true); });
        setTimeout(done, 0);
      }
      function ended(event) {
        if (event.type !== 'visibilitychange' || document.hidden) finish();
      }
      if (document.hidden) return finish();
      ends.forEach(function (type) { document.addEventListener(type, ended, true); });
      var reported = typeof PerformanceObserver === 'function' &&
          (PerformanceObserver.supportedEntryTypes || []).indexOf('largest-contentful-paint') >= 0;
      if (!reported || !shown.some(Boolean)) return requestAnimationFrame(finish);
      observer = new PerformanceObserver(function (list) {
        if (list.getEntries().some(function (e) { return firstOnes.indexOf(e.element) >= 0; })) {
          finish();
        }
      });
      observer.observe({type: 'largest-contentful-paint', buffered: true});
      late = setTimeout(finish, 1000);
    });
  });
  others.forEach(function (p) {
    fetchBody(p, api.firstIn).then(function (blob) {
      show(p, blob);
    });
  });
  api.blob = function (url) { return bodies[url]; };
  api.kept = function () { return kept.slice(); };  // the taps still waiting for the game

  // Taps kept until the game shows its title, made then on their targets through its mirror of
  // the screen, each target once; a tap whose target that screen no longer shows is let go, so
  // that none waits for the title to come back at the end of a game.
  var kept = [];
  var pressed = null;
  var shown = false;
  root.addEventListener('pointerdown', function (event) {
    pressed = event.target.dataset && event.target.dataset.tap || null;
  });
  root.addEventListener('pointercancel', function () { pressed = null; });
  root.addEventListener('pointerup', function (event) {
    // A touch's events go to the picture it began on, wherever it is lifted: a finger slid
    // off the picture is no tap, as in the game.
    var name = event.target.dataset && event.target.dataset.tap;
    var box = event.target.getBoundingClientRect();
    var inside = event.clientX >= box.left && event.clientX <= box.right &&
        event.clientY >= box.top && event.clientY <= box.bottom;
    if (pressed && pressed === name && inside && kept.indexOf(name) < 0) kept.push(name);
    pressed = null;
    if (shown) tapKept();
  });
  var latest = null;  // the game's latest summary of its screen, as it sent it
  function tapKept() {
    // Hidden (the store opened by a kept tap), the game is paused: the rest wait till it is back.
    if (!kept.length || !latest || !Module.gameLoop || document.hidden) return;
    var message = JSON.parse(latest);
    if (message.screen.busy) return;
    var targets = message.screen.targets;
    var name = kept.shift();
    for (var i = 0; i < targets.length; i++) {
      if (targets[i].name !== name) continue;
      Module._loop_tap_target(Module.gameLoop, message.summary, i);
      return;
    }
    tapKept();
  }

  // The game's first frame is drawn in this task: the page's screen goes in the same one.
  api.shown = function () {
    if (shown) return;
    shown = true;
    root.hidden = true;
    var loading = document.getElementById('loading');
    if (loading && loading.className === 'waiting') loading.className = '';
    pictures.forEach(function (picture) {
      if (picture.src) URL.revokeObjectURL(picture.src);
    });
    var mirror = Module.onScreen;
    Module.onScreen = function (json) {
      if (mirror) mirror(json);
      latest = json;
      tapKept();
    };
  };
  return api;
})();
