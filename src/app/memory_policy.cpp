#include "app/memory_policy.h"

#include <cstddef> // defines __GLIBC__ where it is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

void applyMemoryPolicy() {
#if defined(__GLIBC__)
    // Setting the threshold also turns off its growth. At glibc's starting value, 128 KiB, the
    // mip levels and sound files mapped and faulted in one by one cost the start some 13 ms
    // more for 2.5 MB less; from 1 MiB up, pictures and their first mip levels still go back.
    mallopt(M_MMAP_THRESHOLD, 1024 * 1024);
    // One heap for every thread. Each thread that allocates (the scene's loader, the picture
    // decoders, the sound device's) would otherwise get a heap of its own, and what a thread
    // frees there stays resident for the next allocation of that thread alone: about 2.5 MB
    // in all once the game is under way. Their allocations are few, and the large ones (the
    // pictures) are mapped on their own, so they seldom wait for one another on the one heap.
    mallopt(M_ARENA_MAX, 1);
    // The heap grows by 16 MiB at a time and keeps that much free at its top when it shrinks.
    // The GL's shader compiler allocates and frees a great deal while the window opens and
    // in the first frame; at glibc's 128 KiB the heap grew and shrank back all the while, and
    // every page given back and taken again was faulted in anew (some 14 ms of the start).
    // With the one heap the peak did not move (122.7 MiB over a 30 s demo with and without).
    mallopt(M_TOP_PAD, 16 * 1024 * 1024);
#endif
}

void releaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

bool FreedMemoryRelease::due(float dt) {
    played_ += double(dt);
    if (played_ < next_) return false;
    next_ = played_ + 10;
    return true;
}

} // namespace app
