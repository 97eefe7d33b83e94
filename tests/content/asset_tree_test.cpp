// The asset tree that the build makes from content/: the conductor's lines in every
// language, the train sounds and the pictures, each where the game looks for it and in
// the form it can use. A missing or broken recipe shows up here by name.
#include "asset_files.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace content_test;

constexpr int kRate = 48000;

class AssetTree : public ::testing::Test {
  protected:
    void SetUp() override {
        root_ = fs::path(TRAINSPIN_BINARY_DIR) / "assets";
        if (!fs::is_directory(root_))
            GTEST_SKIP() << "no asset tree at " << root_.string()
                         << " (configured with TRAINSPIN_ASSETS=OFF, or the assets target not built)";
    }

    // Reads a 16-bit PCM WAV at 48 kHz, failing the test with the reason otherwise.
    bool loadWav(const fs::path& file, WavFile& wav, int channels) {
        std::string error;
        if (!readWav(file, wav, error)) {
            ADD_FAILURE() << file.string() << ": " << error;
            return false;
        }
        EXPECT_EQ(wav.format, 1) << file.string() << ": not integer PCM";
        EXPECT_EQ(wav.sampleRate, kRate) << file.string();
        EXPECT_EQ(wav.bitsPerSample, 16) << file.string();
        EXPECT_EQ(wav.channels, channels) << file.string();
        return wav.format == 1 && wav.bitsPerSample == 16 && wav.channels == channels;
    }

    bool loadPng(const std::string& name, Image& image) {
        std::string error;
        if (!readPng(root_ / "Textures" / (name + ".png"), image, error)) {
            ADD_FAILURE() << name << ": " << error;
            return false;
        }
        return true;
    }

    fs::path root_;
};

// The voice folder and file prefix of each language, as the conductor's voice asks for them.
constexpr std::array<const char*, 7> kLanguages = {"eng", "swe", "fin", "fra", "pol", "dnk", "nor"};

constexpr std::array<const char*, 21> kVoiceLines = {"continue",
                                                     "fullspeed",
                                                     "fullspeed_tapstop",
                                                     "special_choose",
                                                     "special_enter",
                                                     "special_sleep",
                                                     "spin",
                                                     "station_blue",
                                                     "station_blue_move",
                                                     "station_green",
                                                     "station_green_move",
                                                     "station_red",
                                                     "station_red_move",
                                                     "station_yellow",
                                                     "station_yellow_move",
                                                     "steps2",
                                                     "steps3",
                                                     "steps4",
                                                     "steps5",
                                                     "steps6",
                                                     "welcome"};

std::string upper(std::string s) {
    for (char& c : s)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

TEST_F(AssetTree, EveryVoiceLineOfEveryLanguageIsSpokenAudio) {
    for (const char* lang : kLanguages) {
        for (const char* line : kVoiceLines) {
            const fs::path file = root_ / "audio" / upper(lang) / (std::string(lang) + "_" + line + ".wav");
            SCOPED_TRACE(file.string());
            WavFile wav;
            if (!loadWav(file, wav, 1)) continue;
            // The shortest line ("Två steg!") still lasts well over a third of a second; a
            // line that runs on and on means espeak-ng read something it should not have.
            EXPECT_GT(wav.seconds(), 0.35);
            EXPECT_LT(wav.seconds(), 10.0); // the welcome fills its 9.5 s
            // Limited to -1 dBFS: never clipped.
            const double peak = peakLevel(wav.samples);
            EXPECT_GT(peak, 0.3);
            EXPECT_LE(peak, 0.8913 + 1e-4);
            EXPECT_GT(rmsLevel(wav.samples, 0, wav.samples.size()), 0.02) << "nearly silent";
        }
    }
}

TEST_F(AssetTree, EveryLanguageSpeaksEachLineAsLoudlyAsTheGamePlaysIt) {
    // The game plays Swedish and French lines at volume 1 and the others at 0.5. Heard at
    // those volumes, each line is as loud in every language, within 1.5 dB (RMS level), so
    // no language is harder to hear over the train than another.
    for (const char* line : kVoiceLines) {
        SCOPED_TRACE(line);
        double quietest = 0, loudest = -200;
        for (const char* lang : kLanguages) {
            WavFile wav;
            const fs::path file = root_ / "audio" / upper(lang) / (std::string(lang) + "_" + line + ".wav");
            if (!loadWav(file, wav, 1)) continue;
            const double volume = std::string(lang) == "swe" || std::string(lang) == "fra" ? 1.0 : 0.5;
            const double heard = 20 * std::log10(rmsLevel(wav.samples, 0, wav.samples.size()) * volume);
            quietest = std::min(quietest, heard);
            loudest = std::max(loudest, heard);
        }
        EXPECT_LT(loudest - quietest, 1.5) << "from " << quietest << " to " << loudest << " dBFS";
        EXPECT_GT(quietest, -25.0) << "too quiet to hear over the train";
    }
}

struct SoundCase {
    const char* name;
    double minSeconds;
    double maxSeconds;
    bool loops; // played over and over by the scene
};

constexpr std::array<SoundCase, 6> kSounds = {{
    {"train_horn", 0.7, 1.5, false},
    {"train_rolling", 3.9, 4.1, true},
    {"station_bell", 1.2, 2.0, false},
    {"train_brake", 0.3, 1.5, false},
    {"ambience", 5.9, 6.1, true},
    {"train_clack", 1.9, 2.1, true},
}};

TEST_F(AssetTree, TrainSoundsAreSoftAudioOfTheirLength) {
    for (const SoundCase& sound : kSounds) {
        const fs::path file = root_ / "audio" / "sfx" / (std::string(sound.name) + ".wav");
        SCOPED_TRACE(file.string());
        WavFile wav;
        if (!loadWav(file, wav, 1)) continue;
        EXPECT_GE(wav.seconds(), sound.minSeconds);
        EXPECT_LE(wav.seconds(), sound.maxSeconds);
        const double peak = peakLevel(wav.samples);
        EXPECT_GT(peak, 0.1) << "too quiet to hear";
        EXPECT_LT(peak, 0.75) << "louder than a sound for children should be";
    }
}

// A loop must run from its last sample into its first as smoothly as it runs anywhere
// inside: no jump (a click at every repeat) and no fade at either end (a dip in the sound).
TEST_F(AssetTree, LoopingSoundsHaveNoSeam) {
    for (const SoundCase& sound : kSounds) {
        if (!sound.loops) continue;
        const fs::path file = root_ / "audio" / "sfx" / (std::string(sound.name) + ".wav");
        SCOPED_TRACE(file.string());
        WavFile wav;
        if (!loadWav(file, wav, 1) || wav.samples.size() < 4800) continue;
        const auto& s = wav.samples;
        const double jump = std::abs(double(s.back()) - s.front()) / 32768.0;
        EXPECT_LT(jump, 5.0 * rmsStep(s)) << "the loop point jumps";

        const std::size_t window = kRate / 50; // 20 ms
        const double head = rmsLevel(s, 0, window);
        const double tail = rmsLevel(s, s.size() - window, window);
        EXPECT_GT(head, 0.0);
        EXPECT_GT(tail, 0.0);
        if (head > 0.0 && tail > 0.0) {
            EXPECT_LT(std::abs(std::log2(head / tail)), 1.0)
                << "level at the start " << head << " and at the end " << tail << " differ by over 6 dB";
        }
    }
}

struct TextureCase {
    const char* name;
    int width;
    int height;
};

constexpr std::array<TextureCase, 47> kTextures = {{
    {"text_eng_drumvalk", 1024, 256},
    {"text_swe_drumvalk", 1024, 256},
    {"text_fin_drumvalk", 1024, 256},
    {"text_fra_drumvalk", 1024, 256},
    {"text_pol_drumvalk", 1024, 256},
    {"text_dnk_drumvalk", 1024, 256},
    {"text_nor_drumvalk", 1024, 256},
    {"flag_eng", 256, 170},
    {"flag_swe", 256, 170},
    {"flag_fin", 256, 170},
    {"flag_fra", 256, 170},
    {"flag_pol", 256, 170},
    {"flag_dnk", 256, 170},
    {"flag_nor", 256, 170},
    {"asema_green", 512, 256},
    {"asema_red", 512, 256},
    {"asema_blue", 512, 256},
    {"asema_yellow", 512, 256},
    {"lappu_red", 256, 160},
    {"lappu_green", 256, 160},
    {"lappu_blue", 256, 160},
    {"lappu_yellow", 256, 160},
    {"spinner_wheel", 1024, 1024},
    {"spinner_pointer", 128, 128},
    {"c_body_1", 512, 1024},
    {"c_body_2", 512, 1024},
    {"c_body_3", 512, 1024},
    {"c_hand_0", 256, 256},
    {"c_hand_1", 256, 256},
    {"c_hand_2", 256, 256},
    {"c_hand_3", 256, 256},
    {"c_hand_4", 256, 256},
    {"c_hand_5", 256, 256},
    {"c_hand_6", 256, 256},
    {"c_handr_0", 256, 256},
    {"c_handr_1", 256, 256},
    {"c_handr_2", 256, 256},
    {"c_handr_3", 256, 256},
    {"bg_sky", 4, 512},
    {"bg_clouds", 2048, 512},
    {"bg_hills", 2048, 512},
    {"bg_terrain", 2048, 256},
    {"train_window", 1088, 768},
    {"popup_ok", 512, 256},
    {"start_button", 512, 512},
    {"decal_butterfly", 128, 128},
    {"bg_sun", 512, 512},
}};

constexpr std::array<TextureCase, 2> kSmallTextures = {{{"star_particle", 64, 64}, {"ui_round", 64, 64}}};

TEST_F(AssetTree, EveryTextureIsAPngOfItsSize) {
    std::vector<TextureCase> all(kTextures.begin(), kTextures.end());
    all.insert(all.end(), kSmallTextures.begin(), kSmallTextures.end());
    for (const TextureCase& t : all) {
        const fs::path file = root_ / "Textures" / (std::string(t.name) + ".png");
        SCOPED_TRACE(file.string());
        PngSize size;
        std::string error;
        ASSERT_TRUE(readPngSize(file, size, error)) << error;
        EXPECT_EQ(size.width, static_cast<std::uint32_t>(t.width));
        EXPECT_EQ(size.height, static_cast<std::uint32_t>(t.height));
    }
}

// Pictures that sit over the scene must let it show through where they are not drawn: a
// stray background rectangle would hide the scenery behind a title, a station or a hand.
struct ClearPoint {
    const char* name;
    double x, y; // fraction of width and height, from the top-left corner
    bool transparent;
};

constexpr std::array<ClearPoint, 25> kClearPoints = {{
    {"text_eng_drumvalk", 0.01, 0.03, true},
    {"text_pol_drumvalk", 0.99, 0.97, true},
    {"asema_red", 0.01, 0.03, true},
    {"lappu_blue", 0.01, 0.5, true},
    {"spinner_wheel", 0.02, 0.02, true},
    {"spinner_wheel", 0.98, 0.98, true},
    {"spinner_wheel", 0.5, 0.5, false},
    {"spinner_pointer", 0.02, 0.98, true},
    {"c_body_1", 0.02, 0.02, true},
    {"c_body_1", 0.5, 0.3, false},
    {"c_hand_0", 0.98, 0.02, true},
    {"c_handr_3", 0.02, 0.98, true},
    {"bg_sky", 0.0, 0.0, false},
    {"bg_sky", 1.0, 1.0, false},
    {"bg_clouds", 0.5, 0.99, true},
    {"bg_hills", 0.5, 0.02, true},
    {"bg_hills", 0.5, 0.99, false},
    {"bg_terrain", 0.5, 0.01, true},
    {"bg_terrain", 0.5, 0.99, false},
    {"train_window", 0.5, 0.45, true},
    {"train_window", 0.01, 0.99, false},
    {"popup_ok", 0.01, 0.01, true},
    {"start_button", 0.01, 0.01, true},
    {"ui_round", 0.5, 0.5, false},
    {"bg_sun", 0.01, 0.01, true},
}};

TEST_F(AssetTree, OverlayPicturesAreClearWhereNothingIsDrawn) {
    for (const ClearPoint& p : kClearPoints) {
        SCOPED_TRACE(std::string(p.name) + " at (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")");
        Image image;
        if (!loadPng(p.name, image)) continue;
        const int x = std::min(image.width - 1, static_cast<int>(p.x * image.width));
        const int y = std::min(image.height - 1, static_cast<int>(p.y * image.height));
        if (p.transparent)
            EXPECT_EQ(image.alpha(x, y), 0);
        else
            EXPECT_EQ(image.alpha(x, y), 255);
    }
}

// The game reads the sector from the wheel's turn, so each sector's face must cover the
// angles the game gives it (counter-clockwise from the right, up being up) or the conductor
// would announce another number than the one under the pointer.
TEST_F(AssetTree, WheelSectorsCoverTheirAngles) {
    struct Sector {
        const char* label;
        double from, to; // degrees
    };
    constexpr std::array<Sector, 6> sectors = {{
        {"star", 27, 100},
        {"6", 100, 155},
        {"5", 155, 215},
        {"4", 215, 275},
        {"3", 275, 335},
        {"2", 335, 387},
    }};
    Image wheel;
    if (!loadPng("spinner_wheel", wheel)) return;
    // A ring between the numbers and the rim, where only the sector's own colour is drawn.
    const double radius = 0.435 * wheel.width;
    auto colourAt = [&](double degrees) {
        const double a = degrees * M_PI / 180.0;
        const int x = static_cast<int>(std::lround(wheel.width / 2.0 + radius * std::cos(a)));
        const int y = static_cast<int>(std::lround(wheel.height / 2.0 - radius * std::sin(a)));
        const std::uint8_t* p = wheel.at(x, y);
        return std::array<int, 4>{p[0], p[1], p[2], p[3]};
    };

    std::vector<std::array<int, 4>> colours;
    for (const Sector& s : sectors) {
        SCOPED_TRACE(std::string("sector ") + s.label);
        const auto middle = colourAt((s.from + s.to) / 2);
        EXPECT_EQ(middle[3], 255);
        // Just inside both edges: still this sector's colour.
        EXPECT_EQ(colourAt(s.from + 4), middle);
        EXPECT_EQ(colourAt(s.to - 4), middle);
        for (const auto& other : colours)
            EXPECT_NE(other, middle) << "two sectors share a colour";
        colours.push_back(middle);
    }
    // Just outside an edge the colour changes: the sectors end where they should.
    for (std::size_t i = 0; i < sectors.size(); ++i) {
        SCOPED_TRACE(std::string("sector ") + sectors[i].label);
        EXPECT_NE(colourAt(sectors[i].from - 4), colours[i]);
        EXPECT_NE(colourAt(sectors[i].to + 4), colours[i]);
    }
}

// The scenery layers scroll sideways and repeat, so the right edge must run on into the
// left edge: the last column of pixels next to the first looks like any two neighbours.
TEST_F(AssetTree, SceneryLayersTileSideways) {
    for (const char* name : {"bg_sky", "bg_clouds", "bg_hills", "bg_terrain"}) {
        SCOPED_TRACE(name);
        Image image;
        if (!loadPng(name, image)) continue;
        auto columnDifference = [&](int a, int b) {
            double sum = 0.0;
            for (int y = 0; y < image.height; ++y)
                for (int c = 0; c < 4; ++c)
                    sum += std::abs(int(image.at(a, y)[c]) - int(image.at(b, y)[c]));
            return sum / (image.height * 4.0);
        };
        double typical = 0.0;
        for (int x = 0; x + 1 < image.width; ++x)
            typical += columnDifference(x, x + 1);
        typical /= image.width - 1;
        const double seam = columnDifference(image.width - 1, 0);
        EXPECT_LE(seam, 4.0 * typical + 1.0)
            << "the edges do not meet: seam " << seam << ", typical " << typical;
    }
}

} // namespace
