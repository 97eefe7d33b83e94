// The sound card: an SDL2 audio device at 48 kHz, stereo, float, in blocks of at most 1,024
// frames, that pulls every block from the game's mixer on SDL's audio thread.
//
//   AudioDevice device(world.mixer());
//   std::string why;
//   if (!device.open(&why)) world.log().write("no sound: " + why);   // the game runs silent
//
// Close (or destroy) the device before the mixer goes away.
#pragma once

#include <cstdint>
#include <string>

namespace platform {
class Mixer;
}

namespace platform::sdl {

class AudioDevice {
  public:
    static constexpr int kBlockFrames = 512; // about 11 ms at 48 kHz

    explicit AudioDevice(Mixer& mixer) : mixer_(mixer) {}
    ~AudioDevice() { close(); }
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Opens the device; it pulls at once, or, with startPulling false, once start() is called
    // (open may then run on another thread while the game thread still pulls the mixer itself).
    bool open(std::string* reason = nullptr, bool startPulling = true);
    void start();
    void close();
    bool isOpen() const { return device_ != 0; }
    int blockFrames() const { return blockFrames_; }

  private:
    static void pull(void* self, std::uint8_t* stream, int bytes);
    Mixer& mixer_;
    std::uint32_t device_ = 0;
    int blockFrames_ = 0;
    bool sdlAudio_ = false;
};

} // namespace platform::sdl
