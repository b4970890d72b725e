// The page around the game: the downloads and their loading bar, the WebGL2 check, the game's
// arguments, pause while hidden and sound unlocked by the first touch. The game itself is overhead.js / overhead.wasm,
// with its content in overhead.data.
(function () {
  'use strict';
  var cover = document.getElementById('cover');
  var fill = document.getElementById('fill');
  var statusLine = document.getElementById('status');
  var canvas = document.getElementById('canvas');
  var started = performance.now();

  function tell(message) {
    document.getElementById('bar').style.display = 'none';
    statusLine.textContent = message;
    cover.classList.remove('hidden');
  }

  // The program and the content download, and the program compiles, while the WebGL2 check
  // below waits for the browser to start its GPU side (a quarter of a second the first time).
  var downloads = window.AbortController ? new AbortController() : null;
  var program = null;
  var content = null;
  if (typeof WebAssembly === 'object') {
    var bar = downloadBar();
    program = compileProgram('overhead.wasm', bar);
    content = download('overhead.data', bar).then(function (response) { return response.arrayBuffer(); });
    // Aborted when the check fails, which is told on its own.
    program.catch(function () {});
    content.catch(function () {});
  }

  if (!program || !document.createElement('canvas').getContext('webgl2')) {
    if (downloads) downloads.abort();
    tell('Overhead needs WebGL2 and WebAssembly, which this browser does not offer (or has switched off). ' +
         'A current Chrome, Firefox, Edge or Safari plays it.');
    window.overhead = { failed: 'no WebGL2' };
    return;
  }

  // What the address may ask of a run: scripted play for tests and demos, never a path.
  var query = new URLSearchParams(location.search);
  var args = ['--data-dir', '/data'];
  if (query.has('autoplay')) args.push('--autoplay');
  if (query.has('trace')) args.push('--trace', '/trace.jsonl');
  // An analytics endpoint on this machine only (tests, a local collector); a published page
  // takes its endpoint from the content.
  var analytics = query.get('analytics');
  if (analytics !== null && /^http:\/\/127\.0\.0\.1:[0-9]{1,5}\/[A-Za-z0-9_\/-]*$/.test(analytics)) {
    args.push('--analytics-url', analytics);
  }
  ['frames', 'seed'].forEach(function (name) {
    var value = query.get(name);
    if (value !== null && /^[0-9]{1,19}$/.test(value)) args.push('--' + name, value);
  });

  var state = { started: started, firstFrame: null, failed: null };
  window.overhead = state;

  window.Module = {
    arguments: args,
    canvas: canvas,
    // SDL would look for a display otherwise; the page is the display.
    preRun: [function () { ENV.SDL_VIDEODRIVER = 'emscripten'; }],
    // The program compiled while it downloaded (above).
    instantiateWasm: function (imports, receive) {
      program.then(function (module) { return WebAssembly.instantiate(module, imports); })
        .then(function (instance) { receive(instance); }, function (error) { Module.onAbort(error); });
      return {};
    },
    // The content, already downloaded (overhead.js is fetched once it is).
    getPreloadedPackage: function () { return contentBytes; },
    postRun: [function () {
      // main has set up the frame loop; the next animation frame draws the first picture.
      requestAnimationFrame(function () {
        requestAnimationFrame(function () {
          state.firstFrame = performance.now();
          cover.classList.add('hidden');
        });
      });
    }],
    onAbort: function (what) {
      state.failed = String(what);
      tell('Overhead stopped: ' + what);
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onSaveProblem: function (error) { state.saveProblem = error; },
  };

  // The trace of a ?trace run, for tests: the lines written so far.
  state.trace = function () {
    try {
      return FS.readFile('/trace.jsonl', { encoding: 'utf8' });
    } catch (e) {
      return '';
    }
  };
  // Resolves once every committed save step is in the browser's storage.
  state.saved = function () { return Module.overheadSaved ? Module.overheadSaved() : Promise.resolve(true); };

  // A hidden page neither plays nor sounds; it goes on where it stopped.
  function audio() { return Module.SDL2 && Module.SDL2.audioContext; }
  document.addEventListener('visibilitychange', function () {
    if (!Module.pauseMainLoop) return;
    if (document.hidden) {
      Module.pauseMainLoop();
      if (audio()) audio().suspend();
    } else {
      Module.resumeMainLoop();
      if (audio()) audio().resume();
    }
  });
  // Browsers start sound only from a gesture; a touch's end counts where its start does not.
  ['touchend', 'pointerup', 'keydown'].forEach(function (kind) {
    document.addEventListener(kind, function () {
      if (audio() && audio().state === 'suspended' && !document.hidden) audio().resume();
    }, { passive: true });
  });

  var contentBytes = null;
  function downloadFailed() { tell('The game could not be downloaded. Reload the page to try again.'); }
  Promise.all([program, content]).then(function (results) {
    contentBytes = results[1];
    var script = document.createElement('script');
    script.src = 'overhead.js';
    script.onerror = downloadFailed;
    document.body.appendChild(script);
  }, downloadFailed);

  // The loading bar: the bytes of every download so far against their sum. A download whose
  // size is not known in advance (compressed on the way) counts as its share once it is done.
  // The bytes are counted on a copy of each response: the response itself stays the browser's,
  // which keeps the compiled program in its cache for the next visit.
  function downloadBar() {
    var files = [];
    function show() {
      var done = 0;
      files.forEach(function (file) { done += file.size ? Math.min(1, file.received / file.size) : (file.done ? 1 : 0); });
      fill.style.width = (100 * done / files.length) + '%';
    }
    return function track(response) {
      var encoded = response.headers.get('Content-Encoding');
      var file = { size: encoded ? 0 : Number(response.headers.get('Content-Length')) || 0, received: 0, done: false };
      files.push(file);
      if (!response.body) return response;
      var reader = response.clone().body.getReader();
      (function count() {
        reader.read().then(function (part) {
          if (part.done) file.done = true;
          else file.received += part.value.byteLength;
          show();
          if (!part.done) count();
        }, function () {});
      })();
      return response;
    };
  }

  function download(name, track) {
    return fetch(name, { credentials: 'same-origin', signal: downloads ? downloads.signal : undefined })
      .then(function (response) {
        if (!response.ok) throw new Error(name + ': ' + response.status);
        return track(response);
      });
  }

  // Compiled as it arrives where the browser can; else once it is all there.
  function compileProgram(name, track) {
    function whole(response) {
      return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
    }
    return download(name, track).then(function (response) {
      if (!WebAssembly.compileStreaming) return whole(response);
      // A server that does not call it application/wasm gets it read whole, once more.
      return WebAssembly.compileStreaming(response).catch(function () {
        return download(name, function (again) { return again; }).then(whole);
      });
    });
  }
})();
