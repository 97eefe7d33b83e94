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
// Anything else: platform::custom<T>("clips", loadFn, saveFn) with your own JSON reading.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"

#include <nlohmann/json.hpp>

#include "platform/source_location.h"
#include <cmath>
#include <cstdint>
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

// Handed to field readers while a scene loads. Errors name the file, line and column of the value.
class LoadContext {
  public:
    virtual ~LoadContext() = default;
    // Stops the load with `message` located at `at` (a value of the document being read).
    [[noreturn]] virtual void fail(const nlohmann::json& at, const std::string& message) = 0;
    // The same, located at the key of a member of `object`.
    [[noreturn]] virtual void failAtKey(const nlohmann::json& object, std::string_view key,
                                        const std::string& message) = 0;
    // Runs `fix` once every object of the scene exists (references are resolved there), with
    // `where` as it is now.
    virtual void defer(std::function<void(LoadContext&)> fix) = 0;
    // An object by name (the first in scene order, active or not) or by "Parent/Child" path
    // ("/Parent/Child" from a root object, when an object of the same name comes first).
    virtual GameObject* findObject(std::string_view nameOrPath) = 0;
    // Reads an engine resource (material, texture, ...) of the kind registered for `type`.
    virtual std::shared_ptr<void> resource(std::type_index type, const nlohmann::json& value) = 0;
    virtual World& world() = 0;
    // A definition from a top-level table of the scene ("materials"), from any of its files.
    virtual const nlohmann::json* definition(std::string_view table, std::string_view name) = 0;
    // Storage for the length of one load: resources shared by name live here.
    virtual std::shared_ptr<void>& shared(const std::string& key) = 0;
    // Checks that `value` is a safe asset path (relative, no ".."), notes it for the scene
    // check and returns it.
    virtual std::string assetPath(const nlohmann::json& value) = 0;
    // Notes how the scene wrote a resource (a material's name, a clip's asset path), so that
    // saving the scene writes it the same way.
    virtual void noteOrigin(const void* resource, nlohmann::json form) = 0;
    // Notes a method name the scene gives `from` to call (a button's method, an animation
    // event's handler), written at `at`, for the scene check. `via` says how ("button").
    virtual void noteCall(const Component& from, std::string method, const nlohmann::json& at,
                          std::string via) {
        (void)from, (void)method, (void)at, (void)via;
    }

    // The field being read, for messages ("bgScroller.speed").
    std::string where;

    void expect(bool ok, const nlohmann::json& at, std::string_view what);
};

// Handed to field writers while a scene is saved.
class SaveContext {
  public:
    virtual ~SaveContext() = default;
    // The object's name, or its path from the root when the name alone would find another.
    virtual std::string objectName(const GameObject& object) = 0;
    virtual nlohmann::json resource(std::type_index type, const std::shared_ptr<const void>& value) = 0;
    // How the loaded scene wrote this resource, if it came from the scene.
    virtual const nlohmann::json* originOf(const void* resource) = 0;
    // Adds an entry to a top-level table of the saved scene ("materials").
    virtual void define(std::string_view table, const std::string& name, nlohmann::json definition) = 0;
};

// One settable field of a registered type.
struct FieldInfo {
    std::string name;
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> load;
    std::function<nlohmann::json(const Component&, SaveContext&)> save;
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

// ---- engine resources (materials, textures, sprites, meshes, clips) --------------------------

// How a kind of shared resource reads from and writes to the scene file. The scene loader
// registers one per engine resource type; fields of std::shared_ptr<T> use it.
struct ResourceKind {
    std::string description; // "a material", for messages
    std::function<std::shared_ptr<void>(const nlohmann::json&, LoadContext&)> load;
    std::function<nlohmann::json(const std::shared_ptr<const void>&, SaveContext&)> save;
};
// A second registration for the same type replaces a default one and is ignored otherwise.
void registerResourceKind(std::type_index type, ResourceKind kind, bool isDefault = false);
const ResourceKind* findResourceKind(std::type_index type);

template <class T> std::type_index resourceType() {
    return typeid(std::remove_const_t<T>*); // a pointer type, so T may be incomplete here
}

// ---- statics reset before each scene --------------------------------------------------------

void registerStaticReset(void (*reset)());
// Runs every registered reset, in registration order.
void runStaticResets();

struct StaticReset {
    explicit StaticReset(void (*reset)()) { registerStaticReset(reset); }
};

// ---- field codecs ----------------------------------------------------------------------------

// FieldCodec<T>::read(json, T&, LoadContext&) and ::write(const T&, SaveContext&) -> json.
template <class T, class Enable = void> struct FieldCodec {
    static_assert(sizeof(T) == 0, "this field type has no scene form; use platform::custom");
};

template <> struct FieldCodec<bool> {
    static void read(const nlohmann::json& v, bool& out, LoadContext& ctx) {
        ctx.expect(v.is_boolean(), v, "true or false");
        out = v.get<bool>();
    }
    static nlohmann::json write(bool v, SaveContext&) { return v; }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void read(const nlohmann::json& v, T& out, LoadContext& ctx) {
        ctx.expect(v.is_number_integer(), v, "an integer");
        if (v.is_number_unsigned()) {
            auto u = v.get<std::uint64_t>();
            ctx.expect(u <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()), v,
                       "an integer in range");
            out = static_cast<T>(u);
        } else {
            auto i = v.get<std::int64_t>();
            ctx.expect(
                static_cast<long double>(i) >= static_cast<long double>(std::numeric_limits<T>::min()) &&
                    static_cast<long double>(i) <= static_cast<long double>(std::numeric_limits<T>::max()),
                v, "an integer in range");
            out = static_cast<T>(i);
        }
    }
    static nlohmann::json write(T v, SaveContext&) { return v; }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void read(const nlohmann::json& v, T& out, LoadContext& ctx) {
        ctx.expect(v.is_number(), v, "a number");
        out = v.get<T>();
        ctx.expect(std::isfinite(out), v, "a finite number");
    }
    static nlohmann::json write(T v, SaveContext&) { return v; }
};

template <class T> struct FieldCodec<T, std::enable_if_t<std::is_enum_v<T>>> {
    using U = std::underlying_type_t<T>;
    static void read(const nlohmann::json& v, T& out, LoadContext& ctx) {
        U u{};
        FieldCodec<U>::read(v, u, ctx);
        out = static_cast<T>(u);
    }
    static nlohmann::json write(T v, SaveContext&) { return static_cast<U>(v); }
};

template <> struct FieldCodec<std::string> {
    static void read(const nlohmann::json& v, std::string& out, LoadContext& ctx) {
        ctx.expect(v.is_string(), v, "a string");
        out = v.get<std::string>();
    }
    static nlohmann::json write(const std::string& v, SaveContext&) { return v; }
};

namespace detail {
void readFloats(const nlohmann::json& v, float* out, int n, LoadContext& ctx, std::string_view what);
void readColour(const nlohmann::json& v, Vec4& out, LoadContext& ctx);
nlohmann::json writeFloats(const float* v, int n);
GameObject* resolveObject(const nlohmann::json& v, LoadContext& ctx);
// The object of a component reference, by name; checks the component's type with `has`.
GameObject* resolveComponentObject(const nlohmann::json& v, LoadContext& ctx);
nlohmann::json writeObject(const GameObject* o, SaveContext& ctx);
nlohmann::json writeComponentObject(const Component* c, SaveContext& ctx);
} // namespace detail

template <> struct FieldCodec<Vec2> {
    static void read(const nlohmann::json& v, Vec2& out, LoadContext& ctx) {
        detail::readFloats(v, &out.x, 2, ctx, "[x, y]");
    }
    static nlohmann::json write(const Vec2& v, SaveContext&) { return detail::writeFloats(&v.x, 2); }
};
template <> struct FieldCodec<Vec3> {
    static void read(const nlohmann::json& v, Vec3& out, LoadContext& ctx) {
        detail::readFloats(v, &out.x, 3, ctx, "[x, y, z]");
    }
    static nlohmann::json write(const Vec3& v, SaveContext&) { return detail::writeFloats(&v.x, 3); }
};
template <> struct FieldCodec<Vec4> {
    static void read(const nlohmann::json& v, Vec4& out, LoadContext& ctx) {
        detail::readColour(v, out, ctx);
    }
    static nlohmann::json write(const Vec4& v, SaveContext&) { return detail::writeFloats(&v.x, 4); }
};
template <> struct FieldCodec<Quat> {
    static void read(const nlohmann::json& v, Quat& out, LoadContext& ctx) {
        Vec3 e;
        detail::readFloats(v, &e.x, 3, ctx, "Euler angles [x, y, z]");
        out = fromEuler(e);
    }
    static nlohmann::json write(const Quat& v, SaveContext&) {
        Vec3 e = toEuler(v);
        return detail::writeFloats(&e.x, 3);
    }
};

template <> struct FieldCodec<GameObject*> {
    static void read(const nlohmann::json& v, GameObject*& out, LoadContext& ctx) {
        out = nullptr;
        if (v.is_null()) return;
        ctx.expect(v.is_string(), v, "an object name or null");
        ctx.defer([&out, &v](LoadContext& c) { out = detail::resolveObject(v, c); });
    }
    static nlohmann::json write(const GameObject* v, SaveContext& ctx) { return detail::writeObject(v, ctx); }
};

// A component reference: the scene names the object that carries it.
template <class T> struct FieldCodec<T*, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static void read(const nlohmann::json& v, T*& out, LoadContext& ctx) {
        out = nullptr;
        if (v.is_null()) return;
        ctx.expect(v.is_string(), v, "the name of an object that carries the component, or null");
        ctx.defer([&out, &v](LoadContext& c) {
            GameObject* o = detail::resolveComponentObject(v, c);
            out = o->getComponent<T>();
            if (!out) c.fail(v, c.where + ": object \"" + v.get<std::string>() + "\" has no such component");
        });
    }
    static nlohmann::json write(const T* v, SaveContext& ctx) { return detail::writeComponentObject(v, ctx); }
};

// An engine resource held by shared pointer (a material, a texture, an audio clip, ...).
template <class T> struct FieldCodec<std::shared_ptr<T>> {
    static void read(const nlohmann::json& v, std::shared_ptr<T>& out, LoadContext& ctx) {
        if (v.is_null()) {
            out.reset();
            return;
        }
        out = std::static_pointer_cast<T>(ctx.resource(resourceType<T>(), v));
    }
    static nlohmann::json write(const std::shared_ptr<T>& v, SaveContext& ctx) {
        if (!v) return nullptr;
        return ctx.resource(resourceType<T>(), std::static_pointer_cast<const void>(v));
    }
};

template <class E> struct FieldCodec<std::vector<E>> {
    static void read(const nlohmann::json& v, std::vector<E>& out, LoadContext& ctx) {
        ctx.expect(v.is_array(), v, "an array");
        out.clear();
        out.resize(v.size()); // sized once: deferred references keep the elements' addresses
        for (size_t i = 0; i < v.size(); ++i)
            FieldCodec<E>::read(v[i], out[i], ctx);
    }
    static nlohmann::json write(const std::vector<E>& v, SaveContext& ctx) {
        nlohmann::json a = nlohmann::json::array();
        for (const E& e : v)
            a.push_back(FieldCodec<E>::write(e, ctx));
        return a;
    }
};

// ---- field declarations -------------------------------------------------------------------------

// A data member the scene sets directly.
template <class C, class M> FieldInfo field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<Component, C>, "fields belong to components");
    return FieldInfo{std::move(name),
                     [member](Component& c, const nlohmann::json& v, LoadContext& ctx) {
                         FieldCodec<M>::read(v, static_cast<C&>(c).*member, ctx);
                     },
                     [member](const Component& c, SaveContext& ctx) -> nlohmann::json {
                         return FieldCodec<M>::write(static_cast<const C&>(c).*member, ctx);
                     }};
}

// A value behind a getter and a setter (any callables taking const C& / C&, value). The setter
// runs once every reference is resolved.
template <class C, class Get, class Set> FieldInfo accessor(std::string name, Get getter, Set setter) {
    static_assert(std::is_base_of_v<Component, C>, "fields belong to components");
    using V = std::remove_cvref_t<std::invoke_result_t<Get, const C&>>;
    return FieldInfo{
        std::move(name),
        [getter, setter](Component& c, const nlohmann::json& v, LoadContext& ctx) {
            auto value = std::make_shared<V>(std::invoke(getter, static_cast<const C&>(c)));
            FieldCodec<V>::read(v, *value, ctx);
            ctx.defer([value, setter, &c](LoadContext&) { std::invoke(setter, static_cast<C&>(c), *value); });
        },
        [getter](const Component& c, SaveContext& ctx) -> nlohmann::json {
            return FieldCodec<V>::write(std::invoke(getter, static_cast<const C&>(c)), ctx);
        }};
}
template <class C, class V, class R>
FieldInfo property(std::string name, V (C::*getter)() const, R (C::*setter)(V)) {
    return accessor<C>(std::move(name), getter, setter);
}
template <class C, class V, class R>
FieldInfo property(std::string name, const V& (C::*getter)() const, R (C::*setter)(const V&)) {
    return accessor<C>(std::move(name), getter, setter);
}

// A field with its own JSON form.
template <class C>
FieldInfo custom(std::string name, std::function<void(C&, const nlohmann::json&, LoadContext&)> load,
                 std::function<nlohmann::json(const C&, SaveContext&)> save) {
    return FieldInfo{
        std::move(name),
        [load](Component& c, const nlohmann::json& v, LoadContext& ctx) { load(static_cast<C&>(c), v, ctx); },
        [save](const Component& c, SaveContext& ctx) { return save(static_cast<const C&>(c), ctx); }};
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

// A resource kind registered at static initialisation (the scene loader does this for the
// engine's materials, textures, ...).
template <class T> struct ResourceRegistration {
    explicit ResourceRegistration(ResourceKind kind, bool isDefault = false) {
        registerResourceKind(resourceType<T>(), std::move(kind), isDefault);
    }
};

} // namespace platform
