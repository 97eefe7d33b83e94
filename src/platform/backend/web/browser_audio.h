// The sound of the web page: a WebAudio context whose output (an AudioWorklet fed with blocks
// rendered ahead, or a ScriptProcessorNode where there are no worklets) pulls the game's mixer,
// converted to the context's own rate (rate_converter.h), on the page's main thread.
//
//   BrowserAudio audio(world.mixer());
//   if (!audio.open()) ...;           // no WebAudio: the game runs silent
//   if (!audio.running()) pull the mixer silently, as the frame loop does
//
// Browsers start an audio context suspended and let it run only after a tap; iOS only from
// the end of a one-finger tap. browser_audio.js resumes it on every touchend, click and
// keydown, and tries again whenever it finds it suspended or interrupted (a phone call) while
// the page is shown. setPaused(true) (a hidden tab) suspends it on purpose.
#pragma once

#include "platform/backend/web/rate_converter.h"

#include <memory>
#include <vector>

namespace platform {
class Mixer;
}

namespace platform::web {

class BrowserAudio {
  public:
    explicit BrowserAudio(Mixer& mixer);
    ~BrowserAudio();
    BrowserAudio(const BrowserAudio&) = delete;
    BrowserAudio& operator=(const BrowserAudio&) = delete;

    bool open();
    bool running() const;
    void setPaused(bool paused);
    int sampleRate() const { return rate_; }

    // Called by the processing node: `frames` frames at the context's rate, interleaved stereo.
    float* fill(int frames);

  private:
    Mixer& mixer_;
    int rate_ = 0;
    std::unique_ptr<RateConverter> converter_;
    std::vector<float> block_;
};

} // namespace platform::web
