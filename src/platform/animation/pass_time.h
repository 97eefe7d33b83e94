// Where a looping clip is within its present pass: std::fmod(t, length) to the bit, for the
// clip times of every frame, without the library's slow loop.
//
//   float local = static_cast<float>(timeInPass(now - origin, clip.length)); // 3.0 in 2.4 s: 0.6
#pragma once

namespace platform {

// For a length that is a float above 0 (a clip's); any other t or length goes to std::fmod.
double timeInPass(double t, double length);

} // namespace platform
