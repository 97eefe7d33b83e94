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
    // The heap's top pad stays glibc's small one. With a large pad (16 MiB) the heap kept that
    // much of what the start frees (the shader compiler's tables, the first pictures' decoding)
    // resident until the next trim: 6 MiB more at the first frame, for no start-up time that
    // could be measured.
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
