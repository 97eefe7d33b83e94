#include "platform/scene/check_scene.h"

#include "platform/scene/clip_lookup.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/world.h"

#include <set>

namespace platform {

namespace {

// Every kind of asset the game loads by path.
bool assetExists(const World& world, const std::string& path) {
    return Assets::safePath(path) &&
           const_cast<World&>(world).assets().resolve(path, {".png", ".wav", ".ogg"}).has_value();
}

std::string quote(const std::string& s) {
    std::string q;
    q.reserve(s.size() + 2);
    q += '"';
    q += s;
    q += '"';
    return q;
}

} // namespace

std::vector<std::string> checkScene(World& world, const SceneInfo& info,
                                    const std::vector<const TypeInfo*>& types) {
    std::vector<std::string> out;
    std::set<std::string> said;
    auto report = [&](std::string line) {
        if (said.insert(line).second) out.push_back(std::move(line));
    };
    const std::vector<const TypeInfo*> all = types.empty() ? Registry::all() : types;
    for (const TypeInfo* type : all) {
        const Contract& c = type->contract;
        const std::string who = " (" + type->name + ")";
        for (const std::string& name : c.objects)
            if (!world.findAny(name)) report("missing object " + quote(name) + who);
        for (const std::string& tag : c.tags) {
            bool found = false;
            for (auto& o : world.objects())
                found = found || o->tag() == tag;
            if (!found) report("missing tag " + quote(tag) + who);
        }
        for (const Contract::Clip& clip : c.clips) {
            GameObject* o = world.findAny(clip.object);
            if (!o)
                report("missing object " + quote(clip.object) + who);
            else if (!hasClip(*o, clip.clip))
                report("missing clip " + quote(clip.clip) + " on " + quote(clip.object) + who);
        }
        for (const std::string& path : c.assets)
            if (!assetExists(world, path)) report("missing asset " + quote(path) + who);
    }
    for (const SceneInfo::AssetUse& use : info.assets)
        if (!assetExists(world, use.path))
            report(use.file + ":" + std::to_string(use.position.line) + ":" +
                   std::to_string(use.position.column) + ": missing asset " + quote(use.path));
    return out;
}

} // namespace platform
