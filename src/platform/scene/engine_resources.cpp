// How the engine's shared resources appear in a scene file:
//   material  a name from the file's "materials" table (one shared material per name), or an
//             inline definition {"name", "color", "texture", "offset", "scale", "blend"}
//   texture   an asset path without extension ("Textures/asema_red"); absent asset -> none
//   mesh      a built-in shape ("quad", "box", "cylinder", "sphere") or
//             {"name", "positions": [x, y, z, ...], "uvs": [u, v, ...], "indices": [...]}
#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/texture.h"
#include "platform/scene/field_json.h"
#include "platform/scene/scene_error.h"
#include "platform/world.h"

namespace platform {

namespace {

using nlohmann::json;

// ---- textures ----------------------------------------------------------------------------------

std::shared_ptr<void> loadTextureValue(const json& v, LoadContext& ctx) {
    // An absent asset yields a null texture, which is returned as is and leaves the field empty
    // instead of failing the load. The origin is keyed on the raw pointer, so it is noted only
    // when there is a texture.
    const std::string path = ctx.assetPath(v);
    std::shared_ptr<Texture> t = loadTexture(ctx.world(), path);
    if (t) ctx.noteOrigin(t.get(), path);
    return t;
}

// The cast back from void holds because this function is registered together with loadTextureValue
// under the Texture type. The texture's own path wins, and the noted origin serves a texture whose
// path is empty.
json saveTextureValue(const std::shared_ptr<const void>& p, SaveContext& ctx) {
    auto t = std::static_pointer_cast<const Texture>(p);
    if (!t->path.empty()) return t->path;
    if (const json* o = ctx.originOf(t.get())) return *o;
    return nullptr; // made in code: no scene form
}

const ResourceRegistration<Texture> kTextureKind{
    ResourceKind{"a texture (an asset path without extension)", loadTextureValue, saveTextureValue}, true};

// ---- materials ---------------------------------------------------------------------------------

Material::Blend readBlend(const json& v, LoadContext& ctx) {
    ctx.expect(v.is_string(), v, "\"auto\", \"opaque\" or \"transparent\"");
    const std::string b = v.get<std::string>();
    if (b == "auto") return Material::Blend::Auto;
    if (b == "opaque") return Material::Blend::Opaque;
    if (b == "transparent") return Material::Blend::Transparent;
    // An unknown word is reported with the same text as a wrong type.
    ctx.expect(false, v, "\"auto\", \"opaque\" or \"transparent\"");
    return Material::Blend::Auto;
}

// Auto leaves the switch and shares the final return. Leaving out a default case lets compilers
// warn when a new enumerator is added but not named here; readBlend needs the same word.
const char* blendName(Material::Blend b) {
    switch (b) {
    case Material::Blend::Opaque:
        return "opaque";
    case Material::Blend::Transparent:
        return "transparent";
    case Material::Blend::Auto:
        break;
    }
    return "auto";
}

// The name passed in is only a starting value, since a "name" key in the definition replaces it.
// Keys that are absent leave the Material's own defaults in place.
std::shared_ptr<Material> readMaterial(const json& def, std::string name, LoadContext& ctx) {
    // The nested readers put ctx.where in front of their errors. Each key rebuilds it from this
    // saved prefix, so with "A" the texts are "A material color" and then "A material scale", not
    // one growing chain. It is put back before returning, as the caller goes on using it.
    const std::string where = ctx.where;
    ctx.expect(def.is_object(), def, "a material: {\"color\", \"texture\", ...}");
    auto m = std::make_shared<Material>();
    m->name = std::move(name);
    for (auto it = def.begin(); it != def.end(); ++it) {
        const std::string& key = it.key();
        ctx.where = where + " material " + key;
        if (key == "name") {
            FieldCodec<std::string>::read(*it, m->name, ctx);
        } else if (key == "color") {
            FieldCodec<Vec4>::read(*it, m->color, ctx);
        } else if (key == "texture") {
            // A null texture is accepted and means the same as leaving the key out.
            if (!it->is_null())
                m->mainTexture = std::static_pointer_cast<Texture>(loadTextureValue(*it, ctx));
        } else if (key == "offset") {
            FieldCodec<Vec2>::read(*it, m->mainTextureOffset, ctx);
        } else if (key == "scale") {
            FieldCodec<Vec2>::read(*it, m->mainTextureScale, ctx);
        } else if (key == "blend") {
            m->blend = readBlend(*it, ctx);
        } else {
            // An unknown key is an error, so a misspelling such as "colour" is reported instead of
            // silently leaving the default colour.
            ctx.failAtKey(def, key,
                          "a material has no " + inQuotes(key) + " (color, texture, offset, scale, blend)");
        }
    }
    ctx.where = where;
    return m;
}

json writeMaterial(const Material& m, SaveContext& ctx) {
    json d = json::object();
    d["name"] = m.name;
    d["color"] = FieldCodec<Vec4>::write(m.color, ctx);
    // The key is left out when there is no texture. A texture without a scene form is written as
    // null, which readMaterial also accepts.
    if (m.mainTexture) d["texture"] = saveTextureValue(m.mainTexture, ctx);
    d["offset"] = FieldCodec<Vec2>::write(m.mainTextureOffset, ctx);
    d["scale"] = FieldCodec<Vec2>::write(m.mainTextureScale, ctx);
    d["blend"] = blendName(m.blend);
    return d;
}

std::shared_ptr<void> loadMaterialValue(const json& v, LoadContext& ctx) {
    if (v.is_string()) {
        const std::string name = v.get<std::string>();
        // The prefix keeps a material and a mesh of the same name in separate slots. The slot is
        // held by reference while the definition is read, so the cache must not move its entries
        // if another one is added meanwhile.
        std::shared_ptr<void>& slot = ctx.shared("materials/" + name);
        if (slot) return slot;
        const json* def = ctx.definition("materials", name);
        if (!def)
            ctx.fail(v, (ctx.where.empty() ? "" : ctx.where + ": ") + "no material named " + inQuotes(name));
        auto m = readMaterial(*def, name, ctx);
        // The origin is the table key, not m->name, because the definition may set another name.
        // With key "red" and "name": "Red paint", saving still refers to "red".
        ctx.noteOrigin(m.get(), name);
        slot = m;
        return m;
    }
    ctx.expect(v.is_object(), v, "a material name or a material definition");
    // An inline definition makes a new material each time and notes no origin, so saving writes it
    // out in full again.
    return readMaterial(v, "", ctx);
}

json saveMaterialValue(const std::shared_ptr<const void>& p, SaveContext& ctx) {
    auto m = std::static_pointer_cast<const Material>(p);
    json d = writeMaterial(*m, ctx);
    if (const json* o = ctx.originOf(m.get()); o && o->is_string()) {
        // Named in the table: the table keeps the definition under the name it was given.
        const std::string name = o->get<std::string>();
        // This runs for each use of the material, so three users pass the same definition under
        // the same name three times.
        ctx.define("materials", name, std::move(d));
        return name;
    }
    return d;
}

const ResourceRegistration<Material> kMaterialKind{
    ResourceKind{"a material (a name from \"materials\" or a definition)", loadMaterialValue,
                 saveMaterialValue},
    true};

// ---- meshes ------------------------------------------------------------------------------------

template <class T> std::vector<T> numbers(const json& def, const char* key, LoadContext& ctx) {
    std::vector<T> out;
    // A missing key gives an empty array, and Mesh::fromArrays decides whether the set as a whole
    // is usable.
    auto it = def.find(key);
    if (it == def.end()) return out;
    FieldCodec<std::vector<T>>::read(*it, out, ctx);
    return out;
}

std::shared_ptr<void> loadMeshValue(const json& v, LoadContext& ctx) {
    if (v.is_string()) {
        const std::string name = v.get<std::string>();
        std::shared_ptr<void>& slot = ctx.shared("meshes/" + name);
        if (slot) return slot;
        auto m = Mesh::builtin(name);
        if (!m)
            ctx.fail(v,
                     ctx.where + ": no built-in mesh " + inQuotes(name) + " (quad, box, cylinder, sphere)");
        ctx.noteOrigin(m.get(), name);
        slot = m;
        return m;
    }
    ctx.expect(v.is_object(), v, "a mesh name or {\"positions\", \"uvs\", \"indices\"}");
    for (auto it = v.begin(); it != v.end(); ++it)
        if (it.key() != "name" && it.key() != "positions" && it.key() != "uvs" && it.key() != "indices")
            ctx.failAtKey(v, it.key(),
                          "a mesh has no " + inQuotes(it.key()) + " (name, positions, uvs, indices)");
    std::string name;
    if (auto n = v.find("name"); n != v.end()) FieldCodec<std::string>::read(*n, name, ctx);
    const auto positions = numbers<float>(v, "positions", ctx);
    const auto uvs = numbers<float>(v, "uvs", ctx);
    const auto indices = numbers<std::uint32_t>(v, "indices", ctx);
    // A square, for example, takes 12 position floats for 4 vertices, 8 uv floats and 6 indices,
    // none above 3.
    auto m = Mesh::fromArrays(name, positions, uvs, indices);
    if (!m)
        ctx.fail(v, ctx.where + ": the mesh's arrays disagree (3 floats a position, 2 a uv, 3 indices a "
                                "triangle, each index below the number of positions)");
    return m;
}

json saveMeshValue(const std::shared_ptr<const void>& p, SaveContext& ctx) {
    auto m = std::static_pointer_cast<const Mesh>(p);
    // Only a mesh loaded by name has a string origin here. Any other is written out in full, and
    // loadMeshValue builds a separate mesh from each such definition.
    if (const json* o = ctx.originOf(m.get()); o && o->is_string()) return *o;
    json d = json::object();
    d["name"] = m->name;
    json pos = json::array(), uv = json::array(), idx = json::array();
    for (const Vertex& vx : m->vertices) {
        // Inserting a list at the end appends its elements one by one, which keeps the arrays flat
        // as the loader expects. Both come from the same vertices, so n vertices give 3n and 2n
        // numbers.
        pos.insert(pos.end(), {vx.position.x, vx.position.y, vx.position.z});
        uv.insert(uv.end(), {vx.uv.x, vx.uv.y});
    }
    for (auto i : m->indices)
        idx.push_back(i);
    d["positions"] = std::move(pos);
    d["uvs"] = std::move(uv);
    d["indices"] = std::move(idx);
    return d;
}

const ResourceRegistration<Mesh> kMeshKind{
    ResourceKind{"a mesh (a built-in shape or arrays)", loadMeshValue, saveMeshValue}, true};

} // namespace

} // namespace platform
