// How the game asks the C library to treat its memory.
#pragma once

namespace app {

// Large blocks (decoded pictures, mip chains, sound files read in one go) are handed back to
// the system as soon as they are freed. By default glibc raises its threshold for that each time
// such a block is freed, after which the next ones stay in the heap: the pictures decoded for
// the first frame then keep some 20 MB resident for the whole game. All threads share one heap,
// so that what one frees serves the others. Does nothing elsewhere.
void returnLargeBlocksOnFree();

} // namespace app
