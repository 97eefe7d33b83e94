// Scene things looked up by name that may be missing: a pointer that remembers what it was
// looked for as, so that an action on it can say what is missing instead of crashing.
//
//   auto conductor = platform::lookup(world(), "Conductor");          // Ref<GameObject>
//   auto leftHand  = conductor.child("c_handleft").get<MeshRenderer>(); // Ref<MeshRenderer>
//   auto pivot     = platform::lookup(world(), "handleft_pivot").get<AnimationPlayer>();
//   auto mover     = conductor.get<MovingConductor>();                 // a game component
//
//   platform::crossFade(pivot, "handleft_idle");      // actions.h: does it, or logs one line
//   mover.call<&MovingConductor::startPointing>();    // the method, or one log line
//   startRoutine(station.call<&stationScroller::clickedMovingStation>()); // none when missing
//   if (auto* p = pivot.get()) ...;                   // reading: test it like a pointer
//
// A missing link anywhere in a chain is the one the log names; an action on a missing target
// does nothing and writes one line:
//   missing object "Conductor" (startPointing)
//   missing child "c_handleft" of "Conductor" (setMaterial)
//   missing AnimationPlayer on "handleft_pivot" (crossFade "handleft_idle")
//   missing entry 7 of 4 (setMaterial on "c_handleft")
//
// Rules:
// - A Ref converts from and to a plain pointer (a pointer that is null is "missing <type>").
//   It is a pointer, not an owner: it does not keep its target alive or notice it going away.
// - Looking up writes nothing; only an action on a missing target logs. Looking up costs what
//   the plain lookup costs, plus building the description when something is missing.
// - There is no operator->: act through call<&T::method>() and the actions, or take get() and
//   test it.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

namespace platform {

class GameObject;
class World;

namespace detail {
// "AnimationPlayer", "MovingConductor": a class's name without the engine's namespace
// ("object" for GameObject).
std::string typeName(const std::type_info& type);
// The object's name in quotes, for messages.
std::string quotedName(const GameObject& object);
// The last name in a function signature: "startPointing" of
// "... [with auto M = &MovingConductor::startPointing]".
std::string memberNameOf(std::string_view signature);
template <auto M> std::string memberName() {
    // GCC's and Clang's spelling of this function's signature, template argument included
    // (what std::source_location gives with GCC, and there is no <source_location> everywhere).
    return memberNameOf(__PRETTY_FUNCTION__);
}
GameObject* findChild(const GameObject& parent, std::string_view path);
} // namespace detail

// Writes the one line of an action on something missing: `missing <what> (<action>)`.
void logMissing(std::string_view what, std::string_view action);

template <class T> class Ref {
  public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : target_(target) {}
    // `what`: what was looked for, said when the target is missing ("object \"Conductor\"").
    Ref(T* target, std::string what) : target_(target), what_(target ? std::string() : std::move(what)) {}
    template <class U>
    requires(std::is_convertible_v<U*, T*> && !std::is_same_v<U, T>) Ref(const Ref<U>& other)
        : target_(other.get()), what_(other.get() ? std::string() : other.what()) {}

    T* get() const { return target_; }
    operator T*() const { return target_; }
    explicit operator bool() const { return target_ != nullptr; }

    // What is missing, when it is ("object \"Conductor\""; "T" for a plain null pointer).
    std::string what() const { return !what_.empty() ? what_ : detail::typeName(typeid(T)); }

    // The target, or null after logging `missing <what> (<action>)`.
    T* orLog(std::string_view action) const {
        if (!target_) logMissing(what(), action);
        return target_;
    }

    // Calls target->M(args...) and returns its result; when the target is missing, logs one
    // line naming it and the method and returns a default result (an empty Routine, which
    // startRoutine ignores).
    template <auto M, class... Args> auto call(Args&&... args) const {
        using R = std::remove_cvref_t<decltype((std::declval<T&>().*M)(std::forward<Args>(args)...))>;
        if constexpr (std::is_void_v<R>) {
            if (target_)
                (target_->*M)(std::forward<Args>(args)...);
            else
                logMissing(what(), detail::memberName<M>());
        } else {
            if (target_) return R((target_->*M)(std::forward<Args>(args)...));
            logMissing(what(), detail::memberName<M>());
            return R{};
        }
    }

    // --- for objects ---------------------------------------------------------------------
    // A child by name, or by a "Child/Grandchild" path.
    Ref<GameObject> child(std::string_view path) const requires std::is_same_v<T, GameObject> {
        if (!target_) return {nullptr, what()};
        GameObject* found = detail::findChild(*target_, path);
        return found ? Ref<GameObject>(found)
                     : Ref<GameObject>(nullptr, "child \"" + std::string(path) + "\" of " +
                                                    detail::quotedName(*target_));
    }
    // A component of the object; of the object or its nearest ancestor that has one; of the
    // object or its descendants.
    template <class C> Ref<C> get() const requires std::is_same_v<T, GameObject> {
        return component<C>(target_ ? target_->template getComponent<C>() : nullptr, "");
    }
    template <class C> Ref<C> getInParent() const requires std::is_same_v<T, GameObject> {
        return component<C>(target_ ? target_->template getComponentInParent<C>() : nullptr,
                            " or its parents");
    }
    template <class C> Ref<C> getInChildren() const requires std::is_same_v<T, GameObject> {
        return component<C>(target_ ? target_->template getComponentInChildren<C>() : nullptr,
                            " or its children");
    }

  private:
    template <class C> Ref<C> component(C* found, const char* where) const {
        if (found) return Ref<C>(found);
        if (!target_) return {nullptr, what()};
        return {nullptr, detail::typeName(typeid(C)) + " on " + detail::quotedName(*target_) + where};
    }

    T* target_ = nullptr;
    std::string what_;
};

// The first active object of that name, as World::find; missing: `object "name"`.
Ref<GameObject> lookup(World& world, std::string_view name);

// Entry `index` of a list of pointers (plain or shared); missing when the index is outside
// the list or the entry is null: `entry 7 of 4`, `entry 2 (empty)`.
template <class P> auto at(const std::vector<P>& list, std::ptrdiff_t index) {
    using T = std::remove_pointer_t<decltype(std::to_address(std::declval<const P&>()))>;
    if (index < 0 || static_cast<std::size_t>(index) >= list.size())
        return Ref<T>(nullptr, "entry " + std::to_string(index) + " of " + std::to_string(list.size()));
    T* p = std::to_address(list[static_cast<std::size_t>(index)]);
    if (p) return Ref<T>(p);
    return Ref<T>(nullptr, "entry " + std::to_string(index) + " (empty)");
}

} // namespace platform
