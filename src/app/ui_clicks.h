// Clicks on interface buttons: a primary-button release over a button clicks it. The frame
// loops of the window and of headless runs call this after the frame's input is in and before
// the world steps, so the click runs in the frame of the release.
//
//   world.input().beginFrame(now); /* ...events... */
//   app::clickReleasedButton(world);
//   world.step(dt);
#pragma once

namespace platform {
class World;
class UIButton;
} // namespace platform

namespace app {

// The button clicked, or null when nothing was released over one.
platform::UIButton* clickReleasedButton(platform::World& world);

} // namespace app
