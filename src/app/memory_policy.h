// How the game asks the C library to treat its memory.
#pragma once

namespace app {

// Called first thing in main (glibc only; does nothing elsewhere):
// - large blocks (decoded pictures, mip chains, sound files read in one go) are handed back to
//   the system as soon as they are freed. By default glibc raises its threshold for that each
//   time such a block is freed, after which the next ones stay in the heap: the pictures decoded
//   for the first frame then keep some 20 MB resident for the whole game;
// - all threads share one heap, so that what one frees serves the others;
// - the heap grows and shrinks in large steps, so that the start does not fault the same pages
//   in again and again.
void applyMemoryPolicy();

} // namespace app
