// A throw-away assets folder for tests that need sound files: each clip is a constant level,
// so the first rendered sample tells which clip sounds and how loud.
//
//   TempAssets assets("voice");
//   assets.writeLevelClip("audio/ENG/eng_welcome", 0.25f);
//   world.assets().setRoot(assets.root());
#pragma once

#include "platform/audio/wav_writer.h"

#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

class TempAssets {
  public:
    explicit TempAssets(const std::string& tag)
        : root_(std::filesystem::temp_directory_path() /
                ("trainspin_" + tag + "_" + std::to_string(::getpid()))) {
        std::filesystem::remove_all(root_);
        std::filesystem::create_directories(root_);
    }
    ~TempAssets() {
        std::error_code ec;
        std::filesystem::remove_all(root_, ec);
    }
    TempAssets(const TempAssets&) = delete;
    TempAssets& operator=(const TempAssets&) = delete;

    const std::filesystem::path& root() const { return root_; }

    // "<assetPath>.wav": `frames` stereo frames at 48 kHz, every sample `level`.
    bool writeLevelClip(const std::string& assetPath, float level, std::size_t frames = 960) {
        const std::filesystem::path file = root_ / (assetPath + ".wav");
        std::filesystem::create_directories(file.parent_path());
        platform::WavWriter wav;
        if (!wav.open(file.string())) return false;
        const std::vector<float> samples(frames * 2, level);
        return wav.write(samples.data(), frames) && wav.close();
    }

  private:
    std::filesystem::path root_;
};
