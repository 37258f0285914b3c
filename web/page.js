// The page's first script (web/package.py bundles it, after the manifest ASSET_FILES, with
// web/intact.js and web/loader.js into one content-hashed file): the game's Module and its
// canvas. Kept out of index.html so that the page's Content-Security-Policy allows no inline
// script.
var loading = document.getElementById('loading');
var fill = document.getElementById('fill');
var Module = {
  canvas: document.getElementById('canvas'),
  // emcc reports the download of the preloaded files as "... (done/total)".
  setStatus: function (text) {
    var m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
    if (m) fill.style.width = (100 * Number(m[1]) / Number(m[2])) + '%';
  },
  onRuntimeInitialized: function () { loading.style.display = 'none'; },
  onAbort: function () {
    loading.style.display = '';
    loading.className = 'failed';
    document.getElementById('status').textContent = 'The game could not start.';
  },
  // The game itself ends only when its start-up fails (the console has its line); a scripted
  // run reports its own status (web/pre.js).
  onExit: function (status) {
    if (status !== 0 && !/[?&]script=/.test(window.location.search)) Module.onAbort();
  },
};
// The sound device's context, made at the page's first press (on the launch screen too):
// browsers let sound start only from a gesture, and the first context a browser makes starts
// its audio service, one of the page's longest calls (about 55 ms), which the launch is not
// held up by. A click or a key is a gesture, so that press's own sound is heard at once; a
// touch is one only at its lift, so a first tap's click waits for it (web/pre.js resumes the
// context then). A scripted run plays no sound.
if (!/[?&]script=/.test(window.location.search)) {
  var makeSound = function () {
    ['pointerdown', 'touchstart', 'keydown', 'mousedown'].forEach(function (type) {
      document.removeEventListener(type, makeSound, true);
    });
    if (Module.SDL2 && Module.SDL2.audioContext) return;
    try {
      var Sound = window.AudioContext || window.webkitAudioContext;
      if (!Sound) return;
      Module.SDL2 = Module.SDL2 || {};
      Module.SDL2.audioContext = new Sound();
    } catch (e) {}  // without it, the game's sound makes its own (web_audio.cpp)
  };
  ['pointerdown', 'touchstart', 'keydown', 'mousedown'].forEach(function (type) {
    document.addEventListener(type, makeSound, true);
  });
}
Module.canvas.addEventListener('webglcontextlost', function (e) { e.preventDefault(); });
// Touches and clicks on the game keep the keyboard focus on it.
Module.canvas.addEventListener('pointerdown', function () {
  Module.canvas.focus({focusVisible: false});  // the ring is for keyboard players
});
// A long press on the game opens no context menu.
Module.canvas.addEventListener('contextmenu', function (e) { e.preventDefault(); });
