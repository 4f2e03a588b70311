// The documents and caches folders of the browser build: in memory below /sluice (the program
// finds them through SLUICE_HOME), kept in the page's IndexedDB. They are loaded before the
// program starts, and every change to a file there (a save, an append, a rename, a removal) is
// written through to IndexedDB as soon as the frame that made it has ended.
//
// What a save promises here: it is in memory at once, and in IndexedDB once the sync that
// follows it commits, usually a few milliseconds later. IndexedDB commits a sync as one
// transaction and files are stored whole, so a page closed or crashed meanwhile loses that
// save but keeps the previous version, never a torn file.
(function () {
  var root = "/sluice";
  // A failed sync is tried again after a second, then after ever longer waits (a full storage
  // quota does not clear up at once), at most half a minute apart.
  var firstRetryMs = 1000, lastRetryMs = 30000;
  var retryMs = firstRetryMs;
  var state = { busy: false, dirty: false, timer: null, syncs: 0, failures: 0, loaded: false };

  function inside(path) {
    return typeof path === "string" && (path === root || path.indexOf(root + "/") === 0);
  }

  function runSync() {
    state.timer = null;
    if (state.busy || !state.dirty || !state.loaded) return;
    state.busy = true;
    state.dirty = false;
    FS.syncfs(false, function (error) {
      state.busy = false;
      if (error) {
        // Another change or the retry writes everything that is still different.
        state.failures++;
        state.dirty = true;
        console.warn("Sluice: saving to the browser's storage failed, trying again in " + retryMs + " ms:", error);
        state.timer = setTimeout(runSync, retryMs);
        retryMs = Math.min(lastRetryMs, retryMs * 2);
        return;
      }
      state.syncs++;
      retryMs = firstRetryMs;
      if (state.dirty) schedule();
    });
  }

  function schedule() {
    state.dirty = true;
    // After the current frame: a save's temporary file and its rename land in one sync.
    if (!state.busy && state.timer === null) state.timer = setTimeout(runSync, 0);
  }

  function watch(name, changes) {
    var original = FS[name];
    FS[name] = function () {
      var result = original.apply(FS, arguments);
      if (changes.apply(null, arguments)) schedule();
      return result;
    };
  }

  Module["preRun"] = Module["preRun"] || [];
  if (typeof Module["preRun"] === "function") Module["preRun"] = [Module["preRun"]];
  // Reading window.indexedDB itself throws in some sandboxed pages.
  function indexedDBAvailable() {
    try {
      return typeof indexedDB !== "undefined" && indexedDB !== null;
    } catch (error) {
      return false;
    }
  }

  Module["preRun"].push(function () {
    ENV["SLUICE_HOME"] = root;
    FS.mkdir(root);
    // Without IndexedDB (some private windows refuse it) the game still runs, from memory.
    if (!indexedDBAvailable()) {
      console.warn("Sluice: this browser gives the page no storage; nothing will be kept");
      return;
    }
    FS.mount(IDBFS, {}, root);
    watch("close", function (stream) {
      return stream && (stream.flags & 3) !== 0 && inside(stream.path);  // opened for writing
    });
    watch("rename", function (from, to) { return inside(from) || inside(to); });
    watch("unlink", inside);
    watch("rmdir", inside);
    watch("mkdir", inside);
    watch("truncate", inside);

    addRunDependency("sluice-stored-files");
    FS.syncfs(true, function (error) {
      if (error) console.warn("Sluice: the browser's storage cannot be read; nothing will be kept:", error);
      state.loaded = !error;
      removeRunDependency("sluice-stored-files");
    });
  });

  // A page being hidden may be closed next: write what is pending now.
  if (typeof document !== "undefined") {
    document.addEventListener("visibilitychange", function () {
      if (document.visibilityState === "hidden" && state.dirty && state.timer !== null) {
        clearTimeout(state.timer);
        runSync();
      }
    });
  }

  // For the page and its tests: true when every change so far is in IndexedDB.
  Module["sluiceStoredFiles"] = {
    settled: function () { return state.loaded && !state.busy && !state.dirty; },
    syncs: function () { return state.syncs; },
    failures: function () { return state.failures; },
  };
})();
