#include "app/memory_policy.h"

#include <cstddef> // defines __GLIBC__ where it is glibc

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace app {

void returnLargeBlocksOnFree() {
#if defined(__GLIBC__)
    // Setting the threshold also turns off its growth. 128 KiB is glibc's starting value.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
#endif
}

} // namespace app
