// The engine's side in the page, linked into farvane.js with --js-library.
mergeInto(LibraryManager.library, {
  // The frame loop blocks, but a browser shows a frame only once control returns to it: the
  // loop yields here (asyncify) and goes on at the browser's next animation frame. The page
  // reads the count and the time of the first frame for its figures. SDL's audio calls the
  // last two from JavaScript of its own, where the linker does not look: the frame wait, which
  // every build links, brings them along.
  KVWebWaitFrame__deps: ['$callUserCallback', '$autoResumeAudioContext', '$dynCall'],
  KVWebWaitFrame: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      requestAnimationFrame(function(now) {
        Module['frames'] = (Module['frames'] || 0) + 1;
        if (Module['firstFrameAt'] === undefined) Module['firstFrameAt'] = now;
        // Through the runtime's own callback guard, so that the game's exit() ends quietly.
        callUserCallback(wakeUp);
      });
    });
  },

  // The drawing buffer the page wants (index.html keeps it up to date), 0 x 0 before it knows.
  KVWebWantedSize: function(width, height) {
    var size = Module['wantedSize'] || [0, 0];
    HEAP32[width >> 2] = size[0];
    HEAP32[height >> 2] = size[1];
  },

  // The game's loop has ended and its window is gone: the page takes over.
  KVWebEnded: function() {
    if (Module['onGameEnd']) Module['onGameEnd']();
  },
});
