// Runs inside the game's script before the runtime starts: the game's files, the box folder,
// the command line the page stands for, and where the game's output goes.
//   index.html               the game; the stored counters live in IndexedDB
//   index.html?script=NAME   the test script NAME (tests/scripts/) on the virtual clock, in a
//                            scratch folder; the trace goes to the console as warnings
//   index.html?trace         the game, with its trace in the console as warnings
(function () {
  var params = new URLSearchParams(window.location.search);
  var script = params.get('script');
  var trace = script !== null || params.has('trace');
  if (script !== null && !/^[A-Za-z0-9_.-]+$/.test(script)) script = '';

  // Standard output is the game's console; standard error its trace and messages.
  Module.print = function (line) { console.log(line); };
  Module.printErr = function (line) { console.warn(line); };

  // Called after every save (src/platform/sdl/web/idb_box_store.cpp). Saves come in bursts,
  // three at a first launch: one sync at a time, and one more for what was saved meanwhile.
  // A sync that fails is only logged; the player is not told, as on the desktop.
  var syncing = false, again = false;
  Module.syncBoxes = function () {
    if (script !== null) return;  // a scripted run's folder is not kept
    if (syncing) {
      again = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      if (error) console.warn('tavin: the saved boxes did not reach IndexedDB:', error);
      syncing = false;
      if (again) {
        again = false;
        Module.syncBoxes();
      }
    });
  };

  // Browsers let sound start only from a gesture: SDL waits for a touchstart, which does not
  // count as one in every browser, so the sound is resumed when a touch or click completes too.
  function resumeSound() {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (context && context.state === 'suspended') context.resume();
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'].forEach(function (type) {
    document.addEventListener(type, resumeSound, true);
  });

  // The files the game reads (fonts, settings, bank, sounds; a scripted run's asset folder and
  // script) are fetched by the page's loader (web/loader.js) and written here before main.
  // A decoded image wakes the game's loop (src/platform/sdl/web/browser_loop.cpp), which
  // sleeps while nothing is due.
  TavinAssets.wake = function () {
    if (Module.tavinLoop) Module._tavin_wake(Module.tavinLoop);
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // Keys reach the game only while the canvas has the focus; the page keeps its own.
    ENV.SDL_EMSCRIPTEN_KEYBOARD_ELEMENT = '#canvas';
    addRunDependency('game-files');
    TavinAssets.filesRead.then(function (read) {
      read.forEach(function (file) {
        var folder = file.path.substring(0, file.path.lastIndexOf('/'));
        if (!FS.analyzePath(folder).exists) FS.mkdirTree(folder);
        FS.writeFile(file.path, file.data);
      });
      removeRunDependency('game-files');
    });
    if (script !== null) {
      FS.mkdir('/scratch');
      return;
    }
    // Start-up reads the boxes, so main waits until IndexedDB has filled the folder.
    FS.mkdir('/box');
    FS.mount(IDBFS, {}, '/box');
    addRunDependency('box-folder');
    FS.syncfs(true, function (error) {
      if (error) console.warn('tavin: the stored boxes could not be read from IndexedDB:', error);
      removeRunDependency('box-folder');
    });
  });

  Module.postRun = Module.postRun || [];
  Module.postRun.push(function () {
    var canvas = Module.canvas;
    var args = ['--assets', '/assets',
                '--size', Math.round(canvas.clientWidth) + 'x' + Math.round(canvas.clientHeight)];
    if (script !== null) {
      args.push('--data-dir', '/scratch', '--script', '/scripts/' + script);
    } else {
      args.push('--data-dir', '/box');
    }
    if (trace) args.push('--trace', '-');
    var status = callMain(args);
    // Only a scripted run comes back from main; the game itself lives on in the main loop.
    if (script !== null) console.info('tavin: script ended with status ' + status);
  });
})();
