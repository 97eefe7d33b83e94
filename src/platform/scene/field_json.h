// The scene file's side of the registry: reading and writing field values as JSON. Used by the
// scene loader, saver and checker, and by engine types whose fields have a form of their own:
//
//   platform::custom<AnimationPlayer>("clips", loadClips, saveClips)
//
// Game components include only platform/scene/registry.h, which leaves JSON out.
#pragma once

#include "platform/scene/registry.h"

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>

namespace platform {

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

// ---- values and fields -------------------------------------------------------------------------

// Reads `v` into the value at `out`, of type `type`; writes the value at `in`.
void readValue(const ValueType& type, const nlohmann::json& v, void* out, LoadContext& ctx);
nlohmann::json writeValue(const ValueType& type, const void* in, SaveContext& ctx);

// Sets a component's field from the scene's value, and the value the scene would write for it.
void readField(const FieldInfo& field, Component& c, const nlohmann::json& v, LoadContext& ctx);
nlohmann::json writeField(const FieldInfo& field, const Component& c, SaveContext& ctx);

// FieldCodec<T>::read(json, T&, LoadContext&) and ::write(const T&, SaveContext&) -> json, for
// any type a field may have.
template <class T> struct FieldCodec {
    static void read(const nlohmann::json& v, T& out, LoadContext& ctx) {
        readValue(*valueType<T>(), v, &out, ctx);
    }
    static nlohmann::json write(const T& v, SaveContext& ctx) { return writeValue(*valueType<T>(), &v, ctx); }
};

namespace detail {
void readFloats(const nlohmann::json& v, float* out, int n, LoadContext& ctx, std::string_view what);
} // namespace detail

struct CustomField {
    std::function<void(Component&, const nlohmann::json&, LoadContext&)> load;
    std::function<nlohmann::json(const Component&, SaveContext&)> save;
};

// A field with its own JSON form.
template <class C>
FieldInfo custom(std::string name, std::function<void(C&, const nlohmann::json&, LoadContext&)> load,
                 std::function<nlohmann::json(const C&, SaveContext&)> save) {
    FieldInfo f{.name = std::move(name)};
    f.custom = std::make_shared<const CustomField>(CustomField{
        [load](Component& c, const nlohmann::json& v, LoadContext& ctx) { load(static_cast<C&>(c), v, ctx); },
        [save](const Component& c, SaveContext& ctx) { return save(static_cast<const C&>(c), ctx); }});
    return f;
}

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

// A resource kind registered at static initialisation (the scene loader does this for the
// engine's materials, textures, ...).
template <class T> struct ResourceRegistration {
    explicit ResourceRegistration(ResourceKind kind, bool isDefault = false) {
        registerResourceKind(resourceType<T>(), std::move(kind), isDefault);
    }
};

} // namespace platform
