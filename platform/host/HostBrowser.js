// The browser side of platform/host/HostBrowser.cpp, run before the program starts.
//
// The saved-data folder /data lives in IndexedDB: it is loaded before main runs, and copied back
// after every committed save step (Module.overheadPersist, called by Host::SavedDataCommitted).
// Copies never overlap: a request during one runs once more after it. Module.overheadSaved()
// resolves once everything committed so far is stored, so a page (or a test) can wait for it.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('overhead-saved-data');
  FS.syncfs(true, function (error) {
    if (error) console.warn('overhead: the saved progress could not be read: ' + error);
    removeRunDependency('overhead-saved-data');
  });
});

(function () {
  var copying = false;
  var again = false;
  var waiting = [];
  function copy() {
    copying = true;
    again = false;
    FS.syncfs(false, function (error) {
      copying = false;
      if (error) {
        console.warn('overhead: the progress could not be stored in the browser: ' + error);
        if (Module['onSaveProblem']) Module['onSaveProblem'](String(error));
        Module['_overhead_saved_data_lost']();
      }
      if (again) return copy();
      var done = waiting;
      waiting = [];
      done.forEach(function (resolve) { resolve(!error); });
    });
  }
  Module['overheadPersist'] = function () {
    if (copying) again = true;
    else copy();
  };
  Module['overheadSaved'] = function () {
    if (!copying) return Promise.resolve(true);
    return new Promise(function (resolve) { waiting.push(resolve); });
  };
})();
