// A swipe with the mouse in a desktop window that is not 1920 x 1080: the window opens after
// the scene has begun (as the game does), so the split point must follow the real window, and
// a left-button drag must reach the swipe detector as finger 0. Runs on SDL's offscreen video
// driver; events are pushed into SDL's queue by hand.
#include "flow/spinnerHandler.h"
#include "input/spinnertouchinput.h"
#include "input/swipehandler.h"
#include "platform/backend/sdl/desktop_driver.h"
#include "platform/input/input.h"
#include "platform/physics/cylinder_collider.h"
#include "platform/render/camera.h"
#include "platform/world.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <chrono>
#include <cstring>
#include <thread>
#include <vector>

namespace {

void pushMouse(std::uint32_t type, int x, int y) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.state = SDL_BUTTON_LMASK;
    } else {
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
    }
    SDL_PushEvent(&e); // stamps the event with SDL's clock
}

class DesktopSwipe : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        spinnerHandler::resetStatics();
        swipehandler::resetStatics();
        world.log().setEcho(nullptr);
        world.trace().setSink([this](const std::string& line) {
            const auto e = nlohmann::json::parse(line);
            if (e["type"] == "spin") powers.push_back(e["power"].get<float>());
        });
        // The packaged scene's camera and wheel: 640 x 360 shows the wheel's centre at about
        // (272, 180) from the bottom-left, with a radius of about 86 pixels.
        auto& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -8});
        cam.addComponent<platform::Camera>();
        cam.addComponent<swipehandler>();
        auto& wheel = world.createObject("spinCylinder");
        wheel.transform().setPosition({-1, 0, -1.5f});
        wheel.transform().setLocalScale({3.6f, 3.6f, 0.2f});
        auto& collider = wheel.addComponent<platform::CylinderCollider>();
        collider.height = 1;
        wheel.addComponent<spinnerHandler>();
        world.createObject("spinnertouchinput").addComponent<spinnertouchinput>();
        world.begin(); // on the placeholder 1920 x 1080 screen, before the window exists

        driver = std::make_unique<platform::sdl::DesktopDriver>(
            world,
            platform::sdl::DesktopOptions{.width = 640, .height = 360, .vsync = false, .sound = false});
        std::string why;
        if (!driver->open(&why)) GTEST_SKIP() << "no window on the offscreen driver: " << why;
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        driver->frame();
        spinnerHandler::spinning = false; // as the end of the welcome leaves it
    }
    void TearDown() override {
        driver.reset();
        spinnerHandler::resetStatics();
        swipehandler::resetStatics();
    }

    // A left-button drag from (x, y) by (dx, dy) pixels, in SDL's window coordinates (from the
    // top-left), over three frames; the release comes 20 ms after the last move.
    void drag(int x, int y, int dx, int dy) {
        pushMouse(SDL_MOUSEBUTTONDOWN, x, y);
        driver->frame();
        pushMouse(SDL_MOUSEMOTION, x + dx / 2, y + dy / 2);
        driver->frame();
        pushMouse(SDL_MOUSEMOTION, x + dx, y + dy);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        pushMouse(SDL_MOUSEBUTTONUP, x + dx, y + dy);
        driver->frame();
        driver->frame();
    }

    platform::World world;
    platform::World::Current scope{world};
    std::unique_ptr<platform::sdl::DesktopDriver> driver;
    std::vector<float> powers;
};

TEST_F(DesktopSwipe, AMouseDragDownTheWheelsRightSideTurnsItClockwise) {
    ASSERT_EQ(world.input().screenWidth(), 640);
    // Begins at (300, 240) from the bottom-left: above and right of the split point (262, 180)
    // of this window. On the placeholder's split point (787, 540) it would count as bottom-left
    // and turn the wheel the other way.
    drag(300, 359 - 240, 0, 80);
    ASSERT_EQ(powers.size(), 1u) << "the drag is one swipe";
    EXPECT_LT(powers[0], 0) << "clockwise";
}

TEST_F(DesktopSwipe, AfterAResizeTheSplitPointFollowsTheNewWindow) {
    // Twice as wide: the wheel's centre shows at about (592, 180) and the split point moves to
    // (524, 180). A drag down from (515, 200) begins above and left of it, which turns the
    // wheel counter-clockwise; a split point kept from the first window, (262, 180), would put
    // it top-right and turn it clockwise.
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 1280, 360);
    driver->frame();
    if (world.input().screenWidth() != 1280) GTEST_SKIP() << "the offscreen driver did not resize";
    drag(515, 359 - 200, 0, 80);
    ASSERT_EQ(powers.size(), 1u);
    EXPECT_GT(powers[0], 0) << "counter-clockwise";
}

} // namespace
