// The desktop frame loop on SDL's offscreen video driver: no display needed, events pushed
// into SDL's queue by hand.
#include "platform/audio/mixer.h"
#include "platform/backend/sdl/desktop_driver.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/rect_transform.h"
#include "platform/render/ui_button.h"
#include "platform/world.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

using namespace platform;

namespace {

// Counts the calls it gets. The button in the fixture finds clicked by its name through
// callables(), so the string in the table and the button's method must stay the same.
struct Watcher : Component {
    int quits = 0, clicks = 0;
    void onApplicationQuit() override { ++quits; }
    void clicked() { ++clicks; }
    std::span<const Callable> callables() const override {
        // Static, because the returned span only points at the table and must stay valid after the
        // call.
        static const Callable table[] = {method<&Watcher::clicked>("clicked")};
        return table;
    }
};

// Zeroes the whole event union first, so a field that fill leaves alone reads as 0 and not as
// stack rubbish. SDL copies the event into its queue, so the local may go out of scope; the driver
// sees it at its next frame.
void push(std::uint32_t type, auto fill) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    fill(e);
    SDL_PushEvent(&e);
}
void pushWindow(std::uint8_t what) {
    push(SDL_WINDOWEVENT, [&](SDL_Event& e) { e.window.event = what; });
}

// Each test gets a fresh world with a main camera, a button in the middle of the screen and a
// driver with its window already open. Tests push events by hand and then call frame() to have
// them handled.
class Desktop : public ::testing::Test {
  protected:
    void SetUp() override {
        // SDL reads the video driver hint when its video starts, so both hints come before open().
        // The second keeps SDL from turning SIGINT and SIGTERM into quit events.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        world.log().setEcho(nullptr);
        auto& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.addComponent<Camera>();
        auto& b = world.createObject("button");
        auto& rt = b.addComponent<RectTransform>();
        rt.size = {200, 200}; // the middle of the screen
        auto& button = b.addComponent<UIButton>();
        button.targetName = "button";
        button.method = "clicked";
        // Sits on the object named "button", the very one targetName names, so a click ends up in
        // this counter.
        watcher = &b.addComponent<Watcher>();
        world.begin();
        driver = std::make_unique<sdl::DesktopDriver>(
            world, sdl::DesktopOptions{.width = 320, .height = 200, .vsync = false, .sound = false});
        std::string why;
        // Skipping here also skips the test's body, so the tests can count on an open window.
        if (!driver->open(&why)) GTEST_SKIP() << "no window on the offscreen driver: " << why;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT); // what opening the window queued
    }
    void TearDown() override { driver.reset(); }

    // Declared before the driver, which is built on it: members are destroyed in reverse order, so
    // the world outlives the driver even without the reset in TearDown.
    World world;
    Watcher* watcher = nullptr;
    std::unique_ptr<sdl::DesktopDriver> driver;
};

TEST_F(Desktop, FramesStepTheWorldByRealTimeCappedWhenStalled) {
    int before = 0;
    const sdl::DesktopDriver::Hooks hooks{.beforeStep =
                                              [&](float dt) {
                                                  EXPECT_LE(dt, sdl::DesktopDriver::kMaxFrameStep);
                                                  ++before;
                                              },
                                          .afterFrame = {}};
    ASSERT_TRUE(driver->frame(hooks));
    ASSERT_TRUE(driver->frame(hooks));
    EXPECT_EQ(driver->framesPresented(), 2);
    EXPECT_EQ(before, 2);
    EXPECT_EQ(world.input().screenWidth(), 320);
    EXPECT_EQ(world.input().screenHeight(), 200);

    const double t0 = world.time().time;
    // The sleep has to be longer than kMaxFrameStep. Then the world must advance by exactly the
    // cap, where an uncapped step would be at least 0.25 s.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    ASSERT_TRUE(driver->frame(hooks));
    EXPECT_NEAR(world.time().time - t0, sdl::DesktopDriver::kMaxFrameStep, 1e-6)
        << "a stalled frame is capped";
}

TEST_F(Desktop, MinimisedTheGameWaitsAndTheTimeAwayIsNotPlayed) {
    driver->frame();
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    driver->frame();
    EXPECT_TRUE(driver->paused());
    // Read after the frame that handled the minimising, so the exact comparisons below cover only
    // frames run while paused.
    const double t0 = world.time().time;
    const long shown = driver->framesPresented();
    for (int i = 0; i < 3; ++i)
        driver->frame();
    EXPECT_EQ(world.time().time, t0);
    EXPECT_EQ(driver->framesPresented(), shown) << "nothing is drawn";

    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    driver->frame();
    EXPECT_FALSE(driver->paused());
    driver->frame();
    // About 0.15 s went by asleep, yet the two frames since the restore may add less than 0.05 s
    // between them.
    EXPECT_LT(world.time().time - t0, 0.05) << "the time away is not game time";
}

TEST_F(Desktop, APressAndReleaseOverAButtonClicksItAndKeysReachTheApp) {
    driver->frame();
    // Both events are queued before the next frame() call, so one frame sees the press and the
    // release together.
    for (std::uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP})
        push(type, [](SDL_Event& e) {
            e.button.button = SDL_BUTTON_LEFT;
            // The centre of the 320 x 200 window, where the button lies.
            e.button.x = 160;
            e.button.y = 100;
        });
    // The left button is finger 0: a press and release within one frame end the touch in the
    // next frame, as a quick tap does.
    driver->frame();
    driver->frame();
    EXPECT_EQ(watcher->clicks, 1);

    // A key press is in the input model for the frame's app work and for the world's step,
    // and gone the frame after; the overlay draws over the scene's picture.
    std::vector<bool> pressed;
    int overlays = 0;
    // Sampled once per frame before the world steps, so the vector gets one entry for each frame()
    // call.
    const FrameHooks hooks{.beforeStep = [&](float) { pressed.push_back(world.input().getKeyDown(Key::M)); },
                           .overlay =
                               [&](DrawList& list, int w, int h) {
                                   EXPECT_EQ(w, 320);
                                   EXPECT_EQ(h, 200);
                                   EXPECT_EQ(list.view.screenSize, Vec2(320, 200));
                                   ++overlays;
                               },
                           .afterFrame = {}};
    // No key release is pushed. The second frame still reads false, because getKeyDown tells of
    // the press itself and not of a key being held.
    push(SDL_KEYDOWN, [](SDL_Event& e) { e.key.keysym.sym = SDLK_m; });
    driver->frame(hooks);
    driver->frame(hooks);
    EXPECT_EQ(pressed, (std::vector<bool>{true, false}));
    EXPECT_EQ(overlays, 2);
}

TEST_F(Desktop, QuitEndsTheRunWithTheQuitCallsAndTheWindowSize) {
    // Queued before run(), which otherwise would have no reason to return.
    push(SDL_QUIT, [](SDL_Event&) {});
    EXPECT_EQ(driver->run(), 0);
    EXPECT_EQ(watcher->quits, 1);
    // The fallback of 0 makes a setting that was never written fail the check.
    EXPECT_EQ(world.settings().getInt("window.width", 0), 320);
    EXPECT_EQ(world.settings().getInt("window.height", 0), 200);
    // run() has already made the quit calls, so an explicit shutdown after it must not repeat
    // them.
    driver->shutdown();
    EXPECT_EQ(watcher->quits, 1) << "once";
}

// The scene's load handed to open() runs once, on a thread of its own while the window opens;
// a load that fails leaves nothing to play.
TEST(DesktopLoad, RunsOffThisThreadWhileTheWindowOpensAndAFailedOneIsNotPlayed) {
    // This test does without the fixture, since it needs a world that is still empty when open()
    // is called, so it sets the hints itself.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    for (const bool succeeds : {true, false}) {
        World world;
        world.log().setEcho(nullptr);
        int loads = 0;
        // A default id belongs to no thread and would pass the comparison below by itself; the
        // count of loads proves that the load really ran.
        std::thread::id loadedOn;
        sdl::DesktopDriver driver(world, {.width = 320, .height = 200, .vsync = false, .sound = false});
        std::string why;
        // The lambda writes to locals from another thread. They are read as soon as open()
        // returns, which is sound only because open() waits for the load to end, whether or not it
        // succeeds.
        const bool opened = driver.open(&why, [&] {
            ++loads;
            loadedOn = std::this_thread::get_id();
            auto& cam = world.createObject("Main Camera");
            cam.setTag("MainCamera");
            cam.addComponent<Camera>();
            world.begin();
            return succeeds;
        });
        EXPECT_EQ(loads, 1);
        EXPECT_EQ(driver.loaded(), succeeds);
        // Only a good load can tell that the window is missing: after a failed load open() is
        // expected to return false anyway.
        if (succeeds && !opened) GTEST_SKIP() << "no window on the offscreen driver: " << why;
        EXPECT_EQ(opened, succeeds);
        EXPECT_NE(loadedOn, std::this_thread::get_id());
        // After a failed load frame() returns false at once and presents nothing, so the count
        // stays at 0.
        EXPECT_EQ(driver.frame(), succeeds);
        EXPECT_EQ(driver.framesPresented(), succeeds ? 1 : 0);
    }
}

} // namespace
