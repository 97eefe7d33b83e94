/*
 * Builds a world's objects from a JSON scene file and the files it includes. A load first parses
 * the documents and checks their layout, then creates the objects depth first with their
 * components, and last runs the deferred steps, when a reference can point at an object that
 * stands later in the file. The loader is itself the context that field and resource readers call
 * back into for errors, look-ups and notes. Parsed documents stay in memory until the end, because
 * error positions and deferred steps refer to values inside them. Bad input found here ends the
 * load with a SceneError.
 */
#include "platform/scene/scene_loader.h"

#include "platform/assets.h"
#include "platform/file_bytes.h"
#include "platform/game_object.h"
#include "platform/scene/field_json.h"
#include "platform/world.h"

#include <functional>
#include <map>
#include <optional>

namespace platform {

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// Gives nullopt both when the path is not a regular file (a directory, or nothing there) and when
// reading fails; callers turn that into their own message.
std::optional<std::string> readFile(const fs::path& path) {
    std::error_code ec;
    if (!fs::is_regular_file(path, ec)) return std::nullopt;
    std::string text;
    if (!readFileText(path, text)) return std::nullopt;
    return text;
}

struct Doc {
    std::string name; // as shown in messages
    fs::path path;    // as opened; empty for text given in memory
    SourceDocument source;
};

// Good for one load: run() moves info_ out at the end, and the documents, deferred steps and
// shared resources are not cleared for a second one.
class Loader final : public LoadContext {
  public:
    explicit Loader(World& world) : world_(world) {}

    // A SceneError passes straight through. Only exceptions of the JSON library are converted, and
    // these carry no position, so the message names just the last document added and the field in
    // `where`.
    SceneInfo run(std::string text, const fs::path& fileName) {
        try {
            return load(std::move(text), fileName);
        } catch (const nlohmann::json::exception& e) {
            // Every value is checked before it is read, so this is a fault of the loader; it
            // still reaches the player as a scene error, never as an abort.
            throw SceneError(docs_.empty() ? fileName.generic_string() : docs_.back()->name, {},
                             prefix() + e.what());
        }
    }

  private:
    SceneInfo load(std::string text, const fs::path& fileName) {
        World::Current scope(world_);
        runStaticResets();
        std::error_code ec;
        // Set before the first document is added, because the include check compares against it.
        sceneFolder_ = fs::weakly_canonical(fileName, ec).parent_path();
        addDocument(std::move(text), fileName, fileName);
        // Runs before objects are built, so that definition() can return the first material it
        // finds without hiding a second one.
        checkTables();
        // Documents stand in the order they were added, each file before its own includes. If the
        // main file includes a and b, and a includes c, objects are created from main, a, c, then
        // b.
        for (auto& doc : docs_)
            if (auto it = doc->source.root().find("objects"); it != doc->source.root().end())
                createObjects(*it, nullptr, true);
        for (size_t i = 0; i < deferred_.size(); ++i) { // a fix may defer more
            where = deferred_[i].first;
            // Moved out before the call: a defer() inside the fix may grow deferred_ and relocate
            // its elements, including the function being run. The index and the fresh size() in
            // the loop are there for the same reason.
            auto fix = std::move(deferred_[i].second);
            fix(*this);
        }
        return std::move(info_);
    }

  public:
    // ---- LoadContext ------------------------------------------------------------------------
    [[noreturn]] void fail(const json& at, const std::string& message) override {
        // Finds the document that holds `at` to get its name and position. A value that no
        // document holds is reported against the last one, without line and column.
        for (auto& doc : docs_)
            if (doc->source.contains(at)) throw SceneError(doc->name, doc->source.positionOf(at), message);
        throw SceneError(docs_.empty() ? std::string() : docs_.back()->name, {}, message);
    }
    [[noreturn]] void failAtKey(const json& object, std::string_view key,
                                const std::string& message) override {
        failKey(docOf(object), object, key, message);
    }
    void defer(std::function<void(LoadContext&)> fix) override {
        deferred_.emplace_back(where, std::move(fix));
    }
    // The whole string is tried as a plain name first, so an object whose name contains a slash is
    // still found. Only then is it split into a path, walked from a root object down.
    GameObject* findObject(std::string_view nameOrPath) override {
        if (GameObject* o = world_.findAny(nameOrPath)) return o;
        if (nameOrPath.find('/') == std::string_view::npos) return nullptr;
        // front() is valid here: the string contains a slash, so it is not empty.
        if (nameOrPath.front() == '/') nameOrPath.remove_prefix(1);
        GameObject* at = nullptr;
        size_t start = 0;
        // For "A/B", the first pass takes "A" (0 to 1) and the second "B" (2 to 3), after which
        // start is 4 and the loop ends. The <= lets a trailing slash produce a last, empty part
        // instead of being ignored.
        while (start <= nameOrPath.size()) {
            size_t end = nameOrPath.find('/', start);
            if (end == std::string_view::npos) end = nameOrPath.size();
            const std::string_view part = nameOrPath.substr(start, end - start);
            GameObject* next = nullptr;
            if (!at) {
                // The first root with this name is final: if it lacks the next part the result is
                // null, even where a second root of the same name has it.
                for (auto& o : world_.objects())
                    if (!o->parent() && o->name() == part) {
                        next = o.get();
                        break;
                    }
            } else {
                next = at->findChild(part);
            }
            if (!next) return nullptr;
            at = next;
            start = end + 1;
        }
        return at;
    }
    std::shared_ptr<void> resource(std::type_index type, const json& value) override {
        const ResourceKind* kind = findResourceKind(type);
        if (!kind) fail(value, prefix() + "this kind of value cannot be read from a scene");
        std::shared_ptr<void> r = kind->load(value, *this);
        // The kind's load function may have called noteOrigin() with the raw pointer. The shared
        // pointer is first at hand here, so this is where it is attached to that entry, once per
        // entry.
        if (auto o = info_.origins.find(r.get()); r && o != info_.origins.end() && !o->second.guarded) {
            o->second.alive = r; // guards the entry against a freed resource's address
            o->second.guarded = true;
        }
        return r;
    }
    World& world() override { return world_; }
    // Searches the files in load order. The pointer leads into a document held by docs_, so it
    // stays valid for the rest of the load.
    const json* definition(std::string_view table, std::string_view name) override {
        for (auto& doc : docs_) {
            const json& root = doc->source.root();
            auto t = root.find(table);
            if (t == root.end() || !t->is_object()) continue;
            auto d = t->find(name);
            if (d != t->end()) return &*d;
        }
        return nullptr;
    }
    // The first use of a key creates an empty pointer for the caller to fill. References stay
    // valid while other keys are added, as std::map keeps its entries in place.
    std::shared_ptr<void>& shared(const std::string& key) override { return shared_[key]; }
    std::string assetPath(const json& value) override {
        expect(value.is_string(), value, "an asset path");
        std::string path = value.get<std::string>();
        if (!Assets::safePath(path))
            fail(value,
                 prefix() + "asset path " + inQuotes(path) + " must be relative, without \".\" or \"..\"");
        // Each mention is recorded with its own position, so a path used twice appears twice in
        // the list.
        for (auto& doc : docs_)
            if (doc->source.contains(value)) {
                info_.assets.push_back({path, doc->name, doc->source.positionOf(value)});
                break;
            }
        return path;
    }
    // Stores the component's address, not a copy, so the entry is meaningful only while that
    // component lives. A value found in no document adds nothing.
    void noteCall(const Component& from, std::string method, const json& at, std::string via) override {
        for (auto& doc : docs_)
            if (doc->source.contains(at)) {
                info_.calls.push_back(
                    {&from, std::move(method), std::move(via), doc->name, doc->source.positionOf(at)});
                return;
            }
    }
    // Replaces an earlier entry for the same address and leaves it unguarded until resource()
    // attaches the shared pointer.
    void noteOrigin(const void* resource, json form) override {
        info_.origins[resource] = {{}, false, std::move(form)};
    }

  private:
    std::string prefix() const { return where.empty() ? std::string() : where + ": "; }

    [[noreturn]] void failKey(const Doc& doc, const json& object, std::string_view key,
                              const std::string& message) {
        throw SceneError(doc.name, doc.source.keyPositionOf(object, key), message);
    }
    // Falls back to the main scene file, so at least one document must have been added.
    const Doc& docOf(const json& value) const {
        for (auto& doc : docs_)
            if (doc->source.contains(value)) return *doc;
        return *docs_.front();
    }
    // Catches misspelt keys, which would otherwise be skipped silently. Stops at the first unknown
    // one; callers have already checked that `object` is a JSON object.
    void onlyKeys(const json& object, std::initializer_list<std::string_view> keys, std::string_view what) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool known = false;
            for (auto k : keys)
                known = known || it.key() == k;
            if (!known)
                failKey(docOf(object), object, it.key(),
                        "unknown key " + inQuotes(it.key()) + " in " + std::string(what));
        }
    }

    // Parses one file, checks its top level and then recurses into its includes. Object and
    // component contents are not looked at until every file has been added.
    void addDocument(std::string text, const fs::path& path, const fs::path& shownAs) {
        const std::string name = shownAs.generic_string();
        std::optional<SourceDocument> source;
        try {
            source.emplace(SourceDocument::parse(std::move(text)));
        } catch (const SourceSyntaxError& e) {
            throw SceneError(name, e.position, e.what());
        }
        // Added before the checks below, because fail() searches docs_ for the position of a value
        // and the include check compares names against it.
        docs_.push_back(std::make_unique<Doc>(Doc{name, path, std::move(*source)}));
        info_.files.push_back(name);
        // Stays valid while nested includes extend docs_, which holds pointers to the documents
        // and not the documents themselves.
        const Doc& doc = *docs_.back();
        const json& root = doc.source.root();
        where.clear();
        if (!root.is_object()) fail(root, "a scene file holds one JSON object");
        onlyKeys(root, {"include", "materials", "objects"}, "a scene file");
        if (auto m = root.find("materials"); m != root.end())
            expect(m->is_object(), *m, "an object of materials");
        if (auto o = root.find("objects"); o != root.end()) expect(o->is_array(), *o, "an array of objects");
        auto inc = root.find("include");
        if (inc == root.end()) return;
        expect(inc->is_array(), *inc, "an array of file names");
        for (const json& entry : *inc) {
            expect(entry.is_string(), entry, "a file name");
            const std::string rel = entry.get<std::string>();
            if (!Assets::safePath(rel))
                fail(entry, "include " + inQuotes(rel) + " must be a relative path without \".\" or \"..\"");
            // Include names are relative to the including file: "c.json" named in "sub/b.json"
            // means "sub/c.json".
            const fs::path file = path.parent_path() / rel;
            const fs::path shown = shownAs.parent_path() / rel;
            // Names are compared before the file is read, which is what ends a cycle: when a.json
            // includes b.json and that includes a.json, the last name is already in docs_.
            for (auto& d : docs_)
                if (d->name == shown.generic_string())
                    fail(entry,
                         inQuotes(rel) +
                             " is already part of the scene (an include cycle, or a file included twice)");
            // A link in the scene's folder must not lead out of it either.
            if (!insideSceneFolder(file))
                fail(entry, "include " + inQuotes(rel) + " leads outside the scene's folder");
            // Read only after the folder check, so a file outside the scene's folder is not
            // opened.
            auto included = readFile(file);
            if (!included)
                fail(entry,
                     "cannot read included file " + inQuotes(rel) + " (" + shown.generic_string() + ")");
            addDocument(std::move(*included), file, shown);
        }
    }

    // Compares real paths, with links resolved. For a scene in /g/scenes, a link to
    // /g/other/x.json gives "../other/x.json" and is refused, while /g/scenes/sub/x.json gives
    // "sub/x.json" and passes. Testing the first path component, not leading characters, keeps a
    // folder named "..x" allowed. An error, or no relative path at all, counts as outside.
    bool insideSceneFolder(const fs::path& file) const {
        std::error_code ec;
        const fs::path real = fs::weakly_canonical(file, ec);
        if (ec) return false;
        const fs::path rel = real.lexically_relative(sceneFolder_);
        return !rel.empty() && *rel.begin() != "..";
    }

    // A table entry defined in two files is ambiguous.
    void checkTables() {
        // Maps each material name to the first document defining it. emplace() leaves an existing
        // entry alone, so the message can name that earlier file while the position points at the
        // repeat.
        std::map<std::string, const Doc*> seen;
        for (auto& doc : docs_) {
            const json& root = doc->source.root();
            auto t = root.find("materials");
            if (t == root.end()) continue;
            for (auto it = t->begin(); it != t->end(); ++it) {
                auto [pos, fresh] = seen.emplace(it.key(), doc.get());
                if (!fresh)
                    failKey(*doc, *t, it.key(),
                            "material " + inQuotes(it.key()) + " is already defined in " + pos->second->name);
            }
        }
    }

    void createObjects(const json& list, GameObject* parent, bool topLevel) {
        for (const json& o : list)
            createObject(o, parent, topLevel);
    }

    // Creates the object, then applies tag, active state, transform, components and children in
    // that order. `where` is set ahead of each read, since the readers build their messages from
    // it.
    void createObject(const json& o, GameObject* parent, bool topLevel) {
        where.clear();
        expect(o.is_object(), o, "an object: {\"name\": ...}");
        auto nameIt = o.find("name");
        if (nameIt == o.end()) fail(o, "an object needs a \"name\"");
        expect(nameIt->is_string(), *nameIt, "a name");
        const std::string name = nameIt->get<std::string>();
        const std::string what = "object " + inQuotes(name);
        // Only a top-level object may name a parent; a nested one already has the object whose
        // "children" list holds it.
        if (topLevel)
            onlyKeys(o, {"name", "tag", "active", "transform", "components", "children", "parent"}, what);
        else
            onlyKeys(o, {"name", "tag", "active", "transform", "components", "children"}, what);

        GameObject& obj = world_.createObject(name, parent);
        if (auto t = o.find("tag"); t != o.end()) {
            where = what + " tag";
            std::string tag;
            FieldCodec<std::string>::read(*t, tag, *this);
            obj.setTag(std::move(tag));
        }
        if (auto a = o.find("active"); a != o.end()) {
            where = what + " active";
            bool on = true;
            FieldCodec<bool>::read(*a, on, *this);
            obj.setActive(on);
        }
        if (auto t = o.find("transform"); t != o.end()) readTransform(*t, obj, what);
        // A null parent means the same as none. The step is deferred because the named object may
        // come later in the scene; it captures the iterator `p`, which is valid as long as the
        // document is.
        if (auto p = o.find("parent"); p != o.end() && !p->is_null()) {
            where = what + " parent";
            expect(p->is_string(), *p, "the name of an object");
            defer([&obj, p](LoadContext& ctx) {
                GameObject* to = ctx.findObject(p->get<std::string>());
                if (!to) ctx.fail(*p, ctx.where + ": no object named " + inQuotes(p->get<std::string>()));
                // Walks from the new parent up to its root, seeing parents set by earlier steps.
                // If A names B and B names A, A goes under B first; then the walk for B starts at
                // A, reaches B and fails. Without this check the hierarchy could become a loop.
                for (GameObject* up = to; up; up = up->parent())
                    if (up == &obj) ctx.fail(*p, ctx.where + ": an object cannot hang under itself");
                obj.setParent(to);
            });
        }
        if (auto c = o.find("components"); c != o.end()) {
            where = what;
            expect(c->is_array(), *c, "an array of components");
            for (const json& comp : *c)
                createComponent(comp, obj, what);
        }
        if (auto ch = o.find("children"); ch != o.end()) {
            where = what;
            expect(ch->is_array(), *ch, "an array of objects");
            createObjects(*ch, &obj, false);
        }
    }

    // Each part is optional, and an absent one is left untouched: the zero in `v` is only a buffer
    // for the reader, so leaving out "scale" does not set it to zero.
    void readTransform(const json& t, GameObject& obj, const std::string& what) {
        where = what;
        expect(t.is_object(), t, "a transform: {\"position\", \"rotation\", \"scale\"}");
        onlyKeys(t, {"position", "rotation", "scale"}, "the transform of " + what);
        Transform& tr = obj.transform();
        if (auto p = t.find("position"); p != t.end()) {
            where = what + " position";
            Vec3 v{};
            FieldCodec<Vec3>::read(*p, v, *this);
            tr.setLocalPosition(v);
        }
        if (auto r = t.find("rotation"); r != t.end()) {
            where = what + " rotation";
            // Rotation is read as three Euler angles, [x, y, z], and handed over in that form.
            Vec3 v{};
            FieldCodec<Vec3>::read(*r, v, *this);
            tr.setLocalEulerAngles(v);
        }
        if (auto s = t.find("scale"); s != t.end()) {
            where = what + " scale";
            Vec3 v{};
            FieldCodec<Vec3>::read(*s, v, *this);
            tr.setLocalScale(v);
        }
    }

    void createComponent(const json& c, GameObject& obj, const std::string& what) {
        where = what;
        expect(c.is_object(), c, "a component: {\"type\": ...}");
        auto typeIt = c.find("type");
        if (typeIt == c.end()) fail(c, "a component of " + what + " needs a \"type\"");
        expect(typeIt->is_string(), *typeIt, "a component type name");
        const std::string typeName = typeIt->get<std::string>();
        const TypeInfo* type = Registry::find(typeName);
        if (!type) fail(*typeIt, "unknown component type " + inQuotes(typeName));
        // All keys are checked before the component is created, so a misspelt field stops the load
        // before anything is attached. "type" and "enabled" are handled by this method and need
        // not be declared as fields.
        for (auto it = c.begin(); it != c.end(); ++it) {
            if (it.key() == "type" || it.key() == "enabled") continue;
            if (!type->field(it.key()))
                failKey(docOf(c), c, it.key(), typeName + " has no field " + inQuotes(it.key()));
        }
        Component& comp = obj.attach(type->create());
        if (auto e = c.find("enabled"); e != c.end()) {
            where = typeName + ".enabled";
            bool on = true;
            FieldCodec<bool>::read(*e, on, *this);
            comp.setEnabled(on);
        }
        // In the order the type declares its fields, whatever the order in the file.
        for (const FieldInfo& f : type->fields) {
            auto v = c.find(f.name);
            // A field the scene leaves out is not written, so it keeps the value the component
            // already has.
            if (v == c.end()) continue;
            where = typeName + "." + f.name;
            readField(f, comp, *v, *this);
        }
    }

    World& world_;
    // Kept in canonical form, so that it can be compared with the canonical paths of includes.
    fs::path sceneFolder_; // includes stay inside it
    // Each document is allocated separately so that references to it survive when the vector
    // grows.
    std::vector<std::unique_ptr<Doc>> docs_;
    // Each step is paired with the `where` of the moment it was deferred, and they run in that
    // order. A path look-up in one step therefore sees the parents set by the steps before it.
    std::vector<std::pair<std::string, std::function<void(LoadContext&)>>> deferred_;
    // Lives as long as the loader; after that a resource remains only if something else holds it.
    std::map<std::string, std::shared_ptr<void>> shared_;
    SceneInfo info_;
};

} // namespace

SceneError::SceneError(std::string f, Position p, std::string m)
    : std::runtime_error(p.line > 0
                             ? f + ":" + std::to_string(p.line) + ":" + std::to_string(p.column) + ": " + m
                             : f + ": " + m),
      file(std::move(f)), position(p), message(std::move(m)) {}

// An unreadable file throws before a Loader exists, so the world is untouched and the static
// resets have not run.
SceneInfo loadScene(World& world, const std::filesystem::path& file) {
    auto text = readFile(file);
    if (!text) throw SceneError(file.generic_string(), {}, "cannot read the scene file");
    return Loader(world).run(std::move(*text), file);
}

// `fileName` is not read for the text. It names the scene in messages, and its folder is where
// includes are looked up and must stay.
SceneInfo loadSceneText(World& world, std::string text, const std::filesystem::path& fileName) {
    return Loader(world).run(std::move(text), fileName);
}

} // namespace platform
