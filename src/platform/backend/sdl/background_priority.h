// Work that runs beside the frame and has time to spare (pictures decoded and made ready ahead
// of need) yields the processor to the threads a frame waits for. On a machine with few cores
// the main thread otherwise shares its core with it: on two cores the window took some 15 ms
// longer to come up while the first pictures decoded beside it at the same priority.
//
//   std::jthread([] { runAtBackgroundPriority(); decodeAll(); });
#pragma once

namespace platform::sdl {

// Gives the calling thread, and only it, the lowest scheduling priority (nice 19 on Linux);
// elsewhere, or where the system refuses, nothing changes.
void runAtBackgroundPriority();

} // namespace platform::sdl
