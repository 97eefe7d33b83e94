/*
 * Compares what the registered types and the scene file ask for by name with what the loaded world
 * and the assets hold, and returns one line per lack. checkScene runs three passes in a fixed
 * order: the types' contracts, the methods the scene names, then the asset paths the scene names.
 * The passes share one report step that drops repeated lines, and the contract and asset-path
 * passes share a memo of asset results. The world must still hold the components that the scene
 * info points to.
 */
#include "platform/scene/check_scene.h"

#include "platform/audio/audio_decoder.h"
#include "platform/dispatch.h"
#include "platform/file_bytes.h"
#include "platform/render/texture.h"
#include "platform/render/ui_button.h"
#include "platform/scene/clip_lookup.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/world.h"

#include <map>
#include <set>
#include <vector>

namespace platform {

namespace {

std::string quote(const std::string& s) {
    std::string q;
    q.reserve(s.size() + 2);
    q += '"';
    q += s;
    q += '"';
    return q;
}

// What keeps an asset the game loads by path from playing: "missing asset ..." or "damaged
// asset ...: why" (a folder or a link where the file should be, or a file that does not decode);
// empty when it plays. Each file is decoded as the game would decode it.
std::string assetProblem(World& world, const std::string& path) {
    std::string damaged;
    // A path that safePath refuses is never resolved and ends as "missing asset".
    const auto file = Assets::safePath(path)
                          ? world.assets().resolve(path, {".png", ".wav", ".ogg"}, &damaged)
                          : std::nullopt;
    // Tested before `file`, so that a reason given by resolve wins over the plain "missing" line.
    if (!damaged.empty()) return "damaged asset " + quote(path) + ": " + damaged;
    if (!file) return "missing asset " + quote(path);
    const std::string shown = path + file->extension().string();
    std::vector<std::uint8_t> bytes;
    if (!readFileBytes(*file, bytes))
        return "damaged asset " + quote(path) + ": " + shown + " cannot be read";
    if (file->extension() == ".png") {
        // Decodes the pixels at once. A texture made by fromPng would only have had its structure
        // checked, and a picture that fails to decode would pass.
        if (!Texture::decode(path, bytes))
            return "damaged asset " + quote(path) + ": " + shown + " is not a readable PNG";
        return "";
    }
    // Whatever is not a .png goes to the audio decoder, whose own error text ends the line.
    const AudioDecodeResult r = decodeAudio(bytes, path);
    return r.clip ? "" : "damaged asset " + quote(path) + ": " + shown + ": " + r.error;
}

// Where a name stands in the code: "src/flow/spinnerHandler.cpp:280:24", from the top of the
// source tree (found from where this file was compiled).
std::string codePlace(const source_location& where) {
    constexpr std::string_view self = "src/platform/scene/check_scene.cpp";
    const std::string_view here = source_location::current().file_name();
    // With this file compiled as "/work/src/platform/scene/check_scene.cpp" the root is "/work/",
    // and "/work/src/flow/a.cpp" is shown as "src/flow/a.cpp". If the compiler's spelling does not
    // end in `self`, the root stays empty and paths are shown as the compiler gave them, so `self`
    // must follow this file when it moves.
    const std::string_view root = here.ends_with(self) ? here.substr(0, here.size() - self.size()) : "";
    std::string_view file = where.file_name();
    if (!root.empty() && file.starts_with(root)) file.remove_prefix(root.size());
    return std::string(file) + ":" + std::to_string(where.line()) + ":" + std::to_string(where.column());
}

std::string scenePlace(const std::string& file, const Position& at) {
    return file + ":" + std::to_string(at.line) + ":" + std::to_string(at.column);
}

// The class's own callables, from a component of it in the scene or else a fresh one.
bool typeOffers(const World& world, const TypeInfo& type, std::string_view method) {
    // The first component of the type settles the answer; later ones are not asked.
    for (const Component* c : world.components())
        if (Registry::find(*c) == &type) return offers(*c, method);
    const std::unique_ptr<Component> probe = type.create();
    return offers(*probe, method);
}

} // namespace

std::vector<std::string> checkScene(World& world, const SceneInfo& info,
                                    const std::vector<const TypeInfo*>& types) {
    std::vector<std::string> out;
    std::set<std::string> said;
    auto report = [&](std::string line) {
        // The set takes a copy, so the line can still be moved into `out`, which keeps the order
        // of discovery.
        if (said.insert(line).second) out.push_back(std::move(line));
    };
    std::map<std::string, std::string> assets; // each asset checked once: its problem, if any
    auto problemOf = [&](const std::string& path) -> const std::string& {
        auto it = assets.find(path);
        // An empty problem is stored too, so a good file is not decoded again. References to map
        // values stay valid as more paths are added, which lets problemOf return one.
        if (it == assets.end()) it = assets.emplace(path, assetProblem(world, path)).first;
        return it->second;
    };
    const std::vector<const TypeInfo*> all = types.empty() ? Registry::all() : types;
    for (const TypeInfo* type : all) {
        const Contract& c = type->contract;
        // The suffix is part of the line that report compares: two types lacking the same object
        // give two lines, one type naming it twice gives one.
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
            if (const std::string& problem = problemOf(path); !problem.empty()) report(problem + who);
        for (const Contract::Call& call : c.calls) {
            const std::string at = codePlace(call.where) + ": ";
            // Own-object calls are tested on each object that carries this type, where another
            // component may answer; with no such object in the scene nothing is reported.
            if (call.toOwnObject) {
                for (const Component* comp : world.components())
                    if (Registry::find(*comp) == type && !answers(comp->gameObject(), call.method))
                        report(at + "missing method " + quote(call.method) + " on " +
                               quote(comp->gameObject().name()) + who);
            } else if (call.object.empty()) {
                // No receiver is named, so the class itself must offer the method; other
                // components do not count.
                if (!typeOffers(world, *type, call.method))
                    report(at + "missing method " + quote(call.method) + who);
            } else if (const GameObject* o = world.findAny(call.object); !o) {
                report(at + "missing object " + quote(call.object) + " (" + type->name + " calls " +
                       quote(call.method) + ")");
            } else if (!answers(*o, call.method)) {
                report(at + "missing method " + quote(call.method) + " on " + quote(call.object) + who);
            }
        }
    }
    // The methods the scene names: each needs a component of its receiver that answers it.
    for (const SceneInfo::CallUse& use : info.calls) {
        const std::string at = scenePlace(use.file, use.position) + ": ";
        // The default receiver is the object of the component that names the method; a button
        // sends its call elsewhere, so it is worked out again below.
        const GameObject* receiver = &use.from->gameObject();
        if (const auto* button = dynamic_cast<const UIButton*>(use.from)) {
            // A set target wins over targetName, as in UIButton. With neither, the receiver is
            // null and the line says "no target".
            receiver = button->target
                           ? button->target
                           : (button->targetName.empty() ? nullptr : world.findAny(button->targetName));
            if (!receiver) {
                report(at +
                       (button->targetName.empty() ? std::string("no target")
                                                   : "missing object " + quote(button->targetName)) +
                       " (" + use.via + " " + quote(use.method) + ")");
                // The receiver is dereferenced below, so a null one must stop here.
                continue;
            }
        }
        if (!answers(*receiver, use.method))
            report(at + "missing method " + quote(use.method) + " on " + quote(receiver->name()) + " (" +
                   use.via + ")");
    }
    // The position is part of the line, so a path named in two places gives two lines, though the
    // file is decoded once.
    for (const SceneInfo::AssetUse& use : info.assets)
        if (const std::string& problem = problemOf(use.path); !problem.empty())
            report(use.file + ":" + std::to_string(use.position.line) + ":" +
                   std::to_string(use.position.column) + ": " + problem);
    return out;
}

} // namespace platform
