// The page around the game: which options the address gives the program, the loading screen
// (it fetches the game's module and data itself, to show their progress, and says in words
// when the game cannot start), the full-screen button (which also turns a phone's screen to
// landscape where the browser allows it) and the service worker that keeps the game for
// offline starts.
(function () {
  'use strict';
  var params = new URLSearchParams(window.location.search);
  // The page speaks the browser's language where the game does (German), else English; the
  // game itself reads the same language from its environment.
  var language = (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
  var german = /^de\b/i.test(language);
  document.documentElement.lang = german ? 'de' : 'en';
  var words = german ? {
    loading: 'Wird geladen…',
    starting: 'Wird gestartet…',
    cannotStart: 'Das Spiel kann nicht starten',
    stopped: 'Das Spiel wurde beendet',
    reload: 'Lade die Seite neu, um es noch einmal zu versuchen.',
    broken: 'Im Spiel ist ein Fehler aufgetreten.',
    offline: 'Eine Datei des Spiels kam nicht an. Prüfe die Verbindung zum Internet.',
    missingFile: 'Eine Datei des Spiels fehlt auf dem Server',
    noWasm: 'Dieser Browser kann kein WebAssembly ausführen. Nimm einen aktuellen Browser.',
    noWebgl: 'Dieser Browser kann nicht zeichnen: WebGL ist ausgeschaltet oder fehlt.'
  } : {
    loading: 'Loading…',
    starting: 'Starting…',
    cannotStart: 'The game cannot start',
    stopped: 'The game has stopped',
    reload: 'Reload the page to try again.',
    broken: 'An error occurred inside the game.',
    offline: 'A file of the game did not arrive. Check the connection to the internet.',
    missingFile: 'A file of the game is missing on the server',
    noWasm: 'This browser cannot run WebAssembly. Please use a current browser.',
    noWebgl: 'This browser cannot draw: WebGL is turned off or missing.'
  };

  // The address may ask for what the program's command line offers: ?autoplay&seed=5&games=1
  // plays whole games by itself (unpaced unless "paced" is given; speed=fast
  // as --speed), ?new-game opens the table.
  // Seed, games and speed belong to autoplay (the program refuses them alone).
  var args = [];
  var options = [['scene', '--scene']];
  if (params.has('autoplay')) {
    args.push('--autoplay');
    if (!params.has('paced')) args.push('--unpaced');
    options.push(['seed', '--seed'], ['games', '--games'], ['speed', '--speed']);
  }
  if (params.has('new-game')) args.push('--new-game');
  options.forEach(function (pair) {
    var value = params.get(pair[0]);
    if (value !== null && /^[A-Za-z0-9]{1,32}$/.test(value)) args.push(pair[1], value);
  });
  var upright = window.matchMedia('(orientation: portrait)');
  // The full-screen button, where it is offered, has a band of its own beside the game.
  var canvas = document.getElementById('canvas');
  var button = document.getElementById('fullscreen');
  var root = document.documentElement;
  var canFullscreen = !!(root.requestFullscreen || root.webkitRequestFullscreen);
  // Offered on touch screens (a desktop has its own full-screen key), not in an app started
  // from the home screen, which has the whole screen already.
  var offerFullscreen = canFullscreen && !window.matchMedia('(pointer: fine)').matches &&
    !window.matchMedia('(display-mode: fullscreen), (display-mode: standalone)').matches;
  function isFullscreen() { return !!(document.fullscreenElement || document.webkitFullscreenElement); }
  function updateButton() {
    var shown = offerFullscreen && !isFullscreen();
    button.hidden = !shown;
    root.classList.toggle('fullscreen-band', shown);
  }
  updateButton();
  var box = canvas.getBoundingClientRect();
  var width = Math.max(320, Math.round(box.width)), height = Math.max(200, Math.round(box.height));
  args.push('--size', width + 'x' + height);

  // Addresses resolved against the page (its meta lines name the services).
  function pageUrl(path) { return new URL(path, document.baseURI).href; }
  function serviceUrl(name, fallback) {
    var meta = document.querySelector('meta[name="' + name + '"]');
    return pageUrl(meta ? meta.content : fallback).replace(/\/+$/, '');
  }
  // The big files under their served names (content-hashed in a build) and their sizes, and
  // the version they belong to.
  var build = {};
  try { build = JSON.parse(document.getElementById('rummy-files').textContent); } catch (e) { /* plain names */ }
  var files = build.files || {};
  function fileUrl(name) { return pageUrl(files[name] ? files[name].url : name); }

  // The loading screen: a line of text and, while the files come in, a bar.
  var status = document.getElementById('status');
  var statusText = document.getElementById('status-text');
  var progress = document.getElementById('progress');
  var progressBar = document.getElementById('progress-bar');
  var started = false, failed = false;
  function show(text, share) {
    statusText.textContent = text;
    progress.hidden = share === undefined;
    if (share !== undefined) progressBar.style.width = Math.round(share * 100) + '%';
  }
  show(words.loading);
  // Says in words why the game cannot start or has stopped; the console gets the details.
  function fail(reason, detail) {
    if (failed) return;
    failed = true;
    status.hidden = false;
    status.classList.add('failed');
    show((started ? words.stopped : words.cannotStart) + '. ' + (reason || words.broken) + ' ' + words.reload);
    console.error((started ? 'The game has stopped: ' : 'The game cannot start: ') + (detail || reason));
  }
  window.addEventListener('error', function (event) { fail('', String(event.message || event.error)); });
  window.addEventListener('unhandledrejection', function (event) { fail('', String(event.reason)); });

  canvas.addEventListener('webglcontextlost', function (event) { event.preventDefault(); }, false);
  function canDraw() {
    var probe = document.createElement('canvas');
    var gl = probe.getContext('webgl2') || probe.getContext('webgl');
    var lose = gl && gl.getExtension('WEBGL_lose_context');
    if (lose) lose.loseContext();
    return !!gl;
  }

  // The copies of the files in the version's offline cache (see sw.js), filled as they come in
  // so that the service worker need not fetch them again.
  var keeping = [];
  function keep(name, response) {
    if (!window.caches || !build.version) return;
    keeping.push(caches.open('rummy-' + build.version).then(function (cache) {
      return cache.put(fileUrl(name), response);
    }).catch(function () { /* the service worker fetches what is missing */ }));
  }

  // Fetches a file of type `type`, telling `counted` each piece's size as it comes in; answers
  // a Response of the file's bytes (the body read as it is counted).
  function fetchCounted(name, type, counted) {
    return fetch(fileUrl(name)).catch(function (error) {
      throw { reason: words.offline, detail: name + ': ' + error };
    }).then(function (response) {
      if (!response.ok) throw { reason: words.missingFile + ' (' + name + ', ' + response.status + ').', detail: name + ': HTTP ' + response.status };
      keep(name, response.clone());
      if (!response.body || !window.ReadableStream) return response;
      var reader = response.body.getReader();
      var body = new ReadableStream({
        pull: function (controller) {
          return reader.read().then(function (piece) {
            if (piece.done) return controller.close();
            counted(piece.value.length);
            controller.enqueue(piece.value);
          });
        }
      });
      return new Response(body, { headers: { 'Content-Type': type } });
    });
  }

  // Progress over the module and the data, which make up nearly all of the download.
  var expected = 0, arrived = 0;
  ['rummy.wasm', 'rummy.data'].forEach(function (name) { expected += files[name] ? files[name].size : 0; });
  function count(bytes) {
    arrived += bytes;
    // The other file may still be coming in after one has failed: the failure's words stay.
    if (expected > 0 && !failed) show(words.loading, Math.min(1, arrived / expected));
  }

  window.Module = {
    arguments: args,
    canvas: canvas,
    rummySettings: {
      RUMMY_RANK_URL: serviceUrl('rummy-rank-url', '/rummy'),
      RUMMY_VERSION_URL: serviceUrl('rummy-version-url', 'versions'),
      // The privacy page served beside the game, opened by the consent dialog's Details.
      RUMMY_PRIVACY_URL: pageUrl('privacy/privacy.html')
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function () { /* the page shows its own progress */ },
    locateFile: function (name) { return fileUrl(name); },
    onRuntimeInitialized: function () {
      started = true;
      status.hidden = true;
      keepForOffline();
    },
    // ?measure: the frame loop records each frame's start and duration (bench/web/page.mjs).
    rummyFrameLog: params.has('measure') ? [] : null,
    // A phone held upright covers the canvas with the notice to turn it (page.css): the game
    // draws nothing meanwhile, and draws again at the resize that turning it brings.
    rummyCanvasCovered: function () { return upright.matches; },
    onAbort: function (what) { fail('', String(what)); },
    // Leaving the game in a browser goes back where the player came from, or to a new start.
    onRummyEnded: function () {
      if (params.has('autoplay')) return;  // the run's summary stays to be read
      if (window.history.length > 1) window.history.back();
      else window.location.reload();
    }
  };

  function start() {
    if (typeof WebAssembly !== 'object') return fail(words.noWasm, 'no WebAssembly');
    if (!canDraw()) return fail(words.noWebgl, 'no WebGL');
    // The module compiles while it downloads; the data is handed over whole when the game's
    // script asks for it, so the script starts once the data is here.
    var module = fetchCounted('rummy.wasm', 'application/wasm', count).then(function (response) {
      if (WebAssembly.compileStreaming && response.body) return WebAssembly.compileStreaming(response);
      return response.arrayBuffer().then(function (bytes) { return WebAssembly.compile(bytes); });
    });
    var data = fetchCounted('rummy.data', 'application/octet-stream', count).then(function (response) { return response.arrayBuffer(); });
    Module.instantiateWasm = function (imports, ready) {
      module.then(function (compiled) {
        return WebAssembly.instantiate(compiled, imports).then(function (instance) { ready(instance, compiled); });
      }).catch(function (error) { fail('', 'rummy.wasm: ' + error); });
      return {};
    };
    Promise.all([module, data]).then(function (loaded) {
      var bytes = loaded[1];
      Module.getPreloadedPackage = function () {
        var handed = bytes;
        bytes = null;  // the game copies it into its files: no second copy is kept
        return handed;
      };
      show(words.starting);
      var script = document.createElement('script');
      script.src = fileUrl('rummy.js');
      script.onerror = function () { fail(words.offline, 'rummy.js did not load'); };
      document.body.appendChild(script);
    }).catch(function (problem) {
      fail(problem.reason || '', problem.detail || String(problem));
    });
  }

  // Once the game runs and its files are kept, the service worker takes the rest of this
  // version for offline starts.
  function keepForOffline() {
    if (!('serviceWorker' in navigator)) return;
    Promise.all(keeping).then(function () {
      return navigator.serviceWorker.register(pageUrl('sw.js'));
    }).catch(function (error) {
      console.warn('[Warning] The game is not kept for offline starts: ' + error);
    });
  }

  // Full screen; on a phone also landscape, where the browser allows it.
  button.addEventListener('click', function () {
    var request = root.requestFullscreen ? root.requestFullscreen() : root.webkitRequestFullscreen();
    Promise.resolve(request).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () { /* not every browser locks the orientation */ });
    canvas.focus();
  });
  document.addEventListener('fullscreenchange', updateButton);
  document.addEventListener('webkitfullscreenchange', updateButton);

  start();
})();
