// The page as an app around the game: the offline worker, a mirror of the screen for screen
// readers and keyboards, the back button during a game, and the phone turned sideways.
// The game tells what its screen shows through Module.onScreen (src/platform/sdl/loop/web/).
(function () {
  'use strict';
  var params = new URLSearchParams(window.location.search);
  var scripted = params.has('script');

  // A new version of the files waits in the worker until no page of this one is open, so a
  // game under way never changes; the next launch gets it. The worker is told this screen's
  // image scale, and Module.offline settles once those images are cached too. It installs
  // once the game's first frame is up (a scripted run: once the page has loaded), so that its
  // own fetches never share the link with the files that frame waits for.
  // A link to a script the build does not hold fetches nothing: the page only says so.
  var missing = typeof AssetLoader !== 'undefined' && AssetLoader.missing;
  if ('serviceWorker' in navigator && !missing) {
    window.addEventListener(scripted ? 'load' : 'first-frame', function () {
      navigator.serviceWorker.register('sw.js').then(function () {
        return navigator.serviceWorker.ready;
      }).then(function (registration) {
        if (scripted || typeof AssetLoader === 'undefined') return;
        var channel = new MessageChannel();
        Module.offline = new Promise(function (done) {
          channel.port1.onmessage = function (event) { done(event.data); };
        });
        registration.active.postMessage({scale: AssetLoader.scale}, [channel.port2]);
      }).catch(function (error) {
        console.info('page: no offline copy:', String(error));
      });
    });
  }
  if (scripted) return;  // a scripted run takes no input and keeps no history

  var canvas = document.getElementById('canvas');
  var mirror = document.getElementById('mirror');
  var spoken = document.getElementById('spoken');
  var controls = document.getElementById('controls');
  var turn = document.getElementById('turn');
  var leave = document.getElementById('leave');

  // --- Holding the game: paused while the phone is sideways or the player is asked. ---
  var holds = {};
  function hold(reason, on) {
    if (on) holds[reason] = true; else delete holds[reason];
    var held = Object.keys(holds).length > 0;
    mirror.inert = held;
    if (Module.gameLoop) Module._loop_hold(Module.gameLoop, held ? 1 : 0);
  }
  Module.onGameLoop = function () { hold('', false); };  // what holds it already

  var sideways = window.matchMedia('(orientation: landscape) and (max-height: 500px) and (pointer: coarse)');
  var beforeTurn = null;  // what had the focus when the phone was turned: it gets it again
  function turned() {
    if (sideways.matches && turn.hidden) beforeTurn = document.activeElement;
    turn.hidden = !sideways.matches;
    hold('turned', sideways.matches);  // the mirror made inert, its focus went
    if (sideways.matches || !beforeTurn) return;
    if (beforeTurn !== document.body && document.contains(beforeTurn)) beforeTurn.focus();
    beforeTurn = null;
  }
  sideways.addEventListener('change', turned);
  turned();

  // --- The screen, mirrored: the game says what it shows, what can be acted on and by what
  // name; the page holds none of the game's words or rules. ---
  var screen = {number: 0, home: true, texts: [], targets: [], busy: true, size: [1, 1]};
  var summary = 0;
  var tapped = false;      // a tap asked for; no second one until the game has answered
  var buttons = [];        // the buttons shown, in the order of the game's targets
  var stayed = null;       // the buttons still shown when the focused one went
  var keyed = false;       // the mirror has had the focus since the canvas last had it

  Module.onScreen = function (json) {
    var message = JSON.parse(json);
    var before = screen;
    summary = message.summary;
    screen = message.screen;
    tapped = false;
    if (!screen.busy) speak();
    showButtons(screen.number !== before.number || before.busy);
    backEntry();
  };

  // A new screen or panel is read whole; on the same one, only what came since.
  var heard = {number: -1, texts: []};
  function speak() {
    var fresh;
    if (screen.number !== heard.number) {
      fresh = screen.texts.slice();
    } else {
      var left = heard.texts.slice();
      fresh = screen.texts.filter(function (t) {
        var k = left.indexOf(t);
        if (k < 0) return true;
        left.splice(k, 1);
        return false;
      });
    }
    heard = {number: screen.number, texts: screen.texts.slice()};
    if (fresh.length) spoken.textContent = fresh.join('\n');
  }

  // Content units to the page's pixels: the game's content fits the canvas, centred.
  function placer() {
    var r = canvas.getBoundingClientRect();
    var s = Math.min(r.width / screen.size[0], r.height / screen.size[1]);
    var x0 = r.left + (r.width - screen.size[0] * s) / 2, y0 = r.top + (r.height - screen.size[1] * s) / 2;
    return function (button, box) {
      button.style.left = (x0 + box[0] * s) + 'px';
      button.style.top = (y0 + box[1] * s) + 'px';
      button.style.width = (box[2] * s) + 'px';
      button.style.height = (box[3] * s) + 'px';
    };
  }

  // The focus moves only while the mirror holds it (a keyboard or a screen reader): touches
  // and clicks go to the canvas, which keeps the focus, so they never draw a focus ring here.
  function showButtons(newScreen) {
    var place = placer();
    // Tabbed past the last button, a keyboard player's focus is on the page's body.
    var hadFocus = controls.contains(document.activeElement) ||
        (keyed && document.activeElement === document.body);
    var kept = {};
    var next = [];
    (screen.busy ? [] : screen.targets).forEach(function (target, index) {
      var button = null;
      for (var i = 0; i < buttons.length; i++) {
        if (buttons[i].textContent === target.name && !kept[i]) { button = buttons[i]; kept[i] = true; break; }
      }
      if (!button) {
        button = document.createElement('button');
        button.type = 'button';
        button.textContent = target.name;
        button.addEventListener('click', activate);
      }
      button.index = index;
      place(button, target.box);
      next.push(button);
    });
    buttons.forEach(function (b, i) { if (!kept[i]) b.remove(); });
    // In the game's order, moving only a button out of its place: a button taken out of the
    // page, even to go back at once, loses the focus (a tap that left the screen as it was).
    next.forEach(function (b, i) {
      if (controls.children[i] !== b) controls.insertBefore(b, controls.children[i] || null);
    });
    buttons = next;
    // The focused button went (an answer given, a fade): the focus waits on the mirror itself,
    // never going to a button that was already there (a second Enter on a decided answer would
    // spend a hint), until a new screen's first button or a button new on this one takes it.
    if (hadFocus && !controls.contains(document.activeElement)) {
      controls.focus();
      stayed = buttons.slice();
    }
    if (document.activeElement !== controls) stayed = null;
    var first = newScreen ? buttons[0] :
        stayed && buttons.filter(function (b) { return stayed.indexOf(b) < 0; })[0];
    if (hadFocus && first) {
      first.focus();
      stayed = null;
    }
  }

  controls.addEventListener('focusin', function () { keyed = true; });
  canvas.addEventListener('focus', function () { keyed = false; });

  // A key held down repeats: one press acts once, not again on whatever takes the focus next.
  controls.addEventListener('keydown', function (e) {
    if (e.repeat && (e.key === 'Enter' || e.key === ' ')) e.preventDefault();
  }, true);

  function activate(event) {
    var button = event.currentTarget;
    if (tapped || !Module.gameLoop || Object.keys(holds).length) return;
    tapped = true;
    Module._loop_tap_target(Module.gameLoop, summary, button.index);
  }

  // Tab on the game goes on to the buttons here, as on any page: the game takes no Tab, and
  // SDL would keep it from the browser.
  window.addEventListener('keydown', function (e) {
    if (e.key === 'Tab' && e.target === canvas) e.stopPropagation();
  }, true);

  window.addEventListener('resize', function () {
    var place = placer();
    buttons.forEach(function (b) { place(b, screen.targets[b.index].box); });
  });

  // --- Back during a game: one history entry for the game; back asks before leaving. ---
  // A reload in a game keeps its entry, on top, while the page starts on its first screen:
  // taken as ours, it is left there as at a game's end, so back leaves the page again.
  var entry = !!(history.state && history.state.game);  // the game's history entry is there
  var leaving = false;    // a back of our own, not the player's
  var asked = null;       // what had the focus when back was pressed: it gets it again
  function backEntry() {
    if (screen.busy) return;
    var playing = !screen.home;  // the game's first screen is where a game starts
    if (playing && !entry) {
      history.pushState({game: true}, '');
      entry = true;
    } else if (!playing && entry && history.state && history.state.game) {
      entry = false;
      leaving = true;
      history.back();  // the first screen again: back leaves the page as usual
    }
  }
  window.addEventListener('popstate', function () {
    if (leaving) { leaving = false; return; }
    if (!entry || (history.state && history.state.game)) return;
    entry = false;
    asked = document.activeElement;
    leave.hidden = false;
    hold('leave', true);
    document.getElementById('stay').focus();
  });
  document.getElementById('stay').addEventListener('click', function () {
    leave.hidden = true;
    hold('leave', false);
    history.pushState({game: true}, '');
    entry = true;
    if (asked && asked !== document.body && document.contains(asked)) asked.focus();
    else if (buttons.length) buttons[0].focus();
  });
  document.getElementById('go').addEventListener('click', function () {
    history.back();
    // Nothing before the game in this tab (an installed app, a link opened anew): the game is
    // left for its first screen.
    setTimeout(function () { location.replace(location.href); }, 1000);
  });
  leave.addEventListener('keydown', function (e) {
    if (e.key === 'Escape') document.getElementById('stay').click();
  });
})();
