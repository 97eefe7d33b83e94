/*
 * Drives the cache directly with clips of known byte size, and reads its byte total after each
 * change to see what was kept. A lookup yields a pointer to the stored entry, so null means the
 * path was never seen, while an entry holding null means it is known to be absent. Lookups also
 * count as use, which decides the order of eviction.
 */
#include "platform/audio/audio_clip_cache.h"

#include <gtest/gtest.h>

using platform::AudioClip;
using platform::AudioClipCache;
using platform::AudioClipPtr;

namespace {
// The size is in bytes and a sample takes two, so 800 gives 400 mono samples.
AudioClipPtr clipOfBytes(std::size_t bytes) {
    return std::make_shared<const AudioClip>("c", std::vector<std::int16_t>(bytes / sizeof(std::int16_t)), 1);
}
} // namespace

TEST(AudioClipCache, RemembersClipsAndFailures) {
    AudioClipCache cache;
    EXPECT_EQ(cache.find("a"), nullptr);
    const auto a = clipOfBytes(800);
    cache.insert("a", a);
    cache.insert("missing", nullptr);
    ASSERT_NE(cache.find("a"), nullptr);
    EXPECT_EQ(*cache.find("a"), a);
    ASSERT_NE(cache.find("missing"), nullptr); // known, and known to be absent
    EXPECT_EQ(*cache.find("missing"), nullptr);
    EXPECT_EQ(cache.bytes(), 800u);
    EXPECT_EQ(cache.size(), 2u);
    cache.clear();
    EXPECT_EQ(cache.find("a"), nullptr);
    EXPECT_EQ(cache.bytes(), 0u);
}

TEST(AudioClipCache, DropsTheLeastRecentlyUsedClipsOverBudget) {
    AudioClipCache cache;
    cache.setBudgetBytes(2400);
    cache.insert("a", clipOfBytes(800));
    cache.insert("b", clipOfBytes(800));
    cache.insert("c", clipOfBytes(800));
    cache.find("a"); // a is now more recent than b
    // Four clips of 800 make 3200, over the 2400 allowed, so one has to go: b, as the lookup above
    // made a newer than it.
    cache.insert("d", clipOfBytes(800));
    EXPECT_NE(cache.find("a"), nullptr);
    EXPECT_EQ(cache.find("b"), nullptr);
    EXPECT_NE(cache.find("c"), nullptr);
    EXPECT_NE(cache.find("d"), nullptr);
    EXPECT_EQ(cache.bytes(), 2400u);

    // A clip larger than the whole budget is still served while it is the newest.
    cache.insert("huge", clipOfBytes(8000));
    EXPECT_NE(cache.find("huge"), nullptr);
    EXPECT_EQ(cache.bytes(), 8000u);
}
