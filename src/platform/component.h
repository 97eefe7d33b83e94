// Components: the game's behaviour, attached to scene objects.
//
// The world calls, in this order over a component's life: awake() once when it is created
// (for a loaded scene, every component's awake() runs before any start()), onEnable() each
// time it becomes enabled and active, start() once before its first update, update() every
// frame, fixedUpdate() at each physics step, onTriggerEnter() when a collider begins to
// overlap a trigger of its object, onDisable() when it is disabled or its object deactivated,
// and onApplicationQuit() when the game ends. A disabled component gets no per-frame calls.
//
//   class HUDFPS : public platform::Component {
//       void start() override;
//       void update() override;
//   };
#pragma once

#include "platform/call.h"
#include "platform/game_object.h"
#include "platform/routine.h"

#include <span>
#include <string_view>

namespace platform {

class GameObject;
class Collider;
class Transform;
class World;

class Component {
  public:
    virtual ~Component() = default;
    Component() = default;
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    virtual void awake() {}
    virtual void onEnable() {}
    virtual void start() {}
    // The defaults do nothing; the first call of one tells the world that this component
    // needs no more of those calls, so that frames walk only the components that use them.
    virtual void update();
    virtual void fixedUpdate();
    virtual void onTriggerEnter(Collider&) {}
    virtual void onDisable() {}
    virtual void onApplicationQuit() {}

    // The methods this class offers to calls by name.
    virtual std::span<const Callable> callables() const { return {}; }
    // Calls a method of this component by name; false when it has no such method.
    bool call(std::string_view name, const CallArg& arg = {});

    GameObject& gameObject() const { return *object_; }
    Transform& transform() const;
    World& world() const;

    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;

    // Step routines run under this component: they end when its object is deactivated.
    // The routine's first step runs at once, inside this call.
    void startRoutine(Routine routine);
    void stopAllRoutines();

    // Named calls of this component's own methods.
    void invoke(std::string_view name, float delaySeconds);
    // First call after `firstDelay` (0 = at once, inside this call), then every `interval`.
    void invokeRepeating(std::string_view name, float firstDelay, float interval);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();

  private:
    friend class GameObject;
    friend class World;
    GameObject* object_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool live_ = false; // onEnable delivered and not yet onDisable
    bool destroyed_ = false;
    bool updates_ = true;      // until the default update() runs
    bool fixedUpdates_ = true; // until the default fixedUpdate() runs
};

// Inline: the frame's loops ask it of every component.
inline bool Component::isActiveAndEnabled() const {
    return enabled_ && !destroyed_ && object_->activeInHierarchy();
}

} // namespace platform
