/*
 * Fades the alpha of a renderer's material through the tween system and checks what else the fade
 * touches. Frames are stepped by hand, so the expected alpha follows from the elapsed time.
 */
#include "tween_fixture.h"

#include "platform/render/mesh_renderer.h"

using namespace platform;
using tweentest::Recorder;
using tweentest::TweenWorld;

namespace {

using OpacityTween = TweenWorld;

// Both renderers start on one material with alpha 0. After 0.4 s of a one-second fade to 1, the
// red renderer's own alpha is 0.4, while the shared one must still be 0.
TEST_F(OpacityTween, FadesTheRenderersOwnMaterialOnly) {
    auto shared = std::make_shared<Material>();
    shared->color = {1, 0, 0, 0};
    GameObject& red = make("ticket_red");
    GameObject& green = make("ticket_green");
    auto& rec = red.addComponent<Recorder>();
    auto& redRenderer = red.addComponent<MeshRenderer>();
    auto& greenRenderer = green.addComponent<MeshRenderer>();
    redRenderer.setSharedMaterial(shared);
    greenRenderer.setSharedMaterial(shared);

    tweens().fadeTo(red, 1, {.time = 1, .onComplete = "done"});
    frames(4, 0.1f);
    EXPECT_NEAR(redRenderer.material()->color.w, 0.4f, 1e-5f);
    frames(6, 0.1f);
    EXPECT_EQ(redRenderer.material()->color.w, 1.0f);
    EXPECT_EQ(rec.completed, 1);
    EXPECT_EQ(shared->color.w, 0.0f) << "the shared material and the other ticket are untouched";
    EXPECT_EQ(greenRenderer.sharedMaterial()->color.w, 0.0f);
}

TEST_F(OpacityTween, NoRendererOrARemovedOneDoesNothing) {
    GameObject& bare = make("empty");
    auto& rec = bare.addComponent<Recorder>();
    // With a time of 0 an accepted fade would complete inside this call, so the count can be
    // checked without running a frame.
    EXPECT_FALSE(tweens().fadeTo(bare, 0, {.time = 0, .onComplete = "done"}));
    EXPECT_EQ(rec.completed, 0);

    GameObject& ticket = make("ticket_blue");
    auto& r = ticket.addComponent<MeshRenderer>();
    tweens().fadeTo(ticket, 0, {.time = 0.4f});
    frames(1, 0.1f);
    // The fade has run 0.1 s of its 0.4 s here, so the removal hits it while it is active.
    ticket.removeComponent(r);
    frames(5, 0.1f);
    EXPECT_EQ(tweens().running(), 0u);
}

} // namespace
