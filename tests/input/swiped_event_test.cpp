// The swipe event and the spinner input's connection to it.
#include "input/spinnertouchinput.h"
#include "input/swipehandler.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Checks who is connected to the static swiped event, which outlives any one World. SetUp and
// TearDown both reset it, so a connection left by one test cannot change the counts in the next.
// The tests then follow a connection through a reset, through switching the component or its
// object off and on, and through the end of its world.
class SwipedEvent : public testing::Test {
  protected:
    void SetUp() override { swipehandler::resetStatics(); }
    void TearDown() override { swipehandler::resetStatics(); }
};

TEST_F(SwipedEvent, AFreshGameHearsNoSubscriberOfTheLastOne) {
    int calls = 0;
    platform::Connection old =
        swipehandler::swiped.connect([&](platform::Component*, const swipeHandlerEventArgs&) { ++calls; });
    swipehandler::resetStatics();
    EXPECT_FALSE(old.connected());
    // With the old handler still connected, this emit would raise calls to 1.
    swipehandler::swiped.emit(nullptr, swipeHandlerEventArgs(swipeHandlerEventArgs::EUp, {0, 0}, 10));
    EXPECT_EQ(calls, 0);
    old.disconnect(); // harmless afterwards
    EXPECT_TRUE(swipehandler::swiped.empty());
}

TEST_F(SwipedEvent, SpinnerInputIsRegisteredExactlyWhileEnabled) {
    platform::World world;
    platform::World::Current scope(world);
    auto& obj = world.createObject("spinnertouchinput");
    auto& input = obj.addComponent<spinnertouchinput>();
    EXPECT_TRUE(swipehandler::swiped.empty()); // not before the scene begins
    world.begin();
    EXPECT_EQ(swipehandler::swiped.size(), 1u);
    input.setEnabled(false);
    EXPECT_TRUE(swipehandler::swiped.empty());
    input.setEnabled(true);
    EXPECT_EQ(swipehandler::swiped.size(), 1u);
    // The component itself stays enabled here; deactivating its object alone must also disconnect
    // it.
    obj.setActive(false);
    EXPECT_TRUE(swipehandler::swiped.empty());
    obj.setActive(true);
    EXPECT_EQ(swipehandler::swiped.size(), 1u);
}

TEST_F(SwipedEvent, ASceneThatEndsLeavesNoHandlerBehind) {
    {
        // The inner block destroys scope and then world before the final check, with the input
        // still enabled and connected.
        platform::World world;
        platform::World::Current scope(world);
        world.createObject("spinnertouchinput").addComponent<spinnertouchinput>();
        world.begin();
        ASSERT_EQ(swipehandler::swiped.size(), 1u);
    }
    EXPECT_TRUE(swipehandler::swiped.empty());
}

} // namespace
