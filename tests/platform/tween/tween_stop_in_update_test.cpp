// A tween stopped by the very call it makes at a step: it ends there, calls no completion and no
// longer counts as running, in its last frame as much as on the way and for a zero-time tween
// that ends at once.
#include "param_name.h"
#include "tween_fixture.h"

#include <functional>

using namespace platform;

namespace {

// Calls `onStep` from the tween's update call.
class Stopper : public Component {
  public:
    int completed = 0;
    int steps = 0;
    std::function<void()> onStep;
    void step() {
        ++steps;
        if (onStep) onStep();
    }
    void done() { ++completed; }
    std::span<const Callable> callables() const override {
        static const Callable table[] = {method<&Stopper::step>("step"), method<&Stopper::done>("done")};
        return table;
    }
};

enum class How { StopAll, StopAllOfTheObject, StopTheTween };

struct Case {
    const char* what;
    How how;
    float time;     // of the tween
    int stopAtStep; // the update call that stops it; at a zero time the one and only
};

const Case kCases[] = {
    {"stop all in the last frame", How::StopAll, 0.5f, 5},
    {"stop all of the object in the last frame", How::StopAllOfTheObject, 0.5f, 5},
    {"stop the tween in the last frame", How::StopTheTween, 0.5f, 5},
    {"stop all half way", How::StopAll, 0.5f, 3},
    {"stop all in a zero-time tween", How::StopAll, 0.0f, 1},
    {"stop all of the object in a zero-time tween", How::StopAllOfTheObject, 0.0f, 1},
};

class TweenStoppedInItsUpdate : public tweentest::TweenWorld, public testing::WithParamInterface<Case> {};

TEST_P(TweenStoppedInItsUpdate, DoesNotCompleteAndIsNotRunning) {
    const Case& c = GetParam();
    GameObject& obj = make("ticket");
    auto& stopper = obj.addComponent<Stopper>();
    TweenId id;
    stopper.onStep = [&] {
        if (stopper.steps != c.stopAtStep) return;
        if (c.how == How::StopAll) tweens().stopAll();
        if (c.how == How::StopAllOfTheObject) tweens().stopAll(obj);
        if (c.how == How::StopTheTween) tweens().stop(id);
    };
    id = tweens().moveTo(obj, {0, 0, 1}, {.time = c.time, .onComplete = "done", .onUpdate = "step"});
    frames(40, 0.1f);
    EXPECT_EQ(stopper.steps, c.stopAtStep) << "no step after the stop";
    EXPECT_EQ(stopper.completed, 0);
    EXPECT_FALSE(tweens().isRunning(id));
    EXPECT_EQ(tweens().running(), 0u);
    // The tweens go on working after it.
    tweens().moveTo(obj, {0, 0, 2}, {.time = 0.2f, .onComplete = "done"});
    EXPECT_EQ(tweens().running(), 1u);
    frames(3, 0.1f);
    EXPECT_EQ(stopper.completed, 1);
    EXPECT_EQ(tweens().running(), 0u);
}

INSTANTIATE_TEST_SUITE_P(Cases, TweenStoppedInItsUpdate, testing::ValuesIn(kCases), testparam::ByWhat{});

} // namespace
