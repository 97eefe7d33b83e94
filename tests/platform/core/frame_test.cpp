// The engine's frame on a backend that notes what it is asked: the order of the steps, what
// "away" and a quit leave out, and the mixer moved on when no device pulls.
#include "platform/frame.h"

#include "platform/audio/audio_clip.h"
#include "platform/audio/mixer.h"
#include "platform/input/input.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace platform;

namespace {

// Each noted call appends one string to `asked`, so a test compares a whole frame, order included,
// with a single vector. The flags set the answers, and the defaults let a frame run through to
// `present`.
struct NotingBackend : FrameBackend {
    std::vector<std::string> asked;
    // `isAway` is the answer given now, while `goesAway` becomes the answer once the events are
    // polled. A frame can thus start present and find itself away halfway through.
    bool isAway = false, goesAway = false, quits = false, pulls = true, shows = true;
    double clock = 1.0;
    float dt = 0.25f;

    bool away() override {
        asked.push_back("away");
        return isAway;
    }
    double now() override {
        asked.push_back("now");
        return clock;
    }
    // The touch and the key give the `beforeStep` hook something to see. If the frame cleared its
    // input after polling instead of before, " began" and " M" would be missing from the noted
    // string. `isAway` is overwritten last, so the second `away()` in the frame gives the new
    // answer.
    void pollEvents(Input& input) override {
        asked.push_back("events");
        input.touchDown(0, {10, 10}, clock);
        input.keyDown(Key::M);
        isAway = goesAway;
    }
    // This is const and notes nothing, so the question never shows up in the expected lists.
    bool quitting() const override { return quits; }
    float elapsed() override {
        asked.push_back("elapsed");
        return dt;
    }
    bool pullSound(float) override {
        asked.push_back("sound");
        return pulls;
    }
    bool pictureSize(int& w, int& h) override {
        asked.push_back("size");
        w = 640;
        h = 360;
        return shows;
    }
    void present(const DrawList& list, int w, int h) override {
        // The last number is the count of `ui` entries. The overlay hook adds one, so an otherwise
        // empty world gives "present 640x360 1", and a 0 would mean the overlay was not drawn
        // before presenting.
        asked.push_back("present " + std::to_string(w) + "x" + std::to_string(h) + " " +
                        std::to_string(list.ui.size()));
    }
};

// The app's work, noted: the frame's length, whether the frame's events are in, the frame count.
FrameHooks noting(NotingBackend& b, World& world) {
    // The hooks hold `b` and `world` by reference, so both must outlive the run they are passed
    // to.
    return {.beforeStep =
                [&b, &world](float dt) {
                    const Input& in = world.input();
                    b.asked.push_back("before " + std::to_string(dt) +
                                      (in.getTouch(0).phase == TouchPhase::Began ? " began" : "") +
                                      (in.getKeyDown(Key::M) ? " M" : ""));
                },
            .overlay = [](DrawList& list, int, int) { list.ui.push_back({}); },
            .afterFrame =
                [&b, &world] { b.asked.push_back("after " + std::to_string(world.time().frameCount)); }};
}

class Frames : public ::testing::Test {
  protected:
    void SetUp() override { world.log().setEcho(nullptr); }
    World world;
};

TEST_F(Frames, RunTheirStepsInOrderWithTheFrameBegunBeforeItsEvents) {
    NotingBackend b;
    Frame frame(world);
    EXPECT_TRUE(frame.run(b, noting(b, world)));
    EXPECT_TRUE(world.begun()) << "the first frame begins the world";
    EXPECT_EQ(b.asked,
              (std::vector<std::string>{"away", "now", "events", "away", "elapsed", "before 0.250000 began M",
                                        "sound", "size", "present 640x360 1", "after 1"}));
    EXPECT_DOUBLE_EQ(world.time().deltaTime, 0.25);
}

TEST_F(Frames, AwayQuitAndNoPictureLeaveOutWhatFollows) {
    struct Case {
        const char* name;
        bool away, goesAway, quits, shows;
        std::vector<std::string> asked;
        bool goesOn;
    };
    // The lists are prefixes of the full frame except for "no picture", which drops only `present`
    // and still reaches `afterFrame`. Quitting is the one case where `run` returns false; being
    // away keeps the loop going.
    const Case cases[] = {
        {"away", true, true, false, true, {"away"}, true},
        {"going away in its events", false, true, false, true, {"away", "now", "events", "away"}, true},
        {"quitting", false, false, true, true, {"away", "now", "events"}, false},
        {"no picture",
         false,
         false,
         false,
         false,
         {"away", "now", "events", "away", "elapsed", "before 0.250000 began M", "sound", "size", "after 1"},
         true},
    };
    for (const Case& c : cases) {
        // A new world for each case keeps the frame count and the begun state of one case out of
        // the next.
        World fresh;
        fresh.log().setEcho(nullptr);
        NotingBackend b;
        b.isAway = c.away;
        b.goesAway = c.goesAway;
        b.quits = c.quits;
        b.shows = c.shows;
        Frame frame(fresh);
        EXPECT_EQ(frame.run(b, noting(b, fresh)), c.goesOn) << c.name;
        EXPECT_EQ(b.asked, c.asked) << c.name;
        // The three frames cut short note 1, 4 and 3 calls and must leave the count at 0. The
        // frame without a picture notes 9, so more than 5 means the world was stepped once.
        EXPECT_EQ(fresh.time().frameCount, c.asked.size() > 5 ? 1u : 0u) << c.name;
    }
}

// A 0.1 s sound ends in a 0.25 s frame when the frame pulls the mixer itself; a device that
// pulls (here: one that takes nothing) keeps it for the device's own clock.
TEST_F(Frames, WithoutADeviceTheMixerMovesOnInGameTime) {
    for (const bool devicePulls : {false, true}) {
        World fresh;
        fresh.log().setEcho(nullptr);
        auto clip = std::make_shared<AudioClip>("beep", std::vector<std::int16_t>(4800, 1000), 1);
        const Mixer::SourceId s = fresh.mixer().createSource();
        // The source must be playing before the frame runs, because the test tells the two cases
        // apart by whether 0.25 s of game time used up the sound.
        fresh.mixer().play(s, clip, 1, false);
        NotingBackend b;
        b.pulls = devicePulls;
        Frame frame(fresh);
        // No hooks are passed here, so a frame must also run without them.
        frame.run(b);
        fresh.mixer().update();
        EXPECT_EQ(fresh.mixer().isPlaying(s), devicePulls) << (devicePulls ? "device" : "no device");
    }
}

} // namespace
