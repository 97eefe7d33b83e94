#include "platform/audio/audio_clip_cache.h"

namespace platform {

std::size_t AudioClipCache::bytesOf(const AudioClipPtr& clip) {
    return clip ? clip->byteSize() : 0;
}

const AudioClipPtr* AudioClipCache::find(std::string_view path) {
    auto it = m_entries.find(std::string(path));
    if (it == m_entries.end()) return nullptr;
    it->second.lastUse = ++m_clock;
    return &it->second.clip;
}

void AudioClipCache::insert(std::string_view path, AudioClipPtr clip) {
    Entry& e = m_entries[std::string(path)];
    m_bytes -= bytesOf(e.clip);
    e.clip = std::move(clip);
    e.lastUse = ++m_clock;
    m_bytes += bytesOf(e.clip);
    evict();
}

void AudioClipCache::erase(std::string_view path) {
    auto it = m_entries.find(std::string(path));
    if (it == m_entries.end()) return;
    m_bytes -= bytesOf(it->second.clip);
    m_entries.erase(it);
}

void AudioClipCache::clear() {
    m_entries.clear();
    m_bytes = 0;
}

void AudioClipCache::setBudgetBytes(std::size_t bytes) {
    m_budget = bytes;
    evict();
}

// Drops the least recently used clips until the rest fit; the newest entry always stays.
// A linear scan per eviction: the cache holds a few hundred entries at most.
void AudioClipCache::evict() {
    while (m_bytes > m_budget) {
        auto victim = m_entries.end();
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
            if (it->second.clip && it->second.lastUse != m_clock &&
                (victim == m_entries.end() || it->second.lastUse < victim->second.lastUse))
                victim = it;
        if (victim == m_entries.end()) return;
        m_bytes -= bytesOf(victim->second.clip);
        m_entries.erase(victim);
    }
}

} // namespace platform
