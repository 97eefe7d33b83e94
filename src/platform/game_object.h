// Scene objects: a name, a tag, an active flag, a place in the tree and a transform, and the
// components that give them behaviour.
//
//   GameObject& obj = world.createObject("soundHandlerConductorObj");
//   auto& src = obj.addComponent<AudioSource>();
//   auto* handler = world.find("spinCylinder")->getComponent<spinnerHandler>();
#pragma once

#include "platform/call.h"
#include "platform/transform.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Component;
class World;

// What a walk over a world's scene depends on: the components there are (the world's
// generation) and what is enabled, active and under what (GameObject::sceneStamp). An answer a
// walk found holds while World::sceneVersion() stays the same; the default one matches no scene.
struct SceneVersion {
    std::uint64_t generation = ~std::uint64_t{0};
    std::uint64_t scene = 0;
    bool operator==(const SceneVersion&) const = default;
};

class GameObject {
  public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string n) { name_ = std::move(n); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string t) {
        tag_ = std::move(t);
        ++s_sceneStamp;
    }

    bool activeSelf() const { return active_; }
    // Remembered until the scene stamp changes.
    bool activeInHierarchy() const {
        if (activeStamp_ != s_sceneStamp) {
            activeInTree_ = walkActive();
            activeStamp_ = s_sceneStamp;
        }
        return activeInTree_;
    }
    void setActive(bool on);

    GameObject* parent() const { return parent_; }
    // Keeps the local transform (the world place changes with the new parent).
    void setParent(GameObject* parent);
    const std::vector<GameObject*>& children() const { return children_; }
    GameObject* findChild(std::string_view name) const;

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    World& world() const { return world_; }

    template <class T, class... Args> T& addComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *c;
        attach(std::move(c));
        return ref;
    }
    // Adds an already-made component (the scene loader builds them by type name).
    Component& attach(std::unique_ptr<Component> c);
    void removeComponent(Component& c);

    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    template <class T> T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isGone(*c)) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !isGone(*c)) out.push_back(t);
        return out;
    }
    // On this object or on its nearest ancestor that has one.
    template <class T> T* getComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->getComponent<T>()) return t;
        return nullptr;
    }
    // On this object or among its descendants, depth first.
    template <class T> T* getComponentInChildren() const {
        if (auto* t = getComponent<T>()) return t;
        for (auto* ch : children_)
            if (auto* t = ch->getComponentInChildren<T>()) return t;
        return nullptr;
    }
    template <class T> std::vector<T*> getComponentsInChildren() const {
        std::vector<T*> out = getComponents<T>();
        for (auto* ch : children_) {
            auto more = ch->getComponentsInChildren<T>();
            out.insert(out.end(), more.begin(), more.end());
        }
        return out;
    }

    // Calls `name` on every component of this object that knows it; returns how many did.
    int sendMessage(std::string_view name, const CallArg& arg = {});

    // Grows whenever any object is (de)activated, given another parent or tag, or any component
    // is enabled, disabled or removed: what is derived from those holds while it stays the same.
    static std::uint64_t sceneStamp() { return s_sceneStamp; }
    static void sceneChanged() { ++s_sceneStamp; }

  private:
    friend class World;
    static bool isGone(const Component& c);
    bool walkActive() const;

    // The scene stamp (the world runs on one thread).
    inline static std::uint64_t s_sceneStamp = 1;
    void propagateActive(bool wasActive);

    World& world_;
    std::string name_;
    std::string tag_ = "Untagged";
    bool active_ = true;
    GameObject* parent_ = nullptr;
    std::vector<GameObject*> children_;
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    mutable std::uint64_t activeStamp_ = 0;
    mutable bool activeInTree_ = true;
};

inline Vec3 Transform::position() const {
    const GameObject* p = owner_.parent();
    if (!p) return localPosition_;
    return positionUnder(p->transform());
}

inline void Transform::setPosition(const Vec3& world) {
    if (!isFinite(world)) return;
    const GameObject* p = owner_.parent();
    if (!p) {
        assign(localPosition_, world);
        return;
    }
    setPositionUnder(p->transform(), world);
}

inline Quat Transform::rotation() const {
    const GameObject* p = owner_.parent();
    return p ? rotationUnder(p->transform()) : localRotation_;
}

inline std::uint64_t Transform::chainStamp() const {
    std::uint64_t s = stamp_;
    for (const GameObject* o = owner_.parent(); o; o = o->parent())
        s = std::max(s, o->transform().stamp_);
    return s;
}

} // namespace platform
