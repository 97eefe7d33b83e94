/*
 * Turns key presses into a mute state, kept in step with the mixer, and draws an icon from it.
 * frame() sets up on its first call, then polls the keys. overlay() only reads what frame() left
 * behind, so it adds nothing before the first frame.
 */
#include "app/player_controls.h"

#include "platform/audio/mixer.h"
#include "platform/input/input.h"
#include "platform/render/draw_list.h"
#include "platform/render/texture.h"
#include "platform/settings.h"
#include "platform/world.h"

#include <algorithm>

namespace app {

namespace {
constexpr const char* kMutedSetting = "sound.muted";
}

void PlayerControls::start() {
    started_ = true;
    muteIcon_ = platform::loadTexture(world_, "Textures/ui_muted");
    // Any nonzero stored value counts as muted; applying it here does not write it back.
    setMuted(world_.settings().getInt(kMutedSetting, 0) != 0);
}

void PlayerControls::setMuted(bool muted) {
    muted_ = muted;
    world_.mixer().setMuted(muted);
}

void PlayerControls::frame() {
    // Must precede the key check, so that M flips the remembered state and not the default.
    if (!started_) start();
    const platform::Input& input = world_.input();
    if (input.getKeyDown(platform::Key::M)) {
        setMuted(!muted_);
        world_.settings().setInt(kMutedSetting, muted_ ? 1 : 0);
    }
    // Each tagged object flips its own flag, so objects in mixed states swap rather than align.
    if (input.getKeyDown(platform::Key::F3))
        for (const auto& o : world_.objects())
            if (o->tag() == kDiagnosticsTag) o->setActive(!o->activeSelf());
}

void PlayerControls::overlay(platform::DrawList& list, int width, int height) const {
    if (!muted_ || !muteIcon_) return;
    // In the bottom left corner, clear of the flag button and the frame rate at the top; a
    // fifteenth of the screen's shorter side (32 pixels at least).
    const float side = std::max(32.0f, float(std::min(width, height)) / 15), margin = side / 3;
    // On a 1280x720 screen side is 48 and margin 16, so the icon spans 16 to 64 on both axes.
    const platform::Vec2 corner{margin, margin};
    platform::UIDraw icon;
    icon.rect = {corner, corner + platform::Vec2{side, side}};
    icon.texture = muteIcon_.get();
    list.ui.push_back(icon);
}

} // namespace app
