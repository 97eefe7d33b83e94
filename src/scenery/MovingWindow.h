// The train window on "junaikkuna": slides into view (local z 0.5) and out of it (local z 0),
// and while `shake` is set it drifts restlessly around its shown place: every 0.15 s a new
// target within 0.015 of it, and every frame 2% of the way there.
//
//   window->showWindow();        // 1.5 s
//   window->shake = true;        // the train runs fast
//   window->stopWindowShake();   // shake off, and settle where it is shown
//   window->hideWindow();
//
// A show or hide tween and the shake both write the position, so the sequences never run
// them together.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

#include <span>

class MovingWindow : public platform::Component {
  public:
    void start() override;
    void update() override;
    std::span<const platform::Callable> callables() const override;

    void showWindow();
    void hideWindow();
    void startWindowShake();
    void stopWindowShake();

  private:
    void ChangeTarget(); // a repeating named call

    platform::Vec3 origin{0, 0, 0.5f}; // centre of the shake and the shown place, in the parent's space
    platform::Vec3 target{0, 0, 0};
    float rate = 0.02f; // share of the remaining way covered each frame

  public:
    bool shake = false; // the director sets it directly

    friend struct movingWindowProbe; // tests read the target
};
