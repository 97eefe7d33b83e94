// The swipe detector, on the camera object: a touch that begins on the wheel and ends is
// classified into one of eight directions with a force, and raised as the static event
// `swiped` for whoever subscribed (the spinner input).
//
// The detector looks at no touch while the director's `spinning` is set or `enableSwipe` is off.
//
//   m_swiped = swipehandler::swiped.connect<&spinnertouchinput::swipeEventHandler>(*this);
//   m_swiped.disconnect();   // or let the connection go
#pragma once

#include "input/swipeHandlerEventArgs.h"
#include "platform/component.h"
#include "platform/math.h"
#include "platform/signal.h"

#include <cstdint>
#include <optional>

class swipehandler : public platform::Component {
  public:
    using ESwipeDirection = swipeHandlerEventArgs::ESwipeDirection;

    // The swipe event: handlers take (sender, record) and run in the order they connected.
    using swipedEvent = platform::Signal<platform::Component*, const swipeHandlerEventArgs&>;
    using swipeHandlerEvent = swipedEvent::Slot;

    void update() override;

    // The direction of a touch that ended at `touchPos`, begun at `initialPos`, with the
    // pointer at `pointerPos`; ENoSwipe when it is no swipe. The vertical length test
    // measures the touch, the horizontal one the pointer.
    static ESwipeDirection classify(platform::Vec2 touchPos, platform::Vec2 pointerPos,
                                    platform::Vec2 initialPos, std::int32_t touchLenght);
    // The force of a swipe whose touch last changed `deltaTime` seconds before its end. A
    // delta time of 0 (or anything not positive and finite) would make the force infinite:
    // such a touch is no swipe, and the result is empty.
    static std::optional<float> swipeForce(float deltaTime);

    // A fresh game: detection on, no subscriber.
    static void resetStatics();

    std::int32_t touchLenght = 10; // minimum movement in pixels for the four axis directions
    static bool enableSwipe;
    static swipedEvent swiped;

  private:
    void shootRay();

    platform::Vec2 m_initialPos{0, 0}; // where the latest touch began
    float m_startTime = 0;
    float m_timeDelta = 0;
    bool hitSpinner = false; // a touch began on the wheel and no swipe was raised since
    platform::Vec2 m_XAxis{1, 0};
    platform::Vec2 m_YAxis{0, 1};
    const float m_angleRange = 30; // half-width of each axis band, degrees

    friend struct swipehandlerProbe; // tests read the private state
};
