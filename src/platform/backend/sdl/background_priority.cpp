#include "platform/backend/sdl/background_priority.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace platform::sdl {

void runAtBackgroundPriority() {
#if defined(__linux__)
    // On Linux a thread has a nice value of its own, set through its thread id.
    setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 19);
#endif
}

} // namespace platform::sdl
