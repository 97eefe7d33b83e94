#include "diagnostics/HUDFPS.h"

#include "platform/scene/registry.h"

#include "platform/render/ui_text.h"
#include "platform/world.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

bool usable(float seconds) {
    return std::isfinite(seconds) && seconds > 0;
}

} // namespace

void HUDFPS::start() {
    m_label = gameObject().getComponent<platform::UIText>();
    if (!m_label) {
        platform::log("HUDFPS needs a UIText label on its object; the frame rate is not shown");
        // Keeps update() from running with a null label.
        setEnabled(false);
        return;
    }
    timeleft = updateInterval;
}

void HUDFPS::update() {
    const platform::Time& time = world().time();
    // The frame's length in the clock the interval counts, and its rate in real time.
    float step = 0;
    float rate = 0;
    if (usable(time.deltaTime) && usable(time.timeScale)) {
        step = time.deltaTime;
        rate = time.timeScale / time.deltaTime;
    } else if (time.timeScale == 0 && usable(time.unscaledDeltaTime)) {
        step = time.unscaledDeltaTime; // paused: game time stands still, the screen does not
        rate = 1 / time.unscaledDeltaTime;
    }
    if (!(step > 0) || !std::isfinite(rate)) return;

    timeleft -= step;
    accum += rate;
    ++frames;
    if (timeleft > 0) return;

    // The colour goes by the value as the label shows it, so "30.00 FPS" is never yellow.
    const std::string text = readout(accum / static_cast<float>(frames));
    m_label->color = colourOf(shown(text));
    m_label->setText(text); // one traced text event, with the colour
    timeleft = updateInterval;
    accum = 0;
    frames = 0;
}

std::string HUDFPS::readout(float fps) {
    // Fits the largest float: sign, 39 digits, two decimals with their point, " FPS" and the
    // terminator make 48.
    char text[48];
    std::snprintf(text, sizeof text, "%.2f FPS", static_cast<double>(fps));
    return text;
}

float HUDFPS::shown(const std::string& text) {
    return std::strtof(text.c_str(), nullptr);
}

platform::Vec4 HUDFPS::colourOf(float fps) {
    if (fps < 10) return {1, 0, 0, 1};
    if (fps < 30) return {1, 235.0f / 255.0f, 4.0f / 255.0f, 1};
    return {0, 1, 0, 1};
}

namespace {
const platform::Registration<HUDFPS> kReg{"HUDFPS",
                                          {platform::field("updateInterval", &HUDFPS::updateInterval)}};
} // namespace
