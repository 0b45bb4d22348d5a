// Runs inside the game's script before the program starts: the settings the program reads from
// its environment, and the folder of the preference store, kept in the browser's IndexedDB.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  var settings = Module['rummySettings'] || {};
  ENV['SDL_VIDEODRIVER'] = 'emscripten';
  // The preference store lives under $XDG_DATA_HOME/rummy, here the mirrored folder.
  ENV['XDG_DATA_HOME'] = '/persist';
  Object.keys(settings).forEach(function (name) { ENV[name] = String(settings[name]); });

  FS.mkdir('/persist');
  FS.mount(IDBFS, {}, '/persist');
  addRunDependency('rummy-store');
  FS.syncfs(true, function (error) {
    if (error) console.warn('[Warning] The saved settings cannot be read from the browser storage: ' + error);
    removeRunDependency('rummy-store');
  });

  // Copies the folder to IndexedDB; a copy asked for while one runs follows it, so no commit is
  // left behind. Returns 1: the copy is on its way.
  var copying = false, again = false;
  Module['rummyStoreCopies'] = 0;
  Module['rummyPersist'] = function () {
    if (copying) {
      again = true;
      return 1;
    }
    copying = true;
    FS.syncfs(false, function (error) {
      copying = false;
      Module['rummyStoreCopies']++;
      if (error) console.warn('[Warning] The settings cannot be kept in the browser storage: ' + error);
      if (again) {
        again = false;
        Module['rummyPersist']();
      }
    });
    return 1;
  };
  // Whether every commit has reached IndexedDB (tests wait for it before a reload).
  Module['rummyStoreSettled'] = function () { return !copying && !again; };
  // A hidden page may not get another frame: its last commits are copied now.
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module['rummyPersist']();
  });
  window.addEventListener('pagehide', function () { Module['rummyPersist'](); });
});
