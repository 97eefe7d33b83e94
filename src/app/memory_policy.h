// How the game asks the C library to treat its memory.
#pragma once

namespace app {

// Called first thing in main (glibc only; does nothing elsewhere):
// - large blocks (decoded pictures, mip chains, sound files read in one go) are handed back to
//   the system as soon as they are freed. By default glibc raises its threshold for that each
//   time such a block is freed, after which the next ones stay in the heap: the pictures decoded
//   for the first frame then keep some 20 MB resident for the whole game;
// - all threads share one heap, so that what one frees serves the others.
void applyMemoryPolicy();

// Hands the free pages of the heap back to the system (glibc only; does nothing elsewhere). The
// start frees a great deal (the GL's shader compiler, the first pictures' decoding), which the
// heap's free chunks would otherwise keep resident for the whole game.
// Cheap (a walk over the heap's free chunks); the window calls it now and then.
void releaseFreedMemory();

// When the window's frames call releaseFreedMemory, by the seconds they have played: 2 s in,
// when the first pictures are up and the shaders compiled, and every 10 s after.
class FreedMemoryRelease {
  public:
    // True when this frame, `dt` seconds long, is one to release in.
    bool due(float dt);

  private:
    double played_ = 0, next_ = 2;
};

} // namespace app
