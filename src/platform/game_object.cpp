/*
 * Maintains the object tree, the active state that follows from it, and the components each object
 * owns. Changes of activity or parent and the removal of a component raise the shared scene stamp,
 * which makes cached activeInHierarchy answers be worked out again. Removal only marks the
 * component and asks the world for a sweep, so the list does not shrink here.
 */
#include "platform/game_object.h"

#include "platform/component.h"
#include "platform/world.h"

#include <algorithm>

namespace platform {

GameObject::GameObject(World& world, std::string name)
    : world_(world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

bool GameObject::walkActive() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (!o->active_) return false;
    return true;
}

void GameObject::setActive(bool on) {
    if (on == active_) return;
    if (Trace* t = world_.actionTrace()) t->emit("active", {{"object", name_}, {"value", on}});
    // Taken before active_ changes, as propagateActive needs the old answer; under an inactive
    // parent both answers are false and it stops at once.
    const bool was = activeInHierarchy();
    active_ = on;
    ++s_sceneStamp;
    propagateActive(was);
}

void GameObject::propagateActive(bool wasActive) {
    const bool now = activeInHierarchy();
    if (now == wasActive) return;
    for (auto& c : components_) {
        if (!world_.begun() || c->destroyed_) continue;
        if (now) {
            if (!c->awoken_)
                world_.awakeComponent(*c);
            else if (c->enabled_ && !c->live_) {
                c->live_ = true;
                c->onEnable();
            }
        } else if (c->live_) {
            c->live_ = false;
            c->onDisable();
        }
    }
    for (auto* ch : children_)
        if (ch->active_) ch->propagateActive(wasActive);
}

void GameObject::setParent(GameObject* parent) {
    if (parent == parent_ || parent == this) return;
    // A null parent skips this walk and makes the object a root.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) return; // would make a cycle
    if (parent_) {
        auto& sib = parent_->children_;
        sib.erase(std::remove(sib.begin(), sib.end(), this), sib.end());
    }
    parent_ = parent;
    ++s_sceneStamp;
    transform_.touch();
    if (parent_) parent_->children_.push_back(this);
}

GameObject* GameObject::findChild(std::string_view name) const {
    for (auto* ch : children_)
        if (ch->name_ == name) return ch;
    return nullptr;
}

Component& GameObject::attach(std::unique_ptr<Component> c) {
    Component& ref = *c;
    ref.object_ = this;
    components_.push_back(std::move(c));
    world_.registerComponent(ref);
    return ref;
}

void GameObject::removeComponent(Component& c) {
    if (c.object_ != this || c.destroyed_) return;
    if (c.live_) {
        c.live_ = false;
        c.onDisable();
    }
    c.destroyed_ = true;
    ++s_sceneStamp;
    world_.stopRoutines(c);
    world_.cancelInvoke(c, {}, true);
    world_.sweepNeeded_ = true;
}

bool GameObject::isGone(const Component& c) {
    return c.destroyed_;
}

int GameObject::sendMessage(std::string_view name, const CallArg& arg) {
    int n = 0;
    // Index loop: a called method may add components to this object.
    for (size_t i = 0; i < components_.size(); ++i) {
        // The plain pointer stays good if the call makes the vector grow, since only the owning
        // pointers move and not the component.
        Component* c = components_[i].get();
        if (!c->destroyed_ && c->call(name, arg)) ++n;
    }
    return n;
}

} // namespace platform
