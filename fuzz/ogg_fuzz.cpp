// Ogg Vorbis decoding of any bytes: a clip or a reason, never a crash. Most inputs stop at the
// page checks; ogg_unchecked_fuzz.cpp reaches the decoder behind them.
#include "platform/audio/vorbis_decoder.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto r = platform::decodeVorbis({data, size}, "fuzz");
    if (r.clip == nullptr && r.error.empty()) std::abort();
    return 0;
}
