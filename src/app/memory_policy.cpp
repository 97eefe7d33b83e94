#include "app/memory_policy.h"

#include <cstddef> // defines __GLIBC__ where it is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

void returnLargeBlocksOnFree() {
#if defined(__GLIBC__)
    // Setting the threshold also turns off its growth. At glibc's starting value, 128 KiB, the
    // mip levels and sound files mapped and faulted in one by one cost the start some 13 ms
    // more for 2.5 MB less; from 1 MiB up, pictures and their first mip levels still go back.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    // One heap for every thread. Each thread that allocates (the scene's loader, the picture
    // decoders, the sound device's) would otherwise get a heap of its own, and what a thread
    // frees there stays resident for the next allocation of that thread alone: about 2.5 MB
    // in all once the game is under way. Threads here allocate seldom, so they hardly ever
    // wait for one another on the shared heap.
    mallopt(M_ARENA_MAX, 1);
#endif
}

} // namespace app
