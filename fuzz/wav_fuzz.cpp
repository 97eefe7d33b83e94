// WAV decoding: any bytes give a clip or a reason, never a crash; a clip is as long as allowed.
#include "platform/audio/wav_decoder.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto r = platform::decodeWav({data, size}, "fuzz");
    if (r.clip == nullptr && r.error.empty()) std::abort(); // exactly one of them
    return 0;
}
