/*
 * Passes a component's timing and routine requests to the world of its object, finds its methods
 * by name, and keeps the enabled flag in step with onEnable and onDisable. The forwarding calls
 * need an attached component, as they go through object_; setEnabled also works before that and
 * then sends no callback.
 */
#include "platform/component.h"

#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/world.h"

namespace platform {

Transform& Component::transform() const {
    return object_->transform();
}
World& Component::world() const {
    return object_->world();
}

void Component::update() {
    updates_ = false;
    if (object_) world().dropCallers();
}
void Component::fixedUpdate() {
    fixedUpdates_ = false;
    if (object_) world().dropCallers();
}

bool Component::call(std::string_view name, const CallArg& arg) {
    for (const Callable& c : callables())
        if (c.name == name) return c.invoke(*this, arg);
    return false;
}

void Component::setEnabled(bool on) {
    if (on == enabled_) return;
    enabled_ = on;
    GameObject::sceneChanged();
    if (Trace* t = object_ ? world().actionTrace() : nullptr)
        t->emit("enabled",
                {{"object", object_->name()}, {"component", detail::typeName(typeid(*this))}, {"value", on}});
    if (!object_ || !world().begun() || destroyed_ || !object_->activeInHierarchy()) return;
    // Before awake no callback goes out from here, so onEnable cannot come ahead of awake.
    if (!awoken_) return;
    if (on && !live_) {
        // Set before the callback, so that a setEnabled call made inside onEnable sees it as
        // delivered and is answered with onDisable.
        live_ = true;
        onEnable();
    } else if (!on && live_) {
        live_ = false;
        onDisable();
    }
}

void Component::startRoutine(Routine routine) {
    world().startRoutine(*this, std::move(routine));
}
void Component::stopAllRoutines() {
    world().stopRoutines(*this);
}

void Component::invoke(std::string_view name, float delaySeconds) {
    world().invoke(*this, name, delaySeconds, 0, false);
}
void Component::invokeRepeating(std::string_view name, float firstDelay, float interval) {
    world().invoke(*this, name, firstDelay, interval, true);
}
void Component::cancelInvoke(std::string_view name) {
    world().cancelInvoke(*this, name, false);
}
void Component::cancelInvoke() {
    world().cancelInvoke(*this, {}, true);
}

} // namespace platform
