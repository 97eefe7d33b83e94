// The wheel's slide into view and out of it: it enters from the left and leaves to the right.
//
//   spinner->showSpinner();   // jumps to x -10, then slides to its place in 4 s
//   spinner->hideSpinner();   // slides off to x 11.5 in 2.5 s, from wherever it is
//
// The jump is in world space and the slides in local space; they agree while the wheel sits
// under an untransformed parent or none.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

class MovingSpinner : public platform::Component {
  public:
    void showSpinner();
    void hideSpinner();

  private:
    platform::Vec3 m_offScreenEnterPos{-10, 0, -1.5f}; // placed here before it slides in
    platform::Vec3 m_offScreenPos{11.5f, 0, -1.5f};    // slides here when it leaves
    platform::Vec3 m_onScreenPos{-1, 0, -1.5f};        // its place in view
};
