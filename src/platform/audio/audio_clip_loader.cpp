#include "platform/audio/audio_clip_loader.h"

#include "platform/audio/audio_clip_cache.h"
#include "platform/audio/audio_decoder.h"
#include "platform/audio/mixer.h"
#include "platform/file_bytes.h"
#include "platform/scene/field_json.h"
#include "platform/world.h"

#include <vector>

namespace platform {
namespace {

AudioClipPtr loadUncached(World& world, std::string_view assetPath) {
    std::string damaged;
    const auto file = world.assets().resolve(assetPath, {".wav", ".ogg"}, &damaged);
    if (!file) {
        if (!damaged.empty()) world.log().write("audio " + std::string(assetPath) + ": " + damaged);
        return nullptr;
    }
    const std::string shown = std::string(assetPath) + file->extension().string();

    std::vector<std::uint8_t> bytes;
    FileFault fault = FileFault::none;
    if (!readFileBytes(*file, bytes, &fault)) {
        world.log().write(
            shown + (fault == FileFault::cannotOpen ? ": cannot open the file" : ": cannot read the file"));
        return nullptr;
    }
    // The clip is named after its file, as engines name imported clips ("eng_welcome").
    const std::size_t slash = assetPath.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? assetPath : assetPath.substr(slash + 1);
    AudioDecodeResult r = decodeAudio(bytes, name);
    if (!r.clip) world.log().write(shown + ": " + r.error);
    return std::move(r.clip);
}

} // namespace

AudioClipPtr loadAudioClip(World& world, std::string_view assetPath) {
    AudioClipCache& cache = world.mixer().clipCache();
    if (const AudioClipPtr* hit = cache.find(assetPath)) return *hit;
    AudioClipPtr clip = loadUncached(world, assetPath);
    cache.insert(assetPath, clip);
    return clip;
}

// Audio clips in scene files: the asset path, as the game loads it ("audio/sfx/train_rolling").
// An absent asset leaves the field empty, as at run time; a corrupt one is logged by the loader.
namespace {
const ResourceRegistration<AudioClip> kClipKind{
    ResourceKind{"an audio clip (an asset path without extension)",
                 [](const nlohmann::json& v, LoadContext& ctx) -> std::shared_ptr<void> {
                     ctx.expect(v.is_string(), v, "an audio asset path");
                     const std::string path = ctx.assetPath(v);
                     AudioClipPtr clip = loadAudioClip(ctx.world(), path);
                     if (clip) {
                         // So that saving the scene writes the path back; works with either form of
                         // LoadContext::noteOrigin (the resource by address or by shared pointer).
                         [&](auto& c) {
                             if constexpr (requires { c.noteOrigin(clip, nlohmann::json(path)); })
                                 c.noteOrigin(clip, nlohmann::json(path));
                             else
                                 c.noteOrigin(clip.get(), nlohmann::json(path));
                         }(ctx);
                     }
                     return std::const_pointer_cast<AudioClip>(clip);
                 },
                 [](const std::shared_ptr<const void>& clip, SaveContext& ctx) -> nlohmann::json {
                     if (const nlohmann::json* origin = ctx.originOf(clip.get())) return *origin;
                     return nullptr;
                 }}};
} // namespace

} // namespace platform
