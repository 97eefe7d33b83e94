// The frame's one look at what the pointer is on: when it is taken, what it finds, and that
// everyone in the frame reads the same look.
#include "platform/call.h"
#include "platform/input/input.h"
#include "platform/physics/box_collider.h"
#include "platform/render/camera.h"
#include "platform/render/pointer_hit.h"
#include "platform/render/rect_transform.h"
#include "platform/render/ui_button.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

using platform::Vec2;

// Writes down, in its update, what the frame's look found.
struct Reader : platform::Component {
    std::vector<std::string> seen;
    void update() override {
        const platform::PointerHit& hit = world().pointerHit();
        seen.push_back(hit.hit ? hit.ray.gameObject->name() : "-");
    }
};

// Moves an object out of the ray in its update, before the reader's.
struct Mover : platform::Component {
    platform::GameObject* target = nullptr;
    void update() override {
        if (target) target->transform().setPosition({50, 0, 0});
    }
};

class PointerHitTest : public testing::Test {
  protected:
    void SetUp() override {
        world.log().setEcho(nullptr);
        world.input().setScreenSize(800, 600);
        auto& cam = world.createObject("Main Camera");
        cam.setTag("MainCamera");
        cam.transform().setPosition({0, 0, -8});
        camera = &cam.addComponent<platform::Camera>();
    }
    platform::GameObject& box(const char* name, platform::Vec3 at, bool trigger = false) {
        auto& o = world.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<platform::BoxCollider>().isTrigger = trigger;
        return o;
    }
    void frame(const std::function<void(platform::Input&, double)>& feed = {}) {
        const double now = (world.time().frameCount + 1) / 60.0;
        world.input().beginFrame(now);
        if (feed) feed(world.input(), now);
        world.step(1 / 60.0f);
    }
    Vec2 centre() const { return {400, 300}; }

    platform::World world;
    platform::World::Current scope{world};
    platform::Camera* camera = nullptr;
};

TEST_F(PointerHitTest, LooksInFramesWhereThePointerActsOnly) {
    box("near", {0, 0, 0});
    auto& reader = world.createObject("reader").addComponent<Reader>();
    world.begin();
    frame([&](platform::Input& in, double) { in.mouseButton(true, centre()); });  // press
    frame();                                                                      // held
    frame([&](platform::Input& in, double) { in.mouseButton(false, centre()); }); // release
    frame([&](platform::Input& in, double t) { in.touchDown(1, centre(), t); });  // a touch began
    frame([&](platform::Input& in, double) { in.mouseMove(centre()); });          // a move
    EXPECT_EQ(reader.seen, (std::vector<std::string>{"near", "-", "near", "near", "-"}));
}

TEST_F(PointerHitTest, FindsTheNearestSolidColliderAtAnyDistanceAndTellsTheReach) {
    box("area", {0, 0, 0}, true); // a trigger in front is passed through
    box("far", {0, 0, 150});
    world.begin();
    frame([&](platform::Input& in, double) { in.mouseButton(true, centre()); });
    const platform::PointerHit& hit = world.pointerHit();
    ASSERT_TRUE(hit.hit);
    EXPECT_EQ(hit.ray.gameObject->name(), "far");
    EXPECT_FALSE(hit.within(100)) << "beyond the director's and the detector's reach";
    EXPECT_TRUE(hit.within(200));
}

TEST_F(PointerHitTest, EveryoneInTheFrameReadsTheLookTakenBeforeTheUpdates) {
    // The mover comes first in scene order and takes the box out of the ray; the reader after
    // it still sees what was under the pointer when the frame began.
    auto& target = box("target", {0, 0, 0});
    world.createObject("mover").addComponent<Mover>().target = &target;
    auto& reader = world.createObject("reader").addComponent<Reader>();
    world.begin();
    frame([&](platform::Input& in, double) { in.mouseButton(true, centre()); });
    EXPECT_EQ(reader.seen, (std::vector<std::string>{"target"}));
}

TEST_F(PointerHitTest, FindsTheButtonUnderThePointerAndCastsAfterItsClick) {
    // A button that, clicked, disables the collider behind it: the ray is cast after the click.
    struct Hider : platform::Component {
        platform::GameObject* target = nullptr;
        void hide() { target->getComponent<platform::BoxCollider>()->setEnabled(false); }
        std::span<const platform::Callable> callables() const override {
            static const platform::Callable table[] = {platform::method<&Hider::hide>("hide")};
            return table;
        }
    };
    auto& behind = box("behind", {0, 0, 0});
    auto& flag = world.createObject("flag");
    flag.addComponent<platform::RectTransform>().size = {200, 200};
    auto& button = flag.addComponent<platform::UIButton>();
    button.target = &flag;
    button.method = "hide";
    flag.addComponent<Hider>().target = &behind;
    world.begin();
    frame([&](platform::Input& in, double) { in.mouseButton(true, centre()); });
    EXPECT_EQ(world.pointerHit().button, &button);
    EXPECT_TRUE(world.pointerHit().hit) << "pressed: not clicked yet";
    frame([&](platform::Input& in, double) { in.mouseButton(false, centre()); });
    EXPECT_EQ(world.pointerHit().button, &button);
    EXPECT_FALSE(world.pointerHit().hit) << "released over it: clicked, and the ray saw the click";
}

} // namespace
