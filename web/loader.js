// The page's loader (bundled after web/page.js and web/intact.js by web/package.py). Once the
// launch screen's first pictures are painted (web/launch.js fetches the title's images at the one
// scale this screen takes; the loader takes their bodies, checked as its own), it starts every
// other fetch the title needs at once: the wasm and the files the game reads at start-up
// (web/pre.js writes them into its file system before main). The title's images are decoded
// by the browser (createImageBitmap, off the main thread) as they arrive. The game's faces and then the other images are fetched after
// the title's first frame, the images decoded when a screen asks for them; a bitmap is let go once the game no longer shows its
// file. `?script=NAME` fetches the plain asset folder and the one test script instead, and
// nothing at all when the build has no such script. Every file is checked on arrival
// (web/intact.js) before the game sees it.
var AssetLoader = (function () {
  var params = new URLSearchParams(window.location.search);
  var script = params.get('script');
  var files = ASSET_FILES.files;

  // "@2x" or not as the game will choose it, by the display rule launch.js defines (the page's
  // copy of the engine's whole-number rule); the launch screen, when it shows, has chosen.
  var display = DisplayRule.display;
  var canvasPixels = DisplayRule.canvasPixels(document.getElementById('canvas'));
  var pixels = [canvasPixels.width, canvasPixels.height];  // the screen the game will be given
  var config = display(pixels[0], pixels[1]);
  var launch = window.LaunchScreen || {firstIn: Promise.resolve(), blob: function () {}};
  var scale = launch.scale || (config !== null && config.hiRes ? '2x' : '1x');

  function kind(name) {
    return files.filter(function (f) { return f.kind === name; })[0];
  }

  function failed(error, text) {
    console.error('page: ' + error);
    var loading = document.getElementById('loading');
    if (loading) {
      loading.style.display = '';
      loading.className = 'failed';
      document.getElementById('status').textContent = text || 'The game could not start.';
    }
  }

  var bodies = {};
  function fetchBlob(entry) {
    var fetched = !bodies[entry.url] && launch.blob(entry.url);
    var fresh = function () { return fetchIntact(entry.url).then(function (r) { return r.blob(); }); };
    if (fetched) {
      bodies[entry.url] = fetched.then(function (blob) { return checked(entry.url, blob); }, fresh);
    }
    if (!bodies[entry.url]) bodies[entry.url] = fresh();
    // One that could not be fetched (the link gone a while) is asked for again next time.
    var body = bodies[entry.url];
    body.catch(function () { if (bodies[entry.url] === body) delete bodies[entry.url]; });
    return body;
  }
  // A body the launch screen fetched, held to the same check.
  function checked(url, blob) {
    return isIntact(url, new Response(blob)).then(function (intact) {
      return intact ? blob : refetchPastCaches(url).then(function (r) { return r.blob(); });
    });
  }

  // The code's bytes are counted as they come (its size as the server sends it is not known).
  function counted(response, progress) {
    if (!response.ok || !response.body || typeof TransformStream === 'undefined') return response;
    var body = response.body.pipeThrough(new TransformStream({
      transform: function (chunk, out) {
        progress(chunk.byteLength);
        out.enqueue(chunk);
      },
    }));
    return new Response(body, {status: response.status, headers: response.headers});
  }

  // The wasm compiles from its first bytes as they come, while its bytes are checked beside,
  // and the runtime only instantiates it: compiled when the game's script asks, every byte
  // arrived by then would be taken at once, inside that script's task. A copy that fails
  // either is fetched again past the caches and compiled from its bytes (a server that does
  // not say application/wasm takes that way too).
  function startCode(code, progress) {
    var first = launch.firstIn.then(function () { return fetch(code.url); })
        .then(function (response) { return counted(response, progress); });
    var compiled = first.then(function (response) {
      if (!WebAssembly.compileStreaming) throw new Error('no streaming');
      return Promise.all([isIntact(code.url, response), WebAssembly.compileStreaming(response)]);
    }).then(function (checked) {
      if (!checked[0]) throw new Error(code.url + ' is not the file its name hashes');
      return checked[1];
    });
    compiled.catch(function () {});  // taken up when the runtime asks
    Module.instantiateWasm = function (imports, receive) {
      compiled.then(function (module) {
        return WebAssembly.instantiate(module, imports).then(function (instance) {
          return {instance: instance, module: module};
        });
      }, function () {
        return refetchPastCaches(code.url).then(function (r) { return r.arrayBuffer(); })
            .then(function (bytes) { return WebAssembly.instantiate(bytes, imports); });
      }).then(function (result) { receive(result.instance, result.module); }, failed);
      return {};
    };
    return first;
  }

  // The game's script, added once the page knows it will run (its tag would fetch it anyway)
  // and the launch screen is painted.
  function startScript(js, progress) {
    var tag = document.createElement('script');
    tag.src = js.url;
    tag.async = true;
    tag.onload = function () { progress(js.bytes); };
    tag.onerror = function () { failed(js.url + ' did not load'); };
    document.body.appendChild(tag);
  }

  // What the game reads through its file system before main, with the loading bar (of those,
  // the code and the game's script).
  function readStartFiles(code, js) {
    var startFiles = files.filter(function (f) {
      if (script !== null) {
        return (f.phase === 'script' && f.kind === 'file') || f.path === '/scripts/' + script ||
            (f.kind === 'file' && f.path.indexOf('/fonts/') === 0);
      }
      return f.phase === 'title' && f.kind === 'file';
    });
    var total = startFiles.reduce(function (sum, f) { return sum + f.bytes; },
                                  code.bytes + js.bytes);
    var arrived = 0;
    function progress(bytes) {
      arrived += bytes;
      var fill = document.getElementById('fill');
      if (fill) fill.style.width = Math.min(100, 100 * arrived / total) + '%';
    }
    var read = launch.firstIn.then(function () {
      return Promise.all(startFiles.map(function (entry) {
        return fetchBlob(entry).then(function (blob) { return blob.arrayBuffer(); })
            .then(function (buffer) {
              progress(entry.bytes);
              return {path: entry.path, data: new Uint8Array(buffer), face: entry.face};
            });
      }));
    });
    read.catch(failed);
    return {read: read, progress: progress};
  }

  // A scripted run of a script the build does not hold: a message, and nothing fetched.
  if (script !== null && !files.some(function (f) { return f.path === '/scripts/' + script; })) {
    failed('no test script ' + script, 'There is no test script named "' + script + '".');
    return {scale: scale, scripted: true, missing: true, filesRead: new Promise(function () {}),
            decodes: {}};
  }
  var code = kind('wasm');
  var start = readStartFiles(code, kind('js'));
  startCode(code, start.progress);
  launch.firstIn.then(function () {
    startScript(kind('js'), start.progress);
    if (script === null) setTimeout(makeContext, 0);
  });
  return imagesApi(start.read);

  // The canvas's WebGL context, made in a task of its own while the code is on its way: the
  // game's window takes it (GL_PREINITIALIZED_CONTEXT) instead of making it inside the task
  // that opens the window, one of the page's longest. The attributes are the ones SDL's window
  // asks for; without WebGL the window's own attempt fails as before. A scripted run draws on
  // no canvas.
  function makeContext() {
    // A throttled timer (a tab in the background) may come after the game made its own.
    if (Module.preinitializedWebGLContext !== undefined || Module.calledRun) return;
    var canvas = document.getElementById('canvas');
    // The size SDL's window first probes with: only its final sizing makes the buffer again.
    canvas.width = canvas.height = 1;
    Module.preinitializedWebGLContext = canvas.getContext(
        'webgl', {alpha: false, depth: true, stencil: false, antialias: false});
  }

  // Images by the game's file name ("env1.jpg"): the entry of this scale, and once decoded
  // its bitmap. state: 0 not decoded, 1 decoded, 2 cannot be decoded.
  function imagesApi(filesRead) {
    var images = {};
    var facesAsked;
    var faceFiles = script === null ? files.filter(function (f) { return f.face; }) : [];
    if (script === null) {
      files.forEach(function (f) {
        if (f.kind === 'image' && f.scale === scale) images[f.name] = {entry: f, state: 0};
      });
      // Offline the worker holds the scale it was told: a launch at another (a tablet turned)
      // draws that scale's file rather than nothing.
      files.forEach(function (f) {
        if (f.kind === 'image' && f.scale !== scale && images[f.name]) images[f.name].other = f;
      });
    }
    var api = {
      scale: scale,
      pixels: pixels,  // the screen, as the game will be given it
      display: display,
      scripted: script !== null,
      filesRead: filesRead,
      decodes: {},  // by file: how often it was decoded (for bench/web)
      wake: function () {},  // set by web/pre.js: the game looks again
      request: function (name) {
        var image = images[name];
        if (!image) return 2;
        if (image.state === 0 && !image.decoding) decode(image, name);
        return image.state;
      },
      // The decoded file: {width, height, rows, bands}, its bands of `rows` rows from the top.
      bitmap: function (name) { return images[name] && images[name].bitmap; },
      release: function (name) {
        var image = images[name];
        if (image && image.unfetched) {  // tried again by the next screen that shows it
          image.unfetched = false;
          image.state = 0;
        }
        if (!image || image.state === 2) return;
        if (image.bitmap) closed(image.bitmap);
        image.bitmap = null;
        image.decoding = null;
        image.state = 0;
      },
      // The faces, fetched after the title's first frame, which writes no text (web/pre.js
      // loads them); a face that cannot be fetched is left out. A scripted run reads them
      // before main.
      faces: new Promise(function (done) { facesAsked = done; }).then(function () {
        return Promise.all(faceFiles.map(function (entry) {
          return fetchBlob(entry).then(function (blob) { return blob.arrayBuffer(); })
              .then(function (buffer) {
                return {path: entry.path, data: new Uint8Array(buffer), face: entry.face};
              }, function (error) {
                console.error('page: cannot fetch the face ' + entry.url + ': ' + error);
                return null;
              });
        }));
      }).then(function (read) { return read.filter(Boolean); }),
      // The title is on the screen: the rest is fetched while the player reads it, the faces
      // first, which its first touch waits for.
      firstFrame: function () {
        if (api.shown) return;
        api.shown = true;
        performance.mark('first-frame');
        if (launch.shown) launch.shown();
        window.dispatchEvent(new Event('first-frame'));  // web/app.js
        facesAsked();
        api.faces.then(function () {
          Object.keys(images).forEach(function (name) { fetchBlob(images[name].entry); });
        });
      },
    };
    // A decoded file is kept as bands of rows, each uploaded in a task of its own: a whole
    // full-screen picture at once held the page for 10 to 20 ms in Chromium. A band within
    // the file's clear rows (the manifest's, from web/package.py) is null: a new texture is
    // already clear, so it is not uploaded (most of the title's art is transparent).
    var kBandPixels = 1 << 18;
    var asDecoded = {premultiplyAlpha: 'none', colorSpaceConversion: 'none'};
    function inBands(bitmap, clearRows) {
      var rows = Math.max(1, Math.floor(kBandPixels / bitmap.width));
      var bands = [];
      for (var y = 0; y < bitmap.height; y += rows) {
        var end = Math.min(y + rows, bitmap.height);
        var clear = clearRows.some(function (run) { return run[0] <= y && end <= run[1]; });
        bands.push(clear ? null
                         : createImageBitmap(bitmap, 0, y, bitmap.width, end - y, asDecoded));
      }
      return Promise.all(bands).then(function (made) {
        var picture = {width: bitmap.width, height: bitmap.height, rows: rows, bands: made};
        bitmap.close();
        return picture;
      }, function (error) {
        bitmap.close();
        throw error;
      });
    }
    function closed(picture) {
      picture.bands.forEach(function (band) { if (band) band.close(); });
    }
    function decode(image, name) {
      api.decodes[name] = (api.decodes[name] || 0) + 1;
      var used = image.entry;
      var decoding = image.decoding = fetchBlob(used).catch(function (error) {
        if (!image.other) throw error;
        used = image.other;
        return fetchBlob(used);
      }).then(function (blob) {
        return createImageBitmap(blob, asDecoded);
      }, function (error) {
        image.unfetched = true;
        throw error;
      }).then(function (bitmap) { return inBands(bitmap, used.clearRows || []); });
      decoding.then(function (picture) {
        if (image.decoding !== decoding) return closed(picture);  // let go meanwhile
        image.bitmap = picture;
        image.state = 1;
        api.wake();
      }, function (error) {
        console.warn('page: cannot ' + (image.unfetched ? 'fetch ' : 'decode ') + image.entry.url +
                     ': ' + error);
        image.state = 2;
        api.wake();
      });
    }
    Object.keys(images).forEach(function (name) {
      if (images[name].entry.phase === 'title') api.request(name);
    });
    return api;
  }
})();
