// WebAudio for the game: one context, one script processor node pulling the mixer
// (browser_audio.cpp), and the resumes that mobile browsers demand.
mergeInto(LibraryManager.library, {
  trainspin_audio_open: function (self, blockFrames) {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    var ctx;
    try {
      ctx = new Context({ latencyHint: 'interactive' });
    } catch (e) {
      try { ctx = new Context(); } catch (e2) { return 0; }
    }
    var node = ctx.createScriptProcessor(blockFrames, 0, 2);
    node.onaudioprocess = function (e) {
      var out = e.outputBuffer;
      var n = out.length;
      var at = Module['_trainspin_audio_fill'](self, n) >> 2;
      var left = out.getChannelData(0), right = out.getChannelData(1);
      for (var i = 0; i < n; i++) {
        left[i] = HEAPF32[at + 2 * i];
        right[i] = HEAPF32[at + 2 * i + 1];
      }
    };
    node.connect(ctx.destination);
    var audio = { ctx: ctx, node: node, paused: false };
    Module['trainspinAudio'] = audio;
    // Suspended at first, and again after a phone call ('interrupted' on iOS): resume from the
    // gestures that browsers accept (iOS: only the end of a one-finger tap) and whenever the
    // context is found stopped while the page is shown.
    audio.resume = function () {
      if (audio.paused || document.hidden || ctx.state === 'running' || ctx.state === 'closed') return;
      var p = ctx.resume();
      if (p && p.catch) p.catch(function () {});
    };
    ['touchend', 'click', 'keydown'].forEach(function (type) {
      document.addEventListener(type, audio.resume, true);
    });
    ctx.onstatechange = audio.resume;
    audio.resume();
    return ctx.sampleRate | 0;
  },
  trainspin_audio_running: function () {
    var audio = Module['trainspinAudio'];
    if (!audio) return 0;
    if (audio.ctx.state !== 'running') audio.resume();
    return audio.ctx.state === 'running' ? 1 : 0;
  },
  trainspin_audio_pause: function (paused) {
    var audio = Module['trainspinAudio'];
    if (!audio) return;
    audio.paused = !!paused;
    if (paused) {
      var p = audio.ctx.suspend();
      if (p && p.catch) p.catch(function () {});
    } else {
      audio.resume();
    }
  },
});
