// The frame-rate readout: its interval, its format and colour bands, the time scale, frames
// without usable time, and an object without a label.
#include "diagnostics/HUDFPS.h"
#include "platform/render/ui_text.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

class FrameRateReadout : public testing::Test {
  protected:
    FrameRateReadout() {
        world.log().setEcho(nullptr);
        world.log().capture(true);
        label = &obj.addComponent<platform::UIText>();
        fps = &obj.addComponent<HUDFPS>();
        world.begin();
    }
    // `frames` frames of `dt` seconds of real time each.
    void frames(int n, float dt) {
        for (int i = 0; i < n; ++i)
            world.step(dt);
    }

    platform::World world;
    platform::World::Current scope{world};
    platform::GameObject& obj = world.createObject("fps");
    platform::UIText* label = nullptr;
    HUDFPS* fps = nullptr;
};

TEST_F(FrameRateReadout, SteadySixtyReadsEveryHalfSecondInGreen) {
    frames(29, 1 / 60.0f);
    EXPECT_EQ(label->text, "");
    frames(1, 1 / 60.0f);
    EXPECT_EQ(label->text, "60.00 FPS");
    EXPECT_EQ(label->color, platform::Vec4(0, 1, 0, 1));
    label->text = "";
    frames(29, 1 / 60.0f);
    EXPECT_EQ(label->text, "");
    frames(1, 1 / 60.0f);
    EXPECT_EQ(label->text, "60.00 FPS");
}

TEST_F(FrameRateReadout, TheReadoutIsTheMeanOfThePerFrameRates) {
    // 15 frames at 60 and 5 at 20 frames per second: 0.25 s + 0.25 s.
    frames(15, 1 / 60.0f);
    frames(5, 1 / 20.0f);
    EXPECT_EQ(label->text, "50.00 FPS"); // (15 * 60 + 5 * 20) / 20, not 20 frames / 0.5 s
}

TEST(FrameRateBands, ColourAndTextByMean) {
    const platform::Vec4 red{1, 0, 0, 1}, yellow{1, 235 / 255.0f, 4 / 255.0f, 1}, green{0, 1, 0, 1};
    struct Case {
        float fps;
        const char* text;
        platform::Vec4 colour;
    };
    const Case cases[] = {
        {30.0f, "30.00 FPS", green},
        {29.99f, "29.99 FPS", yellow},
        {10.0f, "10.00 FPS", yellow},
        {9.99f, "9.99 FPS", red},
        {0.0f, "0.00 FPS", red},
        {144.5f, "144.50 FPS", green},
        // Means that round up to a band's edge take the colour of the value they show.
        {29.9999985f, "30.00 FPS", green},
        {29.996f, "30.00 FPS", green},
        {9.996f, "10.00 FPS", yellow},
        {29.994f, "29.99 FPS", yellow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(HUDFPS::readout(c.fps), c.text);
        EXPECT_EQ(HUDFPS::colourOf(HUDFPS::shown(HUDFPS::readout(c.fps))), c.colour);
    }
}

TEST_F(FrameRateReadout, ASteadyThirtyReadsThirtyInGreenAsOneTracedTextEvent) {
    std::vector<std::string> lines;
    world.trace().setSink([&](const std::string& line) { lines.push_back(line); });
    // A frame of 1/30 s in floats is a rate of 29.9999985; the label shows 30.00. The interval
    // ends at the 16th frame (15 steps of a float 1/30 fall a hair short of 0.5 s).
    frames(16, 1 / 30.0f);
    EXPECT_EQ(label->text, "30.00 FPS");
    EXPECT_EQ(label->color, platform::Vec4(0, 1, 0, 1));
    std::vector<std::string> texts;
    for (const std::string& line : lines)
        if (line.find("\"type\":\"text\"") != std::string::npos) texts.push_back(line);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("\"text\":\"30.00 FPS\""), std::string::npos) << texts[0];
    EXPECT_NE(texts[0].find("\"colour\":\"#00ff00ff\""), std::string::npos) << texts[0];
}

TEST_F(FrameRateReadout, HalfTimeScaleStillReadsSixtyOncePerRealSecond) {
    world.time().timeScale = 0.5f;
    frames(58, 1 / 60.0f);
    EXPECT_EQ(label->text, "");
    frames(3, 1 / 60.0f); // the 60th frame, give or take the rounding of 60 game steps
    EXPECT_EQ(label->text, "60.00 FPS");
}

TEST_F(FrameRateReadout, APausedGameReadsTheRealFrameRate) {
    frames(30, 1 / 60.0f);
    ASSERT_EQ(label->text, "60.00 FPS");
    world.time().timeScale = 0;
    frames(16, 1 / 30.0f); // the game stands still; the screen is drawn at 30
    EXPECT_EQ(label->text, "30.00 FPS");
}

TEST_F(FrameRateReadout, FramesWithoutUsableTimeAreLeftOut) {
    // The world plays a non-finite step as no time; a zero-length frame must not count as an
    // infinite rate.
    for (float bad :
         {0.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(), -1.0f})
        world.step(bad);
    frames(30, 1 / 60.0f);
    EXPECT_EQ(label->text, "60.00 FPS");
    EXPECT_EQ(label->color, platform::Vec4(0, 1, 0, 1));
}

TEST(FrameRateNoLabel, LogsOnceAndStaysDisabled) {
    platform::World world;
    platform::World::Current scope{world};
    world.log().setEcho(nullptr);
    world.log().capture(true);
    auto& fps = world.createObject("fps").addComponent<HUDFPS>();
    world.begin();
    for (int i = 0; i < 60; ++i)
        world.step(1 / 60.0f);
    EXPECT_FALSE(fps.enabled());
    ASSERT_EQ(world.log().lines().size(), 1u);
    EXPECT_NE(world.log().lines()[0].find("UIText"), std::string::npos);
}

} // namespace
