// A float property that a tween can drive: how to read and write it on its target.
//
// The built-in kinds (opacity, volume) are FloatProperty tables; a facility of its own can
// offer one too, and start it with Tweens::floatTo. Both functions return false when the
// thing the property lives on is gone (a removed component, say); the tween then ends
// quietly, without its completion call.
//
//   constexpr FloatProperty kPitch{
//       [](const TweenTarget& t, float& v) { ... v = source->pitch(); return true; },
//       [](const TweenTarget& t, float v) { ... source->setPitch(v); return true; }};
//   tweens.floatTo({&obj, &source}, kPitch, 1.5f, {.time = 2});
#pragma once

namespace platform {

class Component;
class GameObject;

// The object a tween acts on and, for component properties, the component. The object
// outlives its tweens; the component may not, so a property checks that it is still attached.
struct TweenTarget {
    GameObject* object = nullptr;
    Component* component = nullptr;
};

struct FloatProperty {
    bool (*read)(const TweenTarget& target, float& value) = nullptr;
    bool (*write)(const TweenTarget& target, float value) = nullptr;
};

// True while `component` is still one of `object`'s components (its storage is then alive).
bool isAttached(const GameObject& object, const Component* component);

// The target's component as a T, or null when it is gone or of another type.
template <class T> T* attachedAs(const TweenTarget& t) {
    if (!t.object || !isAttached(*t.object, t.component)) return nullptr;
    return dynamic_cast<T*>(t.component);
}

} // namespace platform
