// platform/audio/wav_writer.h -- streams interleaved float stereo 48 kHz audio into a WAV file.
//
// What it is for: `--audio-out FILE.wav`, the mixed output of a headless run, and tests that
// want to listen to what the mixer made.
//
// How to use it:
//     platform::WavWriter wav;
//     if (!wav.open("out.wav", platform::WavWriter::Format::Float32)) { /* wav.error() */ }
//     float block[2 * 800];
//     mixer.render(block, 800);
//     wav.write(block, 800);          // as often as needed; frames go straight to the file
//     wav.close();                    // fixes the sizes in the header (the destructor also does)
//
// Float32 writes IEEE float samples (format 3, with the "fact" chunk); Pcm16 clamps to [-1, 1]
// and rounds to 16-bit integers. A file whose writer was never closed (a crash) still reads
// as a WAV with zero declared frames.
#pragma once

#include "platform/audio/audio_format.h"
#include <cstddef>

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform {

class WavWriter {
  public:
    enum class Format { Pcm16, Float32 };
    static constexpr int kSampleRate = kAudioSampleRate; // audio_format.h
    static constexpr int kChannels = kAudioChannels;

    WavWriter() = default;
    ~WavWriter();
    WavWriter(const WavWriter&) = delete;
    WavWriter& operator=(const WavWriter&) = delete;

    bool open(const std::string& path, Format format = Format::Float32);
    bool isOpen() const { return m_file != nullptr; }
    // Appends `frames` stereo frames (2 * frames floats). False on a write error.
    bool write(const float* interleavedStereo, std::size_t frames);
    // Writes the final sizes and closes the file. False if anything failed since open.
    bool close();

    std::uint64_t framesWritten() const { return m_frames; }
    const std::string& error() const { return m_error; }

  private:
    bool writeHeader();
    bool fail(const std::string& what);

    std::FILE* m_file = nullptr;
    Format m_format = Format::Float32;
    std::uint64_t m_frames = 0;
    bool m_ok = true;
    std::string m_path;
    std::string m_error;
};

} // namespace platform
