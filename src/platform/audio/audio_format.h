// The one sound format of the game: clips are resampled to its rate (and held as 16-bit mono or
// stereo), the mixer mixes in it, and the backends and the WAV writer play or write it.
//
//   std::vector<float> block(frames * platform::kAudioChannels);   // interleaved stereo
#pragma once

namespace platform {

inline constexpr int kAudioSampleRate = 48000; // frames a second
inline constexpr int kAudioChannels = 2;       // interleaved left, right

} // namespace platform
