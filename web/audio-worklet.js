// The game's sound on the audio thread: plays the blocks of samples that the page's mixer
// sends (interleaved stereo Float32Arrays, src/platform/backend/web/browser_audio.js) and tells
// the page how many frames it has played, so that the page keeps it a little ahead. When the
// page falls behind, silence rather than a stale block.
class TrainspinOutput extends AudioWorkletProcessor {
  constructor() {
    super();
    this.queue = [];
    this.at = 0; // frames of queue[0] already played
    this.played = 0; // frames played since the last report
    this.port.onmessage = (e) => this.queue.push(e.data);
  }

  process(inputs, outputs) {
    const out = outputs[0];
    const left = out[0], right = out[1] || out[0];
    const n = left.length;
    let i = 0;
    while (i < n && this.queue.length) {
      const block = this.queue[0];
      const frames = block.length >> 1;
      for (; i < n && this.at < frames; ++i, ++this.at) {
        left[i] = block[2 * this.at];
        right[i] = block[2 * this.at + 1];
      }
      if (this.at >= frames) {
        this.queue.shift();
        this.at = 0;
      }
    }
    left.fill(0, i);
    if (right !== left) right.fill(0, i);
    this.played += n;
    if (this.played >= 512) {
      this.port.postMessage(this.played);
      this.played = 0;
    }
    return true;
  }
}

registerProcessor('trainspin-output', TrainspinOutput);
