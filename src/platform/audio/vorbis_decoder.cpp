#include "platform/audio/vorbis_decoder.h"

#include "platform/audio/resampler.h"

#include <climits>
#include <vector>

// Declarations only: the implementation is compiled into libstb (linked through pkg-config stb).
#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>

namespace platform {

AudioDecodeResult decodeVorbis(std::span<const std::uint8_t> bytes, std::string_view name)
{
    if (bytes.size() > std::size_t(INT_MAX)) return {nullptr, "unsupported Ogg Vorbis: file too large"};
    int openError = 0;
    stb_vorbis* v = stb_vorbis_open_memory(bytes.data(), int(bytes.size()), &openError, nullptr);
    if (!v) return {nullptr, "bad Ogg Vorbis: cannot open the stream (stb_vorbis error " + std::to_string(openError) + ")"};
    struct Closer {
        stb_vorbis* v;
        ~Closer() { stb_vorbis_close(v); }
    } closer{v};

    const stb_vorbis_info info = stb_vorbis_get_info(v);
    const int channels = info.channels;
    const int rate = int(info.sample_rate);
    if (channels <= 0) return {nullptr, "bad Ogg Vorbis: zero channels"};
    if (channels > 2)
        return {nullptr, "unsupported Ogg Vorbis: " + std::to_string(channels) + " channels (mono or stereo only)"};
    if (rate < kMinSourceRate || rate > kMaxSourceRate)
        return {nullptr, "unsupported Ogg Vorbis: sample rate " + std::to_string(rate) + " Hz"};

    // The declared length comes from the granule position of the last page; 0 when unknown.
    const std::size_t declared = stb_vorbis_stream_length_in_samples(v);
    const std::size_t maxFrames = std::size_t(kMaxClipSeconds) * std::size_t(rate);
    if (declared > maxFrames)
        return {nullptr, "unsupported Ogg Vorbis: longer than " + std::to_string(kMaxClipSeconds) + " s"};
    // stream_length seeks; go back to the start before decoding.
    if (!stb_vorbis_seek_start(v)) return {nullptr, "bad Ogg Vorbis: cannot seek to the start"};

    std::vector<float> samples;
    samples.reserve(declared * std::size_t(channels));
    float chunk[4096];
    for (;;) {
        const int got = stb_vorbis_get_samples_float_interleaved(v, channels, chunk, int(std::size(chunk)));
        if (got <= 0) break;
        samples.insert(samples.end(), chunk, chunk + std::size_t(got) * std::size_t(channels));
        if (samples.size() / std::size_t(channels) > maxFrames)
            return {nullptr, "unsupported Ogg Vorbis: longer than " + std::to_string(kMaxClipSeconds) + " s"};
    }
    const int decodeError = stb_vorbis_get_error(v);
    const std::size_t frames = samples.size() / std::size_t(channels);
    if (decodeError != VORBIS__no_error && decodeError != VORBIS_need_more_data)
        return {nullptr, "bad Ogg Vorbis: decode error " + std::to_string(decodeError) + " after " +
                             std::to_string(frames) + " frames"};
    if (frames == 0) return {nullptr, "bad Ogg Vorbis: no audio frames"};
    if (declared != 0 && frames < declared)
        return {nullptr, "truncated Ogg Vorbis: " + std::to_string(frames) + " of " + std::to_string(declared) +
                             " frames decoded"};
    return {AudioClip::fromPcm(std::string(name), samples.data(), frames, channels, rate), {}};
}

} // namespace platform
