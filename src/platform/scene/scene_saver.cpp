/*
 * Turns a live world into scene JSON by walking the object tree from its roots down. Saver is both
 * the walker and the SaveContext handed to the field writers, so they can call back into it to
 * name an object, save a resource or look up how the scene first wrote one. Definitions made on
 * the way gather in one shared set of tables, which is complete only once the walk ends.
 */
#include "platform/scene/scene_saver.h"

#include "platform/game_object.h"
#include "platform/scene/field_json.h"
#include "platform/scene/scene_loader.h"
#include "platform/world.h"

namespace platform {

namespace {

using nlohmann::json;

class Saver final : public SaveContext {
  public:
    Saver(const World& world, const SceneInfo* info) : world_(world), info_(info) {}

    json run() {
        json objects = json::array();
        // Roots only: object() reaches the rest through children, so starting from a child as well
        // would write it twice.
        for (auto& o : world_.objects())
            if (!o->parent()) objects.push_back(object(*o));
        json out = json::object();
        // Has to follow the walk above, because define() fills tables_ while objects are written.
        // Each table becomes a top-level key beside "objects".
        if (!tables_.empty()) out.update(tables_);
        out["objects"] = std::move(objects);
        return out;
    }

    std::string objectName(const GameObject& o) override {
        if (world_.findAny(o.name()) == &o) return o.name();
        // Another object of that name comes first: the path from the root, which a leading '/'
        // marks. (Siblings of one name cannot be told apart.)
        std::string path = o.name();
        // For "Lamp" under "Hall" under "Main", path grows to "Hall/Lamp", then "Main/Hall/Lamp",
        // and the result is "/Main/Hall/Lamp".
        for (const GameObject* p = o.parent(); p; p = p->parent())
            path = p->name() + "/" + path;
        return "/" + path;
    }
    json resource(std::type_index type, const std::shared_ptr<const void>& value) override {
        const ResourceKind* kind = findResourceKind(type);
        return kind ? kind->save(value, *this) : json(nullptr);
    }
    const json* originOf(const void* resource) override {
        if (!info_) return nullptr;
        auto it = info_->origins.find(resource);
        if (it == info_->origins.end()) return nullptr;
        // An entry whose resource was freed may describe a newer one at the same address.
        if (it->second.guarded && it->second.alive.expired()) return nullptr;
        // Points into the caller's SceneInfo, so it is valid only while that entry exists.
        return &it->second.form;
    }
    void define(std::string_view table, const std::string& name, json definition) override {
        // The first definition creates its table; a name repeated within a table replaces the
        // earlier definition.
        tables_[std::string(table)][name] = std::move(definition);
    }

  private:
    json object(const GameObject& o) {
        json j = json::object();
        j["name"] = o.name();
        j["tag"] = o.tag();
        j["active"] = o.activeSelf();
        const Transform& t = o.transform();
        j["transform"] = {{"position", FieldCodec<Vec3>::write(t.localPosition(), *this)},
                          {"rotation", FieldCodec<Vec3>::write(t.localEulerAngles(), *this)},
                          {"scale", FieldCodec<Vec3>::write(t.localScale(), *this)}};
        json comps = json::array();
        for (auto& c : o.components()) {
            const TypeInfo* type = Registry::find(*c);
            if (!type) continue;
            json cj = json::object();
            cj["type"] = type->name;
            cj["enabled"] = c->enabled();
            for (const FieldInfo& f : type->fields)
                cj[f.name] = writeField(f, *c, *this);
            comps.push_back(std::move(cj));
        }
        // Also left out when the object has components but none of a registered type.
        if (!comps.empty()) j["components"] = std::move(comps);
        json children = json::array();
        for (const GameObject* ch : o.children())
            children.push_back(object(*ch));
        if (!children.empty()) j["children"] = std::move(children);
        return j;
    }

    const World& world_;
    const SceneInfo* info_;
    json tables_ = json::object();
};

} // namespace

json saveScene(const World& world, const SceneInfo* info) {
    return Saver(world, info).run();
}

} // namespace platform
