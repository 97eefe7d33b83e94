// The frame-rate readout: the mean frame rate over each `updateInterval` seconds of game time,
// written into the text label on the same object and coloured by how smooth the game runs
// (red below 10, yellow below 30, green from 30, as the label shows the rate: a mean just
// under 30 that reads "30.00 FPS" is green). Each readout is one traced `text` event.
//
//   label object: {"type": "UIText", ...}, {"type": "HUDFPS", "updateInterval": 0.5}
//   -> "59.87 FPS"
//
// Rules:
// - Without a text label on its object it logs one line and disables itself.
// - A frame's rate is the time scale over the frame's (scaled) delta time, so a slowed game
//   still reads in frames per second of real time. A frame with no usable time (zero,
//   negative or not finite) is left out. While the game is paused (time scale 0) the readout
//   counts real time instead, so it keeps showing the rate the screen is drawn at.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

#include <cstdint>
#include <string>

namespace platform {
class UIText;
}

class HUDFPS : public platform::Component {
  public:
    void start() override;
    void update() override;

    // The label's text for a mean rate, the rate that text shows (rounded to two places), and
    // the colour of a rate. The label is coloured by the rate it shows.
    static std::string readout(float fps);
    static float shown(const std::string& readout);
    static platform::Vec4 colourOf(float fps);

    float updateInterval = 0.5f;

  private:
    float accum = 0;
    std::int32_t frames = 0;
    float timeleft = 0;
    platform::UIText* m_label = nullptr;
};
