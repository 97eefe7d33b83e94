#include "platform/backend/sdl/audio_device.h"

#include "platform/audio/mixer.h"
#include "platform/backend/sdl/sdl_library.h"

#include <alsa/asoundlib.h>
#include <dlfcn.h>

namespace platform::sdl {

namespace {

// ALSA writes lines of its own on stderr for each device it tries and cannot open (a dozen on
// a machine without a sound card). SDL reports the outcome, which the game logs once; the
// library's lines are dropped. There is one libasound in a process: the handler set here is
// the one SDL's ALSA driver meets.
void dropAlsaMessage(const char*, int, const char*, int, const char*, ...) {}

void quietAlsa() {
    // Kept open: the handler must outlive the devices SDL opens through it.
    static void* const alsa = ::dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
    if (!alsa) return; // SDL reaches the sound card some other way here
    if (auto set = reinterpret_cast<decltype(&snd_lib_error_set_handler)>(
            ::dlsym(alsa, "snd_lib_error_set_handler")))
        set(&dropAlsaMessage);
}

} // namespace

void AudioDevice::pull(void* self, std::uint8_t* stream, int bytes) {
    auto* d = static_cast<AudioDevice*>(self);
    d->mixer_.render(reinterpret_cast<float*>(stream), std::size_t(bytes) / (2 * sizeof(float)));
}

bool AudioDevice::open(std::string* reason, bool startPulling) {
    if (device_) return true;
    std::string missing;
    if (!SdlLibrary::load(&missing)) {
        if (reason) *reason = "no audio driver: " + missing;
        return false;
    }
    quietAlsa();
    if (!sdl().SDL_WasInit(SDL_INIT_AUDIO)) {
        if (sdl().SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            if (reason) *reason = std::string("no audio driver: ") + sdl().SDL_GetError();
            return false;
        }
        sdlAudio_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = Mixer::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = kBlockFrames;
    want.callback = &AudioDevice::pull;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts to whatever the hardware takes.
    device_ = sdl().SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        if (reason) *reason = std::string("no audio device: ") + sdl().SDL_GetError();
        if (sdlAudio_) sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudio_ = false;
        return false;
    }
    blockFrames_ = have.samples;
    if (startPulling) start();
    return true;
}

void AudioDevice::start() {
    if (device_) sdl().SDL_PauseAudioDevice(device_, 0);
}

void AudioDevice::close() {
    if (device_) sdl().SDL_CloseAudioDevice(device_);
    device_ = 0;
    if (sdlAudio_) sdl().SDL_QuitSubSystem(SDL_INIT_AUDIO);
    sdlAudio_ = false;
}

} // namespace platform::sdl
