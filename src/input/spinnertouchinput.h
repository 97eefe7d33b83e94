// The spinner input: turns a swipe into a spin of the wheel.
//
// The quadrant of the screen in which the swipe began, around a split point that stands for
// the wheel's centre on screen, and the swipe's direction decide whether it runs clockwise
// (negative power) or counter-clockwise (positive) around the wheel. A swipe with a force
// above 3 spins the wheel by 60 degrees per unit of force. The split point is made again for
// each swipe: the wheel's centre where the main camera shows it, or without a camera that shows
// it a point left of the screen's centre (a third and a thirteenth of the width, half the
// height), so the sense of turn holds on any window and at any screen shape.
#pragma once

#include "input/swipeHandlerEventArgs.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/signal.h"

#include <cstdint>
#include <optional>

class spinnerHandler;

class spinnertouchinput : public platform::Component {
  public:
    enum ETouchBeginArea : std::int32_t {
        EUnknown = 1,
        ETopLeft = 2,
        ETopRight = 3,
        EBottomLeft = 4,
        EBottomRight = 5,
    };
    enum ESpinnerSwipeDir : std::int32_t {
        ECW = 200,  // clockwise, negative power
        ECCW = 201, // counter-clockwise, positive power
    };

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

    // Connected to swipehandler::swiped while this component is enabled.
    void swipeEventHandler(platform::Component* sender, const swipeHandlerEventArgs& e);
    // The quadrant of a screen point; a point on a split line counts as below or left.
    ETouchBeginArea getTouchBegArea(platform::Vec2 aPos) const;

    // The sense of turn of a swipe in `direction` begun in `area`.
    static ESpinnerSwipeDir turnSense(ETouchBeginArea area, swipeHandlerEventArgs::ESwipeDirection direction);

  private:
    spinnerHandler* m_spinnerHandler = nullptr;
    // The connection to swipehandler::swiped while enabled; a component destroyed while still
    // connected takes its connection with it.
    platform::Connection m_swiped;
    // The wheel, "spinCylinder", whose centre on screen the split point stands for.
    platform::GameObject* m_wheel = nullptr;
    std::int32_t m_midX = 0;
    std::int32_t m_midY = 0;

    // Makes the split point for the screen and the wheel of this moment.
    void fitSplitPoint();
    // Where the main camera shows the wheel's centre, when it shows it on the screen.
    std::optional<platform::Vec2> wheelCentreOnScreen();

    friend struct spinnertouchinputProbe; // tests read the private state
};
