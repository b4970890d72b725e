// The page around the game: the loading bar, the WebGL2 check, the game's arguments, pause while
// hidden and sound unlocked by the first touch. The game itself is overhead.js / overhead.wasm,
// with its content in overhead.data.
(function () {
  'use strict';
  var cover = document.getElementById('cover');
  var fill = document.getElementById('fill');
  var statusLine = document.getElementById('status');
  var canvas = document.getElementById('canvas');

  function tell(message) {
    document.getElementById('bar').style.display = 'none';
    statusLine.textContent = message;
    cover.classList.remove('hidden');
  }

  if (!document.createElement('canvas').getContext('webgl2')) {
    tell('Overhead needs WebGL2, which this browser does not offer (or has switched off). ' +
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

  var started = performance.now();
  var state = { started: started, firstFrame: null, failed: null };
  window.overhead = state;

  window.Module = {
    arguments: args,
    canvas: canvas,
    // SDL would look for a display otherwise; the page is the display.
    preRun: [function () { ENV.SDL_VIDEODRIVER = 'emscripten'; }],
    setStatus: function (text) {
      var progress = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (progress) fill.style.width = (100 * Number(progress[1]) / Number(progress[2])) + '%';
    },
    onRuntimeInitialized: function () {
      fill.style.width = '100%';
    },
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

  var script = document.createElement('script');
  script.src = 'overhead.js';
  script.onerror = function () { tell('The game could not be downloaded. Reload the page to try again.'); };
  document.body.appendChild(script);
})();
