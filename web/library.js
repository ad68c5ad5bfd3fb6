// The engine's side in the page, linked into farvane.js with --js-library.
mergeInto(LibraryManager.library, {
  // The frame loop blocks, but a browser shows a frame only once control returns to it: the
  // loop yields here (asyncify) and goes on at the browser's next animation frame. The page
  // reads the count and the time of the first frame for its figures. SDL's audio calls the
  // last two from JavaScript of its own, where the linker does not look: the frame wait, which
  // every build links, brings them along.
  KVWebWaitFrame__deps: ['$callUserCallback', '$autoResumeAudioContext', '$dynCall'],
  //
  // A hidden page gets no animation frames: a timer stands in (the browser runs it about once
  // a second), so the game still sees that it lost focus and stops there, instead of learning
  // it only on return together with the focus coming back.
  KVWebWaitFrame: function() {
    return Asyncify.handleSleep(function(wakeUp) {
      var woken = false;
      function wake() {
        if (woken) return;
        woken = true;
        Module['waitingFrame'] = null;
        Module['frames'] = (Module['frames'] || 0) + 1;
        if (Module['firstFrameAt'] === undefined) Module['firstFrameAt'] = performance.now();
        // Through the runtime's own callback guard, so that the game's exit() ends quietly.
        callUserCallback(wakeUp);
      }
      // One listener for the page's life: adding and removing one every frame costs a phone.
      if (!Module['watchingHidden']) {
        Module['watchingHidden'] = true;
        document.addEventListener('visibilitychange', function() {
          var waiting = Module['waitingFrame'];
          if (document.hidden && waiting) setTimeout(waiting, 100);
        });
      }
      Module['waitingFrame'] = wake;
      requestAnimationFrame(wake);
      if (document.hidden) setTimeout(wake, 100);
    });
  },

  // The drawing buffer the page wants (index.html keeps it up to date), 0 x 0 before it knows.
  KVWebWantedSize: function(width, height) {
    var size = Module['wantedSize'] || [0, 0];
    HEAP32[width >> 2] = size[0];
    HEAP32[height >> 2] = size[1];
  },

  // A file was written (SafeFile.cpp): the page keeps it in the browser's lasting store.
  KVWebFilesWritten: function() {
    if (Module['onFilesWritten']) Module['onFilesWritten']();
  },

  // Text for the player to share: the page puts it on the browser's clipboard and shows it
  // where it can be selected and copied. 0 when it went to the clipboard (or is on its way).
  KVWebCopy: function(text) {
    return Module['onCopy'] && Module['onCopy'](UTF8ToString(text)) ? 0 : -1;
  },

  // The game's loop has ended and its window is gone: the page takes over.
  KVWebEnded: function() {
    if (Module['onGameEnd']) Module['onGameEnd']();
  },
});
