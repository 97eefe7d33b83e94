// WebAudio for the game: one context whose output pulls the mixer (browser_audio.cpp), and the
// resumes that mobile browsers demand. The output is an AudioWorklet (web/audio-worklet.js) fed
// with blocks rendered here, a little ahead of what it has played; where a browser has no
// worklets, or the module cannot be loaded, a ScriptProcessorNode pulls the mixer instead.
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
    var audio = { ctx: ctx, node: null, kind: '', paused: false, played: 0 };
    Module['trainspinAudio'] = audio;

    // Interleaved stereo, `frames` frames at the context's rate, from the mixer.
    function render(frames) {
      var at = Module['_trainspin_audio_fill'](self, frames) >> 2;
      return HEAPF32.subarray(at, at + 2 * frames);
    }

    function scriptProcessor() {
      var node = ctx.createScriptProcessor(blockFrames, 0, 2);
      node.onaudioprocess = function (e) {
        var out = e.outputBuffer;
        var n = out.length;
        var samples = render(n);
        var left = out.getChannelData(0), right = out.getChannelData(1);
        for (var i = 0; i < n; i++) {
          left[i] = samples[2 * i];
          right[i] = samples[2 * i + 1];
        }
        audio.played += n;
      };
      node.connect(ctx.destination);
      audio.node = node;
      audio.kind = 'script-processor';
    }

    // The worklet holds about `ahead` frames: a block is sent whenever it has played enough.
    function worklet() {
      var node = new AudioWorkletNode(ctx, 'trainspin-output',
        { numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [2] });
      var ahead = blockFrames * 2, sent = 0;
      function topUp() {
        while (sent - audio.played < ahead) {
          var block = new Float32Array(render(blockFrames));
          node.port.postMessage(block, [block.buffer]);
          sent += blockFrames;
        }
      }
      node.port.onmessage = function (e) {
        audio.played += e.data;
        if (sent < audio.played) sent = audio.played; // it played silence for what never came
        topUp();
      };
      topUp();
      node.connect(ctx.destination);
      audio.node = node;
      audio.kind = 'worklet';
    }

    if (ctx.audioWorklet && typeof AudioWorkletNode === 'function') {
      ctx.audioWorklet.addModule('audio-worklet.js').then(worklet, function (e) {
        console.warn('trainspin: sound through the old ScriptProcessorNode: ' + (e && e.message));
        scriptProcessor();
      });
    } else {
      scriptProcessor();
    }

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
  // Running: the context plays and an output is connected (the worklet's module may still be
  // on its way); until then the frame loop moves the mixer on itself.
  trainspin_audio_running: function () {
    var audio = Module['trainspinAudio'];
    if (!audio) return 0;
    if (audio.ctx.state !== 'running') audio.resume();
    return audio.ctx.state === 'running' && audio.node ? 1 : 0;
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
