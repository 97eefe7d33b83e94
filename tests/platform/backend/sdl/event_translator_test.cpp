/*
 * Feeds hand-made SDL events through the translator and checks what the input model then reports:
 * touches, mouse buttons, pointer, keys and screen size, along with the window actions that
 * translate() returns. Small builders make zeroed events, and the fixture holds one translator and
 * one input model for the length of a test. Both keep state between frames, such as which fingers
 * are down, so the frames of a test depend on the ones before. A frame starts with beginFrame,
 * which ages the last frame's phases and button edges, and its events follow.
 */
#include "platform/backend/sdl/event_translator.h"
#include "platform/input/input.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace platform;
using platform::sdl::EventTranslator;

namespace {

// SDL events built by hand, as SDL would deliver them (no window needed).
SDL_Event finger(std::uint32_t type, SDL_FingerID id, float x, float y, std::uint32_t ms,
                 SDL_TouchID device = 7) {
    // Positions are fractions of the window with y counted from the top, as SDL gives them for
    // touches. The default device is an ordinary one; SDL_MOUSE_TOUCHID instead marks a touch made
    // from the mouse.
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.tfinger.timestamp = ms;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event mouseButton(std::uint32_t type, std::uint8_t button, int x, int y, std::uint32_t which = 0,
                      std::uint32_t ms = 0) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = type;
    e.button.timestamp = ms;
    // 0 stands for a real mouse here, while SDL_TOUCH_MOUSEID marks an event SDL made from a
    // touch.
    e.button.which = which;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouseMotion(int x, int y, std::uint32_t which = 0, std::uint32_t ms = 0) {
    // The held-button mask and the relative movement stay zero, so a drag can be known only from
    // the button events that came before.
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.timestamp = ms;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
SDL_Event window(std::uint8_t event, int w = 0, int h = 0) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.event = event;
    // The two data fields carry the new width and height for a size change; the other window
    // events here leave them at 0.
    e.window.data1 = w;
    e.window.data2 = h;
    return e;
}
SDL_Event key(SDL_Keycode k, bool repeat = false) {
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = k;
    e.key.repeat = repeat;
    return e;
}

// The translator and the input model are told the same 1000 x 500 size, which the expected
// positions in the tests rely on.
struct Translate : ::testing::Test {
    EventTranslator tr;
    Input input;
    void SetUp() override {
        tr.setWindowSize(1000, 500);
        input.setScreenSize(1000, 500);
    }
    // One frame: beginFrame at `now` seconds, then the events.
    void frame(double now, std::initializer_list<SDL_Event> events) {
        // Has to come before the events: it closes the previous frame, so a press or a Began touch
        // made after it lasts for exactly this frame.
        input.beginFrame(now);
        for (const auto& e : events)
            tr.translate(e, input);
    }
};

TEST_F(Translate, TouchesGetSmallIdsPixelsFromTheBottomLeftAndDeltaTimesFromEvents) {
    // A delta time runs from the finger's last event, not from the last frame. Finger 0 moves at
    // 1010 ms, so the eventless frame at 1.033 shows 0.023, and its lift at 1040 ms shows 0.030,
    // still counted from 1010. Positions turn y over: 0.2 of 500 from the top is 400 from the
    // bottom.
    struct Step {
        double now;
        std::vector<SDL_Event> events;
        // expected touches: id, phase, x, y, deltaTime
        std::vector<std::tuple<int, TouchPhase, float, float, float>> touches;
    } steps[] = {
        {1.000, {finger(SDL_FINGERDOWN, 9001, 0.25f, 0.2f, 990)}, {{0, TouchPhase::Began, 250, 400, 0}}},
        {1.016,
         {finger(SDL_FINGERMOTION, 9001, 0.3f, 0.2f, 1010), finger(SDL_FINGERDOWN, 42, 0.5f, 1.0f, 1012)},
         {{0, TouchPhase::Moved, 300, 400, 0.020f}, {1, TouchPhase::Began, 500, 0, 0}}},
        {1.033,
         {},
         {{0, TouchPhase::Stationary, 300, 400, 0.023f}, {1, TouchPhase::Stationary, 500, 0, 0.021f}}},
        {1.050,
         {finger(SDL_FINGERUP, 9001, 0.3f, 0.1f, 1040), finger(SDL_FINGERMOTION, 42, 0.5f, 0.5f, 1045)},
         {{0, TouchPhase::Ended, 300, 450, 0.030f}, {1, TouchPhase::Moved, 500, 250, 0.033f}}},
        // Finger 0 is free again: a new SDL finger takes the lowest free id.
        {1.066,
         {finger(SDL_FINGERDOWN, 77, 0, 0, 1060)},
         {{1, TouchPhase::Stationary, 500, 250, 0.021f}, {0, TouchPhase::Began, 0, 500, 0}}},
    };
    for (const auto& s : steps) {
        input.beginFrame(s.now);
        for (const auto& e : s.events)
            tr.translate(e, input);
        // Checked first, so a touch that should not be there is caught; the loop below looks only
        // for the expected ones.
        ASSERT_EQ(input.touchCount(), int(s.touches.size())) << "frame at " << s.now;
        for (const auto& [id, phase, x, y, dt] : s.touches) {
            const Touch* t = nullptr;
            // Found by id and not by index, so the order in which the input model lists its
            // touches does not matter.
            for (int i = 0; i < input.touchCount(); ++i)
                if (input.getTouch(i).fingerId == id) t = &input.getTouch(i);
            ASSERT_NE(t, nullptr) << "finger " << id << " at " << s.now;
            EXPECT_EQ(t->phase, phase) << "finger " << id << " at " << s.now;
            EXPECT_FLOAT_EQ(t->position.x, x) << "finger " << id << " at " << s.now;
            EXPECT_FLOAT_EQ(t->position.y, y) << "finger " << id << " at " << s.now;
            EXPECT_NEAR(t->deltaTime, dt, 1e-4) << "finger " << id << " at " << s.now;
        }
    }
}

TEST_F(Translate, ATouchWithItsSynthesisedMouseEventsCountsOnce) {
    // What SDL delivers for one tap: the finger events and mouse events made from them, which
    // may trail a frame behind.
    frame(1.0, {finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f, 1000), mouseMotion(500, 250, SDL_TOUCH_MOUSEID),
                mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 500, 250, SDL_TOUCH_MOUSEID)});
    EXPECT_EQ(input.touchCount(), 1);
    EXPECT_TRUE(input.getMouseButtonDown(0)) << "finger 0 drives button 0";
    // The finger's lift alone has to release button 0, as the mouse release made from it comes
    // only in the next frame.
    frame(1.1, {finger(SDL_FINGERUP, 5, 0.5f, 0.5f, 1090)});
    EXPECT_TRUE(input.getMouseButtonUp(0)) << "released with the finger";
    EXPECT_FALSE(input.getMouseButton(0));
    frame(1.2, {mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 500, 250, SDL_TOUCH_MOUSEID),
                mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 500, 250, SDL_TOUCH_MOUSEID),
                mouseMotion(900, 10, SDL_TOUCH_MOUSEID)});
    EXPECT_FALSE(input.getMouseButtonUp(0)) << "one release, not two";
    EXPECT_FALSE(input.getMouseButtonDown(0));
    // The position is the finger's: half of 500 is 250. A mouse event at y 250 would give 249, and
    // the late motion would have moved the pointer to (900, 489).
    EXPECT_EQ(input.mousePosition(), Vec2(500, 250));
    EXPECT_EQ(input.touchCount(), 0) << "the mouse events made no touch";
}

TEST_F(Translate, ALeftButtonDragIsFingerZeroWithTheEventsTimes) {
    frame(1.0, {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 400, 0, 1000)});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).fingerId, 0);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Began);
    // Mouse positions are whole pixels, so y turns over as 500 - 1 - y: 400 becomes 99.
    EXPECT_EQ(input.getTouch(0).position, Vec2(100, 99));
    EXPECT_TRUE(input.getMouseButtonDown(0)) << "finger 0 drives button 0";
    frame(1.016, {mouseMotion(150, 380, 0, 1010), mouseMotion(160, 370, 0, 1014)});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Moved);
    // Both moves of the frame add up: from (100, 99) to (160, 129). The time goes with the last of
    // them, 1014 - 1000 = 14 ms.
    EXPECT_EQ(input.getTouch(0).deltaPosition, Vec2(60, 30));
    EXPECT_NEAR(input.getTouch(0).deltaTime, 0.014, 1e-6) << "from the events' own times, since the down";
    EXPECT_EQ(input.mousePosition(), Vec2(160, 129));
    frame(1.033, {mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 160, 370, 0, 1030)});
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Ended);
    // Counted from the last move, 1030 - 1014 ms, not from the press.
    EXPECT_NEAR(input.getTouch(0).deltaTime, 0.016, 1e-6);
    EXPECT_TRUE(input.getMouseButtonUp(0));
    frame(1.05, {mouseMotion(300, 300, 0, 1040)});
    EXPECT_EQ(input.touchCount(), 0) << "moves without the button are the pointer's alone";
    EXPECT_EQ(input.mousePosition(), Vec2(300, 199));
}

TEST_F(Translate, WithATouchDownTheLeftButtonIsAPlainButtonAndEveryTouchCountsOnce) {
    frame(1.0, {finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f, 1000)});
    frame(1.016,
          {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10, 0, 1010), mouseMotion(20, 20, 0, 1012)});
    // While a real finger is down, a left press and the moves after it make no touch of their own.
    ASSERT_EQ(input.touchCount(), 1) << "the real finger only";
    EXPECT_TRUE(input.getMouseButton(0));
    frame(1.033, {finger(SDL_FINGERUP, 5, 0.5f, 0.5f, 1030),
                  mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 20, 20, 0, 1031)});
    EXPECT_TRUE(input.getMouseButtonUp(0));
    // An empty frame, so that the touch that ended and the release both age out.
    frame(1.05, {});
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.getMouseButton(0));

    // Touches that SDL makes from the mouse are the drag itself, not a second finger.
    frame(1.066, {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 500, 250, 0, 1060),
                  finger(SDL_FINGERDOWN, 0, 0.5f, 0.5f, 1060, SDL_MOUSE_TOUCHID)});
    // The press already made the drag's touch, so the finger event carrying the mouse's device id
    // is dropped.
    EXPECT_EQ(input.touchCount(), 1);
    // A real finger that comes down during a drag takes the next id.
    frame(1.083, {finger(SDL_FINGERDOWN, 8, 0.1f, 0.1f, 1080)});
    ASSERT_EQ(input.touchCount(), 2);
    // The drag holds id 0, so the real finger gets 1.
    EXPECT_EQ(input.getTouch(1).fingerId, 1);
    // Losing the focus cancels the drag with the fingers; the button's release then does nothing.
    frame(1.1, {window(SDL_WINDOWEVENT_FOCUS_LOST)});
    // By this frame the cancelled touches are gone, and the late release finds no drag to end.
    frame(1.116, {mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 500, 250, 0, 1110)});
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_FALSE(input.getMouseButton(0));
}

TEST_F(Translate, MouseButtonsAndPointer) {
    // The cases run in order on one input model, so the left release follows its own press. SDL
    // numbers the middle button before the right one, while the input model has right as 1 and
    // middle as 2.
    struct Case {
        SDL_Event e;
        int button; // which button shows an edge, -1 none
        bool down;
        Vec2 pointer;
    } cases[] = {
        {mouseMotion(10, 0), -1, false, {10, 499}},
        {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 100, 400), 0, true, {100, 99}},
        {mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 100, 400), 0, false, {100, 99}},
        {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 1, 499), 1, true, {1, 0}},
        {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_MIDDLE, 2, 2), 2, true, {2, 497}},
        {mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_X1, 3, 3), -1, false, {3, 496}},
    };
    double now = 1;
    for (const auto& c : cases) {
        // Each event gets a frame of its own, so the edge of the case before is gone when all
        // three buttons are checked.
        frame(now += 0.016, {c.e});
        for (int b = 0; b < 3; ++b) {
            EXPECT_EQ(input.getMouseButtonDown(b), b == c.button && c.down) << "button " << b;
            EXPECT_EQ(input.getMouseButtonUp(b), b == c.button && !c.down) << "button " << b;
        }
        if (c.button >= 0 || c.e.type == SDL_MOUSEMOTION) {
            // Button events move the pointer as well as motions do, with y as 499 - y: 400 gives
            // 99 and 499 gives 0.
            EXPECT_EQ(input.mousePosition(), c.pointer);
        }
    }
}

TEST_F(Translate, WindowAndKeys) {
    // No frame is begun for these: they are checked through the returned action, not the input
    // model.
    EXPECT_TRUE(tr.translate(window(SDL_WINDOWEVENT_MINIMIZED), input).minimised);
    EXPECT_TRUE(tr.translate(window(SDL_WINDOWEVENT_RESTORED), input).restored);
    EXPECT_TRUE(tr.translate(window(SDL_WINDOWEVENT_CLOSE), input).quit);
    SDL_Event quit;
    std::memset(&quit, 0, sizeof quit);
    quit.type = SDL_QUIT;
    EXPECT_TRUE(tr.translate(quit, input).quit);
    EXPECT_TRUE(tr.translate(key(SDLK_F11), input).toggleFullscreen);
    EXPECT_FALSE(tr.translate(key(SDLK_F11, true), input).toggleFullscreen) << "key repeat";
    EXPECT_TRUE(tr.translate(key(SDLK_ESCAPE), input).leaveFullscreen);

    // Other keys are the app's: presses reach the input model, repeats do not.
    input.beginFrame(1.0);
    // Sent before any real press of M, since an earlier press in the same frame would make
    // getKeyDown true by itself.
    tr.translate(key(SDLK_m, true), input);
    EXPECT_FALSE(input.getKeyDown(Key::M)) << "key repeat";
    // Takes the ends of the letter, digit and function key ranges, where a mapping by range would
    // first go wrong. All presses share one frame, so each is checked right after it is sent.
    for (auto [sym, k] : {std::pair{SDLK_m, Key::M},
                          {SDLK_a, Key::A},
                          {SDLK_z, Key::Z},
                          {SDLK_0, Key::Digit0},
                          {SDLK_9, Key::Digit9},
                          {SDLK_F1, Key::F1},
                          {SDLK_F3, Key::F3},
                          {SDLK_F12, Key::F12}}) {
        tr.translate(key(sym), input);
        EXPECT_TRUE(input.getKeyDown(k)) << SDL_GetKeyName(sym);
    }
    // Never sent, so the presses above set only their own keys.
    EXPECT_FALSE(input.getKeyDown(Key::B));
    EXPECT_FALSE(sdl::EventTranslator::key(SDLK_LSHIFT)) << "a key the input model does not know";

    // One event has to reach both sides: the input model's screen size, and the translator's own
    // size, which the touch below is scaled by. Its corner (1.0, 0.0) becomes (800, 600).
    const auto a = tr.translate(window(SDL_WINDOWEVENT_SIZE_CHANGED, 800, 600), input);
    EXPECT_TRUE(a.resized);
    EXPECT_EQ(input.screenWidth(), 800);
    EXPECT_EQ(input.screenHeight(), 600);
    frame(2.0, {finger(SDL_FINGERDOWN, 1, 1.0f, 0.0f, 2000)});
    EXPECT_EQ(input.getTouch(0).position, Vec2(800, 600)) << "pixels of the new size";
}

TEST_F(Translate, OddFingerSequencesNeverConfuseIds) {
    // A move or lift of a finger that never came down, a second down of the same finger, and
    // the same SDL finger id on two devices.
    frame(1.0, {finger(SDL_FINGERMOTION, 3, 0.1f, 0.1f, 1000), finger(SDL_FINGERUP, 3, 0.1f, 0.1f, 1000)});
    // Neither event has a finger down to belong to, so no touch appears, not even an ended one.
    EXPECT_EQ(input.touchCount(), 0);
    frame(1.1, {finger(SDL_FINGERDOWN, 3, 0.1f, 0.1f, 1100), finger(SDL_FINGERDOWN, 3, 0.2f, 0.1f, 1100),
                finger(SDL_FINGERDOWN, 3, 0.9f, 0.9f, 1100, 8)});
    // Two and not three: the second down on device 7 is the same finger again, while the same id
    // on device 8 is another finger.
    EXPECT_EQ(input.touchCount(), 2);
    EXPECT_EQ(tr.fingersDown(), 2);
    // Losing focus cancels them all.
    SDL_Event lost = window(SDL_WINDOWEVENT_FOCUS_LOST);
    // The helper leaves the time at 0; 1150 puts the loss after the downs at 1100 and before this
    // frame.
    lost.window.timestamp = 1150;
    frame(1.2, {lost});
    EXPECT_EQ(tr.fingersDown(), 0);
    // The translator forgets its fingers at once, but the input model still lists both touches for
    // this frame, so the app gets to see them cancelled.
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.getTouch(0).phase, TouchPhase::Canceled);
    EXPECT_EQ(input.getTouch(1).phase, TouchPhase::Canceled);
}

} // namespace
