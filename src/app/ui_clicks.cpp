/*
 * Turns a release of mouse button 0 into a click on the interface button under the pointer, looked
 * up with the pointer position and screen size of the same input.
 */
#include "app/ui_clicks.h"

#include "platform/input/input.h"
#include "platform/render/ui_button.h"
#include "platform/render/ui_hit_test.h"
#include "platform/world.h"

namespace app {

platform::UIButton* clickReleasedButton(platform::World& world) {
    platform::Input& in = world.input();
    if (!in.getMouseButtonUp(0)) return nullptr;
    const platform::Vec2 screen{static_cast<float>(in.screenWidth()), static_cast<float>(in.screenHeight())};
    platform::UIButton* b = platform::uiButtonAt(world, in.mousePosition(), screen);
    if (b) b->click();
    return b;
}

} // namespace app
