// Packaged assets, loaded by path without extension ("audio/ENG/eng_welcome",
// "Textures/text_fra_drumvalk"). A path that is absolute or climbs out with ".." never
// reaches outside the assets folder; an absent asset yields nothing (and tells the miss
// handler, if one is set: a backend that fetches files on demand listens there).
#pragma once

#include <filesystem>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string_view>

namespace platform {

class Assets {
  public:
    Assets() = default;
    explicit Assets(std::filesystem::path root) { setRoot(std::move(root)); }

    const std::filesystem::path& root() const { return root_; }
    void setRoot(std::filesystem::path root);

    // The file of an asset path with the first extension that exists (".wav", ".png", ...).
    // When something is there that cannot be the asset (a folder, a FIFO, a link that leads
    // out of the assets folder or nowhere), nothing is found and `damaged`, if given, says
    // what stands there ("audio/ENG/eng_welcome.wav is a folder").
    std::optional<std::filesystem::path> resolve(std::string_view assetPath,
                                                 std::initializer_list<std::string_view> extensions,
                                                 std::string* damaged = nullptr) const;
    // Called with the asset path each time resolve() finds no file for a safe path.
    void setMissHandler(std::function<void(std::string_view assetPath)> handler) {
        onMiss_ = std::move(handler);
    }

    // True for a relative path without "." or ".." components, NUL or backslashes.
    static bool safePath(std::string_view assetPath);

  private:
    std::filesystem::path root_;
    std::filesystem::path realRoot_; // root_ with its links followed, once; empty if that failed
    std::function<void(std::string_view)> onMiss_;
};

} // namespace platform
