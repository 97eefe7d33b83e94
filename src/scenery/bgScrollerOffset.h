// A layer that scrolls without moving: the horizontal offset of its material's main texture
// runs from 0 to 1 with the game clock, `scrollSpeed` texture widths a second, and starts again.
// It writes the shared material, so every renderer drawing with it scrolls alike; disabled, the
// material gets back the offset it had at the start.
#pragma once

#include "platform/component.h"
#include "platform/math.h"

namespace platform {
class MeshRenderer;
}

class bgScrollerOffset : public platform::Component {
  public:
    void awake() override;
    void start() override;
    void update() override;
    void onDisable() override;

    float scrollSpeed = 0; // texture widths per second; set in the scene

  private:
    platform::Vec2 m_savedOffset{0, 0};
    platform::MeshRenderer* m_renderer = nullptr;
};
