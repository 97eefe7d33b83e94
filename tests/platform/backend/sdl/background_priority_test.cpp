/*
 * Lowers the priority of a second thread from inside it and checks that its nice value becomes 19
 * while the starting thread's stays put.
 */
#include "platform/backend/sdl/background_priority.h"

#include <gtest/gtest.h>

#include <thread>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>

namespace {

int niceOfThisThread() {
    // On Linux, a thread id here reads one thread's value.
    return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid()));
}

TEST(BackgroundPriority, LowersTheCallingThreadAlone) {
    const int before = niceOfThisThread();
    int inThread = before;
    std::thread([&] {
        platform::sdl::runAtBackgroundPriority();
        inThread = niceOfThisThread();
    }).join();
    EXPECT_EQ(inThread, 19);
    EXPECT_EQ(niceOfThisThread(), before) << "the thread that started it keeps its priority";
}

} // namespace
#endif
