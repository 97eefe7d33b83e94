// Small readers for the files of the built asset tree, for the content tests: PCM WAV
// files, the size from a PNG header, and decoded RGBA pixels of a PNG.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace content_test {

// A PCM WAV file: the format from its "fmt " chunk and the samples of its "data" chunk.
struct WavFile {
    int format = 0; // 1 = integer PCM (also what an extensible header names)
    int channels = 0;
    int sampleRate = 0;
    int bitsPerSample = 0;
    std::vector<std::int16_t> samples; // interleaved; filled for 16-bit PCM only

    double seconds() const;
};

// Reads a WAV file. Returns false and says why in `error` for anything that is not a
// well-formed RIFF/WAVE file with a "fmt " and a "data" chunk.
bool readWav(const std::filesystem::path& file, WavFile& wav, std::string& error);

// Signal measures of 16-bit samples, in full-scale units (1.0 = 32768).
double peakLevel(const std::vector<std::int16_t>& samples);
double rmsLevel(const std::vector<std::int16_t>& samples, std::size_t first, std::size_t count);
// Root mean square of the difference between neighbouring samples.
double rmsStep(const std::vector<std::int16_t>& samples);

struct PngSize {
    std::uint32_t width = 0;
    std::uint32_t height = 0;
};

// Reads width and height from the IHDR chunk that starts every PNG file. Returns false and
// says why in `error` when the signature or the IHDR chunk is not where PNG puts them.
bool readPngSize(const std::filesystem::path& file, PngSize& size, std::string& error);

// Decoded PNG pixels, RGBA8, row 0 at the top.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;

    const std::uint8_t* at(int x, int y) const {
        return &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
    }
    std::uint8_t alpha(int x, int y) const { return at(x, y)[3]; }
};

bool readPng(const std::filesystem::path& file, Image& image, std::string& error);

} // namespace content_test
