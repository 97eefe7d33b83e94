// SDL events -> the input model, plus what the desktop driver must do about the window.
//
// Touches: SDL gives each finger a 64-bit id per touch device and positions normalised to
// 0..1 from the top-left corner; the game gets small finger ids (lowest free first, so the
// first finger down is finger 0, the primary one) and pixels with the origin at the bottom-left.
// Each event's SDL timestamp (milliseconds) becomes the touch's timestamp in seconds, so the
// touches' delta times come from the events, not from the frame.
// Mouse: the left button is button 0, right 1, middle 2; positions flip to y up. SDL also
// makes mouse events out of touches (which == SDL_TOUCH_MOUSEID): those are dropped, since
// the input model already drives the pointer and button 0 from finger 0. A left-button drag
// begun while no finger is down is itself a touch, finger 0 (down, moves and up, with the
// events' timestamps), so a swipe works with a mouse; the touches SDL may make from the mouse
// are dropped, so each counts once. With a finger down the left button is a plain button.
// Keys: F11 and Escape are the window's own (fullscreen on and off, leaving it); every key
// that the input model knows goes to it as a press (not its repeats), for the app to bind.
// Losing the window's focus cancels the fingers that are down.
//
//   EventTranslator tr;
//   tr.setWindowSize(1280, 720);
//   input.beginFrame(nowSeconds);
//   while (SDL_PollEvent(&e)) {
//       WindowAction a = tr.translate(e, input);
//       if (a.quit) ...
//   }
#pragma once

#include "platform/input/input.h"
#include "platform/math.h"

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace platform::sdl {

struct WindowAction {
    bool quit = false;             // window closed, SIGINT or SIGTERM
    bool toggleFullscreen = false; // F11
    bool leaveFullscreen = false;  // Escape
    bool minimised = false;
    bool restored = false;
    bool resized = false; // the new size is in windowWidth()/windowHeight()
};

class EventTranslator {
  public:
    void setWindowSize(int width, int height);
    int windowWidth() const { return width_; }
    int windowHeight() const { return height_; }

    WindowAction translate(const SDL_Event& e, Input& input);

    // Seconds of an SDL event timestamp.
    static double seconds(std::uint32_t sdlTimestamp) { return double(sdlTimestamp) / 1000.0; }
    // The input model's key of an SDL key; none for a key it does not know.
    static std::optional<Key> key(SDL_Keycode sym);
    int fingersDown() const { return int(fingers_.size()); }

  private:
    struct Finger {
        SDL_TouchID device;
        SDL_FingerID finger;
        int id;
    };
    int fingerFor(SDL_TouchID device, SDL_FingerID finger) const;
    int claimFinger(SDL_TouchID device, SDL_FingerID finger);
    void releaseFinger(int id);
    Vec2 touchPixels(float nx, float ny) const;
    Vec2 mousePixels(int x, int y) const;

    // The device id of the left-button drag's finger; SDL's own id for touches made from the mouse.
    static constexpr SDL_TouchID kMouseDevice = SDL_MOUSE_TOUCHID;

    int width_ = 1280, height_ = 720;
    std::vector<Finger> fingers_;
    int mouseFinger_ = -1; // the input's finger id of a left-button drag, or -1
};

} // namespace platform::sdl
