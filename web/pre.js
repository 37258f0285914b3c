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

  // Standard output is the game's console; standard error its trace and messages. The trace
  // comes a line at a time, dozens in a frame, and each console call costs the page about as
  // much as a frame's own work: the lines of one task go out in one call, a line per line.
  var errLines = [];
  function flushErr() {
    if (!errLines.length) return;
    var text = errLines.join('\n');
    errLines = [];
    console.warn(text);
  }
  Module.print = function (line) {
    flushErr();  // what came before stays before
    console.log(line);
  };
  Module.printErr = function (line) {
    if (!errLines.length) queueMicrotask(flushErr);
    errLines.push(line);
  };

  // Where the boxes live between visits: IndexedDB, or only memory where the browser offers
  // none (some private modes) or it cannot be read; then the game says so once and plays on.
  var kept = true;
  function keepInMemory(why) {
    kept = false;
    console.warn('page: ' + why + ': the counters are kept in memory only and will not last ' +
                 'beyond this page');
  }

  function hasIndexedDb() {
    try {
      return typeof indexedDB !== 'undefined' && indexedDB !== null;
    } catch (e) {
      return false;  // a page without storage rights may throw on the mere look
    }
  }

  function describe(error) {
    return error && error.name ? error.name + (error.message ? ': ' + error.message : '')
                               : String(error);
  }

  // The file system's sync neither listens for the abort of its transaction (what a full quota
  // gives) nor passes its errors on, so its callback might never come. Every transaction it
  // opens is watched and the first failure ends the sync, through the file system's own
  // callback so that it counts the sync as over; a sync that goes silent ends too. done is
  // called once.
  var kSyncPatienceMs = 10000;
  function syncFolder(populate, done) {
    var settled = false;
    var timer = setTimeout(function () {
      settle('no answer in ' + kSyncPatienceMs + ' ms', true);
    }, kSyncPatienceMs);
    function settle(error, unanswered) {
      if (settled) return;
      settled = true;
      clearTimeout(timer);
      done(error || null, !!unanswered);
    }
    try {
      FS.syncfs(populate, settle);
    } catch (e) {
      settle(e);
    }
  }
  function watchSyncTransactions() {
    var reconcile = IDBFS.reconcile;
    IDBFS.reconcile = function (src, dst, callback) {
      var called = false;
      function once(error) {
        if (called) return;
        called = true;
        callback(error);
      }
      var db = src.type === 'remote' ? src.db : dst.db;
      db.transaction = function () {
        var transaction = IDBDatabase.prototype.transaction.apply(db, arguments);
        transaction.addEventListener('abort', function () {
          once(transaction.error || 'the transaction was aborted');
        });
        transaction.addEventListener('error', function (event) {
          once((event.target && event.target.error) || transaction.error || 'a write failed');
        });
        return transaction;
      };
      try {
        reconcile(src, dst, once);
      } finally {
        delete db.transaction;
      }
    };
  }

  // Called after every save (src/platform/sdl/services/web/idb_box_store.cpp). Saves come in bursts,
  // three at a first launch: one sync at a time, and one more for what was saved meanwhile. A
  // sync writes the whole folder, so one that fails is simply tried again: at the next save,
  // after a while (a player's last save of a visit may be the one that failed) and as the page
  // is left; it is logged once until one lands again.
  // Storage cleared under the page closes the connection the file system keeps: a sync that
  // fails forgets it and is tried once more at once on a connection opened again (which makes
  // the database afresh if it is gone), before it counts as failed. The connection forgotten is
  // closed, or every failed retry would keep one open; not one a sync that gave no answer may
  // still be using (closing it would make that sync's next transaction throw).
  function syncBack(retry, done) {
    syncFolder(false, function (error, unanswered) {
      if (!error || !retry) return done(error);
      var forgotten = IDBFS.dbs['/box'];
      delete IDBFS.dbs['/box'];
      if (forgotten && !unanswered) forgotten.close();
      syncBack(false, done);
    });
  }
  var kSyncRetryMs = 10000;
  var syncing = false, again = false, failing = false, retry = null;
  Module.syncBoxes = function () {
    if (script !== null || !kept) return;  // a scripted run's folder is not kept
    if (syncing) {
      again = true;
      return;
    }
    clearTimeout(retry);
    retry = null;
    syncing = true;
    syncBack(true, function (error) {
      if (error && !failing) {
        console.warn('page: the saved boxes did not reach IndexedDB (' + describe(error) +
                     '); they are tried again until they do');
      } else if (!error && failing) {
        console.info('page: the saved boxes reached IndexedDB again');
      }
      failing = !!error;
      syncing = false;
      if (again) {
        again = false;
        Module.syncBoxes();
      } else if (failing) {
        retry = setTimeout(Module.syncBoxes, kSyncRetryMs);
      }
    });
  };
  document.addEventListener('visibilitychange', function () {
    if (document.hidden && failing && !syncing) Module.syncBoxes();
  });

  // Browsers let sound start only from a gesture, and not every browser counts a touchstart
  // as one, so the sound is resumed when a touch or click completes too; never while the game
  // holds its sounds paused (web_audio.cpp).
  function resumeSound() {
    var context = Module.SDL2 && Module.SDL2.audioContext;
    if (Module.sounds && Module.sounds.paused) return;
    if (context && context.state === 'suspended') context.resume();
  }
  ['touchend', 'pointerup', 'mousedown', 'keydown', 'click'].forEach(function (type) {
    document.addEventListener(type, resumeSound, true);
  });

  // SDL reports a touch the browser cancelled (the system took it: a call, an edge swipe) as
  // lifted; the game asks here which were cancelled (loop/web/touch_cancels.cpp), so that
  // such a touch is no tap. Noted before SDL's own listeners see the event.
  Module.cancelledTouches = new Set();
  document.addEventListener('touchstart', function (e) {
    for (var i = 0; i < e.changedTouches.length; i++) {
      Module.cancelledTouches.delete(e.changedTouches[i].identifier);
    }
  }, true);
  document.addEventListener('touchcancel', function (e) {
    for (var i = 0; i < e.changedTouches.length; i++) {
      Module.cancelledTouches.add(e.changedTouches[i].identifier);
    }
  }, true);

  // A page may open a tab only in a gesture's wake, and a touch's press is none (its release
  // is): a link the game opens on a press, or for a tap kept from before the game ran, opens
  // at the next release, key or click. A cancelled touch takes its link with it.
  var waitingUrl = null;
  var pointersDown = 0;
  function openTab(url) { window.open(url, '_blank', 'noopener'); }
  Module.openUrl = function (url) {
    var activation = navigator.userActivation;
    if (activation ? activation.isActive : pointersDown === 0) return openTab(url);
    waitingUrl = url;
  };
  document.addEventListener('pointerdown', function () { pointersDown++; }, true);
  ['touchend', 'pointerup', 'click', 'keydown'].forEach(function (type) {
    document.addEventListener(type, function () {
      if (type === 'pointerup') pointersDown = Math.max(0, pointersDown - 1);
      if (waitingUrl === null) return;
      var url = waitingUrl;
      waitingUrl = null;
      openTab(url);
    }, true);
  });
  ['touchcancel', 'pointercancel'].forEach(function (type) {
    document.addEventListener(type, function () {
      if (type === 'pointercancel') pointersDown = Math.max(0, pointersDown - 1);
      waitingUrl = null;
    }, true);
  });

  // The files the game reads (settings, bank, sounds; a scripted run's asset folder, script
  // and fonts) are fetched by the page's loader (web/loader.js) and written here before main;
  // the game's fonts once its title is on the screen.
  // A decoded image wakes the game's loop (src/platform/sdl/loop/web/browser_loop.cpp), which
  // sleeps while nothing is due.
  AssetLoader.wake = function () {
    if (Module.gameLoop) Module._loop_wake(Module.gameLoop);
  };

  // Where text is measured and drawn: a canvas off the page, or one never put on it where the
  // browser has no OffscreenCanvas (Firefox before 105, Safari before 16.4).
  Module.textCanvas = function () {
    if (typeof OffscreenCanvas === 'function') return new OffscreenCanvas(1, 1);
    var canvas = document.createElement('canvas');
    canvas.width = canvas.height = 1;
    return canvas;
  };

  // The game's text is the browser's (src/platform/sdl/text/web/): each bundled face becomes a
  // FontFace of its own family, found by its file's path with the metrics and code points the
  // package read from it. A face that fails to load is left out, and the first text set in it
  // says which. Every bundled face is known from the start, by the manifest; each is loaded
  // once its file has come.
  Module.gameFaces = {};
  ASSET_FILES.files.forEach(function (f) {
    if (!f.face) return;
    var name = f.path.substring(f.path.lastIndexOf('/') + 1).replace(/\.[^.]*$/, '');
    Module.gameFaces[f.path] = {family: 'game ' + name, face: null, info: f.face};
  });
  function loadFace(file) {
    var known = Module.gameFaces[file.path];
    var face = new FontFace(known.family, file.data);
    return face.load().then(function () {
      document.fonts.add(face);
      known.face = face;
    }, function (error) {
      console.error('page: cannot load the face ' + file.path + ': ' + error);
    });
  }

  // Each file into the file system, but the faces, which are loaded into the page instead.
  function writeFiles(read) {
    var faces = [];
    read.forEach(function (file) {
      if (file.face) return faces.push(loadFace(file));
      var folder = file.path.substring(0, file.path.lastIndexOf('/'));
      if (!FS.analyzePath(folder).exists) FS.mkdirTree(folder);
      FS.writeFile(file.path, file.data);
    });
    return Promise.all(faces);
  }

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    // Keys reach the game only while the canvas has the focus; the page keeps its own.
    ENV.SDL_EMSCRIPTEN_KEYBOARD_ELEMENT = '#canvas';
    addRunDependency('game-files');
    AssetLoader.filesRead.then(writeFiles).then(function () {
      // A scripted run measures from its first step: its faces came with its files. The
      // game's come after the title's first frame, and it takes no touch until they are in
      // (src/platform/sdl/loop/web/browser_loop.cpp).
      if (script !== null) Module.gameFacesIn = true;
      removeRunDependency('game-files');
    });
    if (script === null && AssetLoader.faces) {
      AssetLoader.faces.then(writeFiles).then(function () {
        Module.gameFacesIn = true;
        AssetLoader.wake();
      });
    }
    if (script !== null) {
      FS.mkdir('/scratch');
      return;
    }
    // Start-up reads the boxes, so main waits until IndexedDB has filled the folder. Boxes that
    // could not be read are never written back over.
    FS.mkdir('/box');
    if (!hasIndexedDb()) {
      keepInMemory('this browser offers no IndexedDB');
      return;
    }
    watchSyncTransactions();
    FS.mount(IDBFS, {}, '/box');
    addRunDependency('box-folder');
    syncFolder(true, function (error) {
      if (error) {
        keepInMemory('the stored counters could not be read from IndexedDB (' + describe(error) +
                     ')');
      }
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
      // A scripted run may fix its random choices, to be compared with the desktop's.
      var seed = params.get('seed');
      if (seed !== null && /^[0-9]{1,18}$/.test(seed)) args.push('--seed', seed);
    } else {
      args.push('--data-dir', '/box');
    }
    if (trace) args.push('--trace', '-');
    var status = callMain(args);
    // Only a scripted run comes back from main; the game itself lives on in the main loop.
    if (script !== null) {
      flushErr();
      console.info('page: script ended with status ' + status);
    }
  });
})();
