// How a field's value is stored, described without JSON so that a component's registration
// stays light: the scene's reader and writer (platform/scene/field_json.cpp) work from it.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"

#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace platform {

// How a field's value is stored, so that the scene's reader and writer (field_json.cpp) can
// handle it without each component's code instantiating them. Built by valueType<T>().
struct ValueType {
    enum class Kind {
        Bool,
        Int,
        Float,
        String,
        Vec2,
        Vec3,
        Vec4,
        Quat,
        Object,
        ComponentRef,
        Resource,
        List
    };
    Kind kind = Kind::Bool;
    // Int (enums by their underlying type) and Float: the width in bytes; Int: its signedness.
    std::size_t size = 0;
    bool isSigned = false;
    // ComponentRef: fills the slot with the component of its type on `object` (false when the
    // object carries none; null when `object` is), and the component a slot holds.
    bool (*setComponent)(void* slot, GameObject* object) = nullptr;
    const Component* (*getComponent)(const void* slot) = nullptr;
    // Resource: the resource kind's type, and the slot's shared pointer.
    std::type_index (*resource)() = nullptr;
    void (*setResource)(void* slot, std::shared_ptr<void> value) = nullptr;
    std::shared_ptr<const void> (*getResource)(const void* slot) = nullptr;
    // List: the element type; the element count, a clear-and-resize, and an element's address.
    const ValueType* element = nullptr;
    std::size_t (*count)(const void* list) = nullptr;
    void (*resize)(void* list, std::size_t n) = nullptr;
    void* (*at)(void* list, std::size_t i) = nullptr;
    const void* (*atConst)(const void* list, std::size_t i) = nullptr;
};

template <class T> const ValueType* valueType();

template <class T, class Enable = void> struct ValueTypeOf {
    static_assert(sizeof(T) == 0, "this field type has no scene form; use platform::custom");
};
template <> struct ValueTypeOf<bool> {
    static ValueType make() { return {.kind = ValueType::Kind::Bool}; }
};
template <class T>
struct ValueTypeOf<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static ValueType make() {
        return {.kind = ValueType::Kind::Int, .size = sizeof(T), .isSigned = std::is_signed_v<T>};
    }
};
template <class T> struct ValueTypeOf<T, std::enable_if_t<std::is_enum_v<T>>> {
    static ValueType make() { return ValueTypeOf<std::underlying_type_t<T>>::make(); }
};
template <class T> struct ValueTypeOf<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static_assert(std::is_same_v<T, float> || std::is_same_v<T, double>, "fields are float or double");
    static ValueType make() { return {.kind = ValueType::Kind::Float, .size = sizeof(T)}; }
};
template <> struct ValueTypeOf<std::string> {
    static ValueType make() { return {.kind = ValueType::Kind::String}; }
};
template <> struct ValueTypeOf<Vec2> {
    static ValueType make() { return {.kind = ValueType::Kind::Vec2}; }
};
template <> struct ValueTypeOf<Vec3> {
    static ValueType make() { return {.kind = ValueType::Kind::Vec3}; }
};
template <> struct ValueTypeOf<Vec4> {
    static ValueType make() { return {.kind = ValueType::Kind::Vec4}; }
};
template <> struct ValueTypeOf<Quat> {
    static ValueType make() { return {.kind = ValueType::Kind::Quat}; }
};
template <> struct ValueTypeOf<GameObject*> {
    static ValueType make() { return {.kind = ValueType::Kind::Object}; }
};
// A component reference: the scene names the object that carries it.
template <class T> struct ValueTypeOf<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static ValueType make() {
        return {.kind = ValueType::Kind::ComponentRef,
                .setComponent =
                    [](void* slot, GameObject* o) {
                        T* c = o ? o->getComponent<T>() : nullptr;
                        *static_cast<T**>(slot) = c;
                        return c != nullptr || !o;
                    },
                .getComponent = [](const void* slot) -> const Component* {
                    return *static_cast<T* const*>(slot);
                }};
    }
};
// An engine resource held by shared pointer (a material, a texture, an audio clip, ...).
template <class T> struct ValueTypeOf<std::shared_ptr<T>> {
    static ValueType make() {
        return {.kind = ValueType::Kind::Resource,
                .resource = [] { return std::type_index(typeid(std::remove_const_t<T>*)); },
                .setResource =
                    [](void* slot, std::shared_ptr<void> v) {
                        *static_cast<std::shared_ptr<T>*>(slot) = std::static_pointer_cast<T>(std::move(v));
                    },
                .getResource = [](const void* slot) -> std::shared_ptr<const void> {
                    return *static_cast<const std::shared_ptr<T>*>(slot);
                }};
    }
};
template <class E> struct ValueTypeOf<std::vector<E>> {
    static_assert(!std::is_same_v<E, bool>, "a list of flags has no scene form");
    static ValueType make() {
        using L = std::vector<E>;
        return {.kind = ValueType::Kind::List,
                .element = valueType<E>(),
                .count = [](const void* l) { return static_cast<const L*>(l)->size(); },
                .resize =
                    [](void* l, std::size_t n) {
                        static_cast<L*>(l)->clear();
                        static_cast<L*>(l)->resize(n);
                    },
                .at = [](void* l, std::size_t i) -> void* { return &(*static_cast<L*>(l))[i]; },
                .atConst = [](const void* l, std::size_t i) -> const void* {
                    return &(*static_cast<const L*>(l))[i];
                }};
    }
};

template <class T> const ValueType* valueType() {
    static const ValueType t = ValueTypeOf<T>::make();
    return &t;
}

} // namespace platform
