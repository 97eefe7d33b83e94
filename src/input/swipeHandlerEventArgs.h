// What a swipe was: its direction, where it began on screen and how hard it was.
//
// The swipe detector creates one record per raised swipe and hands the same record to every
// subscriber of `swipehandler::swiped`; the subscribers only read it.
#pragma once

#include "platform/math.h"

#include <cstdint>

class swipeHandlerEventArgs {
  public:
    enum ESwipeDirection : std::int32_t {
        ENoSwipe = 100, // never raised
        EUp = 101,
        EDown = 102,
        ELeft = 103,
        ERight = 104,
        EUpLeft = 105,
        EUpRight = 106,
        EDownLeft = 107,
        EDownRight = 108,
    };

    swipeHandlerEventArgs(ESwipeDirection aDirection, platform::Vec2 aBegPosition, float aForce)
        : direction(aDirection), begPosition(aBegPosition), force(aForce) {}

    ESwipeDirection direction;
    platform::Vec2 begPosition; // screen pixels, origin bottom-left, y up
    float force;                // 1 / the seconds between the touch's last change and its end
};
