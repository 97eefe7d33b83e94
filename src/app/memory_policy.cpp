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
#endif
}

} // namespace app
