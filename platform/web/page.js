// The page around the game: which options the address gives the program, the canvas, the
// loading notice, the full-screen button (which also turns a phone's screen to landscape
// where the browser allows it) and errors that end the program.
(function () {
  'use strict';
  var params = new URLSearchParams(window.location.search);
  var status = document.getElementById('status');
  // The page speaks the browser's language where the game does (German), else English; the
  // game itself reads the same language from its environment.
  var language = (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
  document.documentElement.lang = /^de\b/i.test(language) ? 'de' : 'en';

  // The address may ask for what the program's command line offers: ?autoplay&seed=5&games=1
  // plays whole games by itself (unpaced unless "paced" is given; speed=fast
  // as --speed), ?new-game opens the table.
  var args = [];
  if (params.has('autoplay')) {
    args.push('--autoplay');
    if (!params.has('paced')) args.push('--unpaced');
  }
  if (params.has('new-game')) args.push('--new-game');
  [['seed', '--seed'], ['games', '--games'], ['speed', '--speed'], ['scene', '--scene']].forEach(function (pair) {
    var value = params.get(pair[0]);
    if (value !== null && /^[A-Za-z0-9]{1,32}$/.test(value)) args.push(pair[1], value);
  });
  var width = Math.max(320, Math.round(window.innerWidth)), height = Math.max(200, Math.round(window.innerHeight));
  args.push('--size', width + 'x' + height);

  // The addresses of the services, from the page's meta lines, resolved against the page.
  function serviceUrl(name, fallback) {
    var meta = document.querySelector('meta[name="' + name + '"]');
    return new URL(meta ? meta.content : fallback, document.baseURI).href.replace(/\/+$/, '');
  }

  var canvas = document.getElementById('canvas');
  canvas.addEventListener('webglcontextlost', function (event) { event.preventDefault(); }, false);

  window.Module = {
    arguments: args,
    canvas: canvas,
    rummySettings: {
      RUMMY_RANK_URL: serviceUrl('rummy-rank-url', '/rummy'),
      RUMMY_VERSION_URL: serviceUrl('rummy-version-url', 'versions')
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    setStatus: function (text) { if (!text) status.textContent = ''; },
    monitorRunDependencies: function (left) { status.textContent = left ? 'Loading…' : ''; },
    // ?measure: the frame loop records each frame's start and duration (bench/web/page.mjs).
    rummyFrameLog: params.has('measure') ? [] : null,
    onAbort: function (what) {
      status.textContent = 'The game has stopped: ' + what;
      console.error('The game has stopped: ' + what);
    },
    // Leaving the game in a browser goes back where the player came from, or to a new start.
    onRummyEnded: function () {
      if (params.has('autoplay')) return;  // the run's summary stays to be read
      if (window.history.length > 1) window.history.back();
      else window.location.reload();
    }
  };

  // Full screen, where the browser offers it; on a phone also landscape.
  var button = document.getElementById('fullscreen');
  var root = document.documentElement;
  var canFullscreen = !!(root.requestFullscreen || root.webkitRequestFullscreen);
  function isFullscreen() { return !!(document.fullscreenElement || document.webkitFullscreenElement); }
  function updateButton() { button.hidden = !canFullscreen || isFullscreen(); }
  button.addEventListener('click', function () {
    var request = root.requestFullscreen ? root.requestFullscreen() : root.webkitRequestFullscreen();
    Promise.resolve(request).then(function () {
      if (screen.orientation && screen.orientation.lock) return screen.orientation.lock('landscape');
    }).catch(function () { /* not every browser locks the orientation */ });
    canvas.focus();
  });
  document.addEventListener('fullscreenchange', updateButton);
  document.addEventListener('webkitfullscreenchange', updateButton);
  updateButton();
})();
