// The component type registry: type name -> factory, the fields a scene file may set, and what
// the class's code looks up by name (checked by `trainspin --check-scene`).
//
// Register each component class next to it, in its .cpp, with one static object:
//
//   #include "platform/scene/registry.h"
//
//   static const platform::Registration<spinnerHandler> kReg{
//       "spinnerHandler",
//       {
//           platform::field("m_conductor", &spinnerHandler::m_conductor),   // GameObject*
//           platform::field("animationIdling", &spinnerHandler::animationIdling),
//       },
//       {.objects = {"spinCylinder", "Main Camera", "Conductor"},
//        .tags = {"scrollingBgs"},
//        .clips = {{"button_start_inside", "startbutton_down"}},
//        .assets = {"Textures/asema_red"},
//        .calls = {platform::sendsOwn("determineRotation")}}};   // tween completion on itself
//
//   // Statics that must start fresh with every scene (the loader runs these before it builds one):
//   static const platform::StaticReset kReset{[] { spinnerHandler::spinning = false; }};
//
// Private fields: declare the registration as a static member, whose initialiser may name them:
//
//   class bgScroller : public platform::Component {
//       float speed = 1;
//       static const platform::Registration<bgScroller> kReg;   // in the class
//   };
//   const platform::Registration<bgScroller> bgScroller::kReg{
//       "bgScroller", {platform::field("speed", &bgScroller::speed)}};
//
// A field's C++ type decides what the scene writes for it:
//   bool, integers, float, double     true/false, integers, numbers
//   enum types                        their integer value
//   std::string                       a string
//   Vec2, Vec3                        [x, y] / [x, y, z]
//   Vec4 (a colour)                   [r, g, b], [r, g, b, a] (0..1), "#rrggbb" or "#rrggbbaa"
//   Quat                              Euler angles in degrees, [x, y, z]
//   GameObject*                       an object's name, a "Parent/Child" path, or null
//   T*, T a component                 the name of an object that carries a T, or null
//   std::shared_ptr<Material>         a name from the scene's "materials", or a definition
//   std::shared_ptr<Texture>          an asset path without extension ("Textures/flag_eng")
//   std::shared_ptr<Mesh>             "quad", "box", "cylinder", "sphere", or arrays
//   AudioClipPtr                      an asset path without extension ("audio/sfx/train_horn")
//   std::vector<any of the above>     an array of them
// References are resolved once every object of the scene exists, so they may point forward.
// A value behind a getter and a setter:
//   platform::property("size", &BoxCollider::size, &BoxCollider::setSize)
//   platform::accessor<T>("size", getterLambda, setterLambda)
// Anything else: platform::custom<T>("clips", loadFn, saveFn) with your own JSON reading, from
// platform/scene/field_json.h (which also holds the readers and writers of the forms above).
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <source_location>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

namespace platform {

class World;

// What a class's code looks up by name; `--check-scene` reports those the scene or assets lack.
struct Contract {
    struct Clip {
        std::string object = {}; // the object whose animation player must have the clip
        std::string clip = {};
    };
    // A method the code calls by name (a tween's completion or update call, a named call, a
    // sendMessage): on a named object, whose components must answer it; on the class itself,
    // which must list it among its callables; or on the object that carries the class. Write
    // them with sends(), sendsOwn() and sendsToOwnObject(), which note where in the code they
    // stand for the check's messages.
    struct Call {
        std::string object = {}; // empty: the class itself, or with toOwnObject its object
        std::string method = {};
        std::source_location where = std::source_location::current();
        bool toOwnObject = false;
    };
    std::vector<std::string> objects = {};
    std::vector<std::string> tags = {};
    std::vector<Clip> clips = {};
    std::vector<std::string> assets = {}; // asset paths without extension ("audio/ENG/eng_welcome")
    std::vector<Call> calls = {};
};

//   {.calls = {platform::sends("spinCylinder", "determineRotation"), platform::sendsOwn("idleCondLoop")}}
inline Contract::Call sends(std::string object, std::string method,
                            std::source_location where = std::source_location::current()) {
    return {std::move(object), std::move(method), where};
}
inline Contract::Call sendsOwn(std::string method,
                               std::source_location where = std::source_location::current()) {
    return {{}, std::move(method), where};
}
inline Contract::Call sendsToOwnObject(std::string method,
                                       std::source_location where = std::source_location::current()) {
    return {{}, std::move(method), where, true};
}

struct CustomField; // a field with its own JSON form: platform/scene/field_json.h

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

// One settable field of a registered type: where its value lives and how it is stored.
struct FieldInfo {
    std::string name;
    const ValueType* type = nullptr; // null for a custom field
    // A data member: its address in the component.
    std::function<void*(Component&)> slot = {};
    std::function<const void*(const Component&)> constSlot = {};
    // A value behind a getter and a setter: a copy of the current value, and the setter.
    std::function<std::shared_ptr<void>(const Component&)> get = {};
    std::function<void(Component&, const void*)> set = {};
    // A field with its own JSON form.
    std::shared_ptr<const CustomField> custom = {};
};

struct TypeInfo {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;
    Contract contract;

    const FieldInfo* field(std::string_view fieldName) const;
};

class Registry {
  public:
    // A second type under a name already taken is a programming error: it aborts at start-up.
    static void add(TypeInfo info);
    // A registration that gives way: used only while no add() claims the name or the class
    // (the scene loader's own registrations of engine types).
    static void addDefault(TypeInfo info);
    static const TypeInfo* find(std::string_view name);
    // The registered type of a component (its exact class), or null.
    static const TypeInfo* find(const Component& component);
    // Every registered type, sorted by name.
    static std::vector<const TypeInfo*> all();
};

// ---- statics reset before each scene --------------------------------------------------------

void registerStaticReset(void (*reset)());
// Runs every registered reset, in registration order.
void runStaticResets();

struct StaticReset {
    explicit StaticReset(void (*reset)()) { registerStaticReset(reset); }
};

// ---- field declarations -------------------------------------------------------------------------

// A data member the scene sets directly.
template <class C, class M> FieldInfo field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<Component, C>, "fields belong to components");
    FieldInfo f{.name = std::move(name), .type = valueType<M>()};
    f.slot = [member](Component& c) -> void* { return &(static_cast<C&>(c).*member); };
    f.constSlot = [member](const Component& c) -> const void* { return &(static_cast<const C&>(c).*member); };
    return f;
}

// A value behind a getter and a setter (any callables taking const C& / C&, value). The setter
// runs once every reference is resolved.
template <class C, class Get, class Set> FieldInfo accessor(std::string name, Get getter, Set setter) {
    static_assert(std::is_base_of_v<Component, C>, "fields belong to components");
    using V = std::remove_cvref_t<std::invoke_result_t<Get, const C&>>;
    FieldInfo f{.name = std::move(name), .type = valueType<V>()};
    f.get = [getter](const Component& c) -> std::shared_ptr<void> {
        return std::make_shared<V>(std::invoke(getter, static_cast<const C&>(c)));
    };
    f.set = [setter](Component& c, const void* v) {
        std::invoke(setter, static_cast<C&>(c), *static_cast<const V*>(v));
    };
    return f;
}
template <class C, class V, class R>
FieldInfo property(std::string name, V (C::*getter)() const, R (C::*setter)(V)) {
    return accessor<C>(std::move(name), getter, setter);
}
template <class C, class V, class R>
FieldInfo property(std::string name, const V& (C::*getter)() const, R (C::*setter)(const V&)) {
    return accessor<C>(std::move(name), getter, setter);
}

// Registers T under `name` at static initialisation.
template <class T> struct Registration {
    Registration(std::string name, std::vector<FieldInfo> fields = {}, Contract contract = {}) {
        static_assert(std::is_base_of_v<Component, T>, "registered types are components");
        Registry::add(TypeInfo{std::move(name), typeid(T), [] { return std::unique_ptr<Component>(new T()); },
                               std::move(fields), std::move(contract)});
    }
};

// The scene loader's own registration of an engine type; a Registration elsewhere wins.
template <class T> struct DefaultRegistration {
    DefaultRegistration(std::string name, std::vector<FieldInfo> fields = {}, Contract contract = {}) {
        static_assert(std::is_base_of_v<Component, T>, "registered types are components");
        Registry::addDefault(TypeInfo{std::move(name), typeid(T),
                                      [] { return std::unique_ptr<Component>(new T()); }, std::move(fields),
                                      std::move(contract)});
    }
};

} // namespace platform
