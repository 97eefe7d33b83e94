// What the player's keys do in a window (the desktop's or the page's): M mutes and unmutes the
// sound, remembered in the setting "sound.muted" (0 or 1), with a small loudspeaker icon
// (Textures/ui_muted) in the bottom left corner while muted; F3 shows or hides the objects
// tagged "Diagnostics" (the frame rate).
//
//   PlayerControls controls(world);
//   hooks.beforeStep = [&](float) { controls.frame(); };   // the frame's keys are in
//   hooks.overlay = [&](DrawList& list, int w, int h) { controls.overlay(list, w, h); };
#pragma once

#include <memory>

namespace platform {
class World;
struct DrawList;
struct Texture;
} // namespace platform

namespace app {

// The tag of what F3 (and --show-fps) shows: the frame-rate readout, off for children.
inline constexpr const char* kDiagnosticsTag = "Diagnostics";

class PlayerControls {
  public:
    explicit PlayerControls(platform::World& world) : world_(world) {}

    // Each frame once its events are in, before the world steps. The first call takes the
    // remembered mute.
    void frame();
    // The mute icon over the picture, while muted.
    void overlay(platform::DrawList& list, int width, int height) const;
    bool muted() const { return muted_; }

  private:
    void start();
    void setMuted(bool muted);

    platform::World& world_;
    bool started_ = false;
    bool muted_ = false;
    std::shared_ptr<const platform::Texture> muteIcon_;
};

} // namespace app
