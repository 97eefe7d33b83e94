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
#include "platform/scene/value_type.h"
#include "platform/source_location.h"

#include <functional>
#include <limits>
#include <memory>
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
        platform::source_location where = platform::source_location::current();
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
                            platform::source_location where = platform::source_location::current()) {
    return {std::move(object), std::move(method), where};
}
inline Contract::Call sendsOwn(std::string method,
                               platform::source_location where = platform::source_location::current()) {
    return {{}, std::move(method), where};
}
inline Contract::Call
sendsToOwnObject(std::string method, platform::source_location where = platform::source_location::current()) {
    return {{}, std::move(method), where, true};
}

struct CustomField; // a field with its own JSON form: platform/scene/field_json.h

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
    // The numbers the scene may give a number field (both ends included).
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
};

// A number field bounded where a larger (or smaller) value makes no sense:
//   within(field("rate", &ParticleSystem::rate), 0, 10000)
inline FieldInfo within(FieldInfo f, double min, double max) {
    f.min = min;
    f.max = max;
    return f;
}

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
