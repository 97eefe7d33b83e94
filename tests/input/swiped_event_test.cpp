// The swipe event's subscriber list, and the spinner input's registration with it.
#include "input/spinnertouchinput.h"
#include "input/swipehandler.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Each call is logged as one number, id * 1000 + direction, so a single list shows who was called,
// in what order and with which direction. Listener 1 hearing EUp logs 1101 and listener 2 hearing
// ELeft logs 2103.
struct Listener {
    std::vector<int>* calls;
    int id;
    void onSwipe(platform::Component*, const swipeHandlerEventArgs& e) {
        calls->push_back(id * 1000 + e.direction);
    }
};

// Builds a fresh handler at every call. Removal with -= therefore works only because two handlers
// bound to the same listener and method compare equal.
swipehandler::swipeHandlerEvent handlerOf(Listener& l) {
    return swipehandler::swipeHandlerEvent::bind<&Listener::onSwipe>(l);
}

// The subscriber list is static and outlives a test, while the handlers added here are bound to
// locals of the test body. Resetting on both sides keeps one test's handlers out of the next.
class SwipedEvent : public testing::Test {
  protected:
    void SetUp() override { swipehandler::resetStatics(); }
    void TearDown() override { swipehandler::resetStatics(); }
};

TEST_F(SwipedEvent, CallsHandlersInRegistrationOrderAndRemovesByTheSameHandler) {
    std::vector<int> calls;
    Listener a{&calls, 1}, b{&calls, 2};
    swipehandler::swiped += handlerOf(a);
    swipehandler::swiped += handlerOf(b);
    const swipeHandlerEventArgs e(swipeHandlerEventArgs::EUp, {0, 0}, 10);
    swipehandler::swiped.raise(nullptr, e);
    EXPECT_EQ(calls, (std::vector<int>{1101, 2101}));

    swipehandler::swiped -= handlerOf(a);
    swipehandler::swiped -= handlerOf(a); // not registered any more: nothing
    calls.clear();
    swipehandler::swiped.raise(nullptr, e);
    EXPECT_EQ(calls, (std::vector<int>{2101}));
}

// The quitter removes its own entry while the list is being walked. In a plain index loop over the
// live list, b would move into slot 0 and the loop would go on at slot 1, missing it.
TEST_F(SwipedEvent, AHandlerThatUnsubscribesWhileRaisedDoesNotSkipTheNext) {
    std::vector<int> calls;
    struct Quitter {
        std::vector<int>* calls;
        void onSwipe(platform::Component*, const swipeHandlerEventArgs&) {
            calls->push_back(0);
            swipehandler::swiped -= swipehandler::swipeHandlerEvent::bind<&Quitter::onSwipe>(*this);
        }
    } quitter{&calls};
    Listener b{&calls, 2};
    swipehandler::swiped += swipehandler::swipeHandlerEvent::bind<&Quitter::onSwipe>(quitter);
    swipehandler::swiped += handlerOf(b);
    swipehandler::swiped.raise(nullptr, swipeHandlerEventArgs(swipeHandlerEventArgs::ELeft, {0, 0}, 10));
    EXPECT_EQ(calls, (std::vector<int>{0, 2103}));
    EXPECT_EQ(swipehandler::swiped.size(), 1u);
}

TEST_F(SwipedEvent, SpinnerInputIsRegisteredExactlyWhileEnabled) {
    platform::World world;
    platform::World::Current scope(world);
    auto& obj = world.createObject("spinnertouchinput");
    auto& input = obj.addComponent<spinnertouchinput>();
    // Adding the component is not enough to register it; that happens at world.begin(). From then
    // on, switching off either the component or its object must unregister it, and switching it on
    // again must add one entry, not a second.
    EXPECT_TRUE(swipehandler::swiped.empty()); // not before the scene begins
    world.begin();
    EXPECT_EQ(swipehandler::swiped.size(), 1u);
    input.setEnabled(false);
    EXPECT_TRUE(swipehandler::swiped.empty());
    input.setEnabled(true);
    EXPECT_EQ(swipehandler::swiped.size(), 1u);
    obj.setActive(false);
    EXPECT_TRUE(swipehandler::swiped.empty());
    obj.setActive(true);
    EXPECT_EQ(swipehandler::swiped.size(), 1u);
}

TEST_F(SwipedEvent, ASceneThatEndsLeavesNoHandlerBehind) {
    {
        // The inner block ends the world before the last check, with scope destroyed ahead of the
        // world it refers to. The size check inside proves there was a handler to remove.
        platform::World world;
        platform::World::Current scope(world);
        world.createObject("spinnertouchinput").addComponent<spinnertouchinput>();
        world.begin();
        ASSERT_EQ(swipehandler::swiped.size(), 1u);
    }
    EXPECT_TRUE(swipehandler::swiped.empty());
}

} // namespace
