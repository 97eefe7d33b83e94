#include "app/memory_policy.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FreedMemoryRelease, DueTwoSecondsInAndEveryTenSecondsAfter) {
    // 60 frames a second for 30 s: released in the frames that reach 2 s, 12 s and 22 s.
    app::FreedMemoryRelease release;
    std::vector<int> frames;
    for (int frame = 1; frame <= 30 * 60; ++frame)
        if (release.due(1 / 60.f)) frames.push_back(frame);
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_NEAR(frames[0], 120, 1);
    EXPECT_NEAR(frames[1], 720, 1);
    EXPECT_NEAR(frames[2], 1320, 1);
    app::releaseFreedMemory(); // harmless at any time
}

TEST(FreedMemoryRelease, ALongFrameCountsOnce) {
    // A frame of 25 s (the window was away) releases once, and the next release is 10 s on.
    app::FreedMemoryRelease release;
    EXPECT_TRUE(release.due(25));
    EXPECT_FALSE(release.due(9.5f));
    EXPECT_TRUE(release.due(0.5f));
}

} // namespace
