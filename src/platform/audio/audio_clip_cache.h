// platform/audio/audio_clip_cache.h -- decoded clips by asset path, within a memory budget.
//
// What it is for: loadAudioClip (audio_clip_loader.h) decodes a file once and serves the same
// clip afterwards. The conductor's voice player reloads its 21 lines before every line it
// speaks, so without a cache each line would decode 21 files on the game thread. The mixer
// owns the world's cache (Mixer::clipCache()).
//
// How to use it (game thread only):
//     platform::AudioClipCache& cache = world.mixer().clipCache();
//     if (const platform::AudioClipPtr* hit = cache.find(path)) return *hit;   // may hold nullptr
//     cache.insert(path, clip);                                                // nullptr too
//
// A failed load is cached as nullptr, so an absent or corrupt asset is looked up, and logged,
// once. When the clips held exceed the budget (16 MiB of samples by default; one language's
// voice lines take about 5 MiB), the least recently used ones are dropped from the cache;
// a dropped clip lives on wherever it is still held (a playing voice, a component) and is
// decoded again on its next load.
#pragma once

#include "platform/audio/audio_clip.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

class AudioClipCache {
  public:
    static constexpr std::size_t kDefaultBudgetBytes = std::size_t(16) << 20;

    // The cached result for `path` (possibly nullptr: a failed load), or nullptr if none.
    const AudioClipPtr* find(std::string_view path);
    void insert(std::string_view path, AudioClipPtr clip);
    // Forgets the result for `path`, so that the next load reads the file again (a file that
    // arrived after it was found absent).
    void erase(std::string_view path);
    void clear();

    void setBudgetBytes(std::size_t bytes);
    std::size_t budgetBytes() const { return m_budget; }
    std::size_t bytes() const { return m_bytes; }
    std::size_t size() const { return m_entries.size(); }

  private:
    struct Entry {
        AudioClipPtr clip;
        std::uint64_t lastUse = 0;
    };
    static std::size_t bytesOf(const AudioClipPtr& clip);
    void evict();

    std::unordered_map<std::string, Entry> m_entries;
    std::size_t m_budget = kDefaultBudgetBytes;
    std::size_t m_bytes = 0;
    std::uint64_t m_clock = 0;
};

} // namespace platform
