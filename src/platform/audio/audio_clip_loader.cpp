#include "platform/audio/audio_clip_loader.h"

#include "platform/audio/audio_clip_cache.h"
#include "platform/audio/audio_decoder.h"
#include "platform/audio/mixer.h"
#include "platform/world.h"

#include <fstream>
#include <iterator>
#include <vector>

namespace platform {
namespace {

AudioClipPtr loadUncached(World& world, std::string_view assetPath)
{
    const auto file = world.assets().resolve(assetPath, {".wav", ".ogg"});
    if (!file) return nullptr;
    const std::string shown = std::string(assetPath) + file->extension().string();

    std::ifstream in(*file, std::ios::binary);
    if (!in) {
        world.log().write(shown + ": cannot open the file");
        return nullptr;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    // The clip is named after its file, as engines name imported clips ("eng_welcome").
    const std::size_t slash = assetPath.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? assetPath : assetPath.substr(slash + 1);
    AudioDecodeResult r = decodeAudio(bytes, name);
    if (!r.clip) world.log().write(shown + ": " + r.error);
    return std::move(r.clip);
}

} // namespace

AudioClipPtr loadAudioClip(World& world, std::string_view assetPath)
{
    AudioClipCache& cache = world.mixer().clipCache();
    if (const AudioClipPtr* hit = cache.find(assetPath)) return *hit;
    AudioClipPtr clip = loadUncached(world, assetPath);
    cache.insert(assetPath, clip);
    return clip;
}

} // namespace platform
