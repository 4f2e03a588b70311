// Browsers hold a page's audio until the player touches or types. SDL resumes its audio on the
// first such event of each kind; this does it on every one, so the sound also comes back after
// the browser held it again (the page sent to the background, a call on a phone). touchend too:
// some mobile browsers allow starting audio only there.
(function () {
  if (typeof document === "undefined") return;
  function resume() {
    var sdl = Module["SDL2"];
    var context = sdl && sdl.audioContext;
    if (context && context.state === "suspended") context.resume();
  }
  ["pointerdown", "touchend", "keydown"].forEach(function (kind) {
    document.addEventListener(kind, resume, true);
  });
})();
