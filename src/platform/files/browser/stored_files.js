// The documents and caches folders of the browser build: in memory below /sluice (the program
// finds them through SLUICE_HOME), kept in the page's IndexedDB. They are loaded before the
// program starts, and every change to a file there (a save, an append, a rename, a removal) is
// written through to IndexedDB as soon as the frame that made it has ended.
//
// What a save promises here: it is in memory at once, and in IndexedDB once the sync that
// follows it commits, usually a few milliseconds later. IndexedDB commits a sync as one
// transaction and files are stored whole, so a page closed or crashed meanwhile loses that
// save but keeps the previous version, never a torn file. Only the first tab of the game
// writes back (see holdStorage).
(function () {
  var root = "/sluice";
  // A failed sync is tried again after a second, then after ever longer waits (a full storage
  // quota does not clear up at once), at most half a minute apart.
  var firstRetryMs = 1000, lastRetryMs = 30000;
  var retryMs = firstRetryMs;
  var state = { busy: false, dirty: false, timer: null, syncs: 0, failures: 0, loaded: false, shared: false };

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

  // One tab at a time keeps the files: a sync makes IndexedDB hold exactly this tab's files, so
  // a second tab of the game would write its copy over what the first one saved. A tab that
  // finds the game open in another loads what was kept but writes nothing back, and says so.
  function holdStorage(done) {
    var answered = false;
    function answer(owner) {
      if (!answered) done(owner);
      answered = true;
    }
    var locks = typeof navigator !== "undefined" ? navigator.locks : null;
    if (!locks || !locks.request) return answer(true);  // no locks (not a secure page): assume alone
    // A page being reloaded may still hold the lock for a moment: ask a few times.
    var attempts = 4;
    function ask() {
      locks.request("sluice-stored-files", { ifAvailable: true }, function (lock) {
        if (lock === null && --attempts > 0) {
          setTimeout(ask, 400);
          return undefined;
        }
        answer(lock !== null);
        // Held while the page lives.
        return lock ? new Promise(function () {}) : undefined;
      }).catch(function () { answer(true); });
    }
    ask();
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
    var waiting = 2, owner = true, readError = null;
    function ready() {
      if (--waiting > 0) return;
      if (readError) console.warn("Sluice: the browser's storage cannot be read; nothing will be kept:", readError);
      state.shared = !readError && !owner;
      if (state.shared) {
        console.warn("Sluice is open in another tab of this browser: nothing done here is kept");
        if (typeof window !== "undefined") window.dispatchEvent(new Event("sluice-storage-shared"));
      }
      state.loaded = !readError && owner;
      removeRunDependency("sluice-stored-files");
    }
    holdStorage(function (holds) { owner = holds; ready(); });
    FS.syncfs(true, function (error) { readError = error; ready(); });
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

  // For the page and its tests. settled: every change so far is in IndexedDB; shared: the game
  // is open in another tab, which keeps the files.
  Module["sluiceStoredFiles"] = {
    settled: function () { return state.loaded && !state.busy && !state.dirty; },
    shared: function () { return state.shared; },
    syncs: function () { return state.syncs; },
    failures: function () { return state.failures; },
  };
})();
