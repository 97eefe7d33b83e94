#include "platform/assets.h"

#include <string>

namespace platform {
namespace fs = std::filesystem;

bool Assets::safePath(std::string_view p) {
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos ||
        p.find('\0') != std::string_view::npos)
        return false;
    size_t start = 0;
    while (start <= p.size()) {
        size_t end = p.find('/', start);
        if (end == std::string_view::npos) end = p.size();
        const auto part = p.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

void Assets::setRoot(fs::path root) {
    root_ = std::move(root);
    std::error_code ec;
    realRoot_ = root_.empty() ? fs::path() : fs::weakly_canonical(root_, ec);
    if (ec) realRoot_.clear();
}

namespace {

// Whether a folder or the file on the way from the root to `relative` is a symbolic link.
bool throughLink(const fs::path& root, const fs::path& relative) {
    fs::path at = root;
    for (const fs::path& part : relative) {
        at /= part;
        std::error_code ec;
        const fs::file_status s = fs::symlink_status(at, ec);
        if (ec || fs::is_symlink(s)) return true;
    }
    return false;
}

} // namespace

std::optional<fs::path> Assets::resolve(std::string_view assetPath,
                                        std::initializer_list<std::string_view> extensions,
                                        std::string* damaged) const {
    if (realRoot_.empty() || !safePath(assetPath)) return std::nullopt;
    std::error_code ec;
    std::string what; // the first thing found that cannot be the asset
    auto note = [&](const fs::path& relative, const char* is) {
        if (what.empty()) what = relative.generic_string() + " " + is;
    };
    for (auto ext : extensions) {
        const fs::path relative = std::string(assetPath) + std::string(ext);
        fs::path candidate = realRoot_ / relative;
        const fs::file_status st = fs::status(candidate, ec);
        if (!fs::is_regular_file(st)) {
            if (fs::is_directory(st))
                note(relative, "is a folder");
            else if (fs::exists(st))
                note(relative, "is not a regular file");
            else if (fs::is_symlink(fs::symlink_status(candidate, ec)))
                note(relative, "is a link to nothing");
            continue;
        }
        // Without a link on the way the path is already the file's own (the root's links are
        // followed, and a safe path has no "." or ".."); a link inside the folder must not lead
        // out of it.
        if (!throughLink(realRoot_, relative)) return candidate;
        const fs::path real = fs::canonical(candidate, ec);
        if (ec) continue;
        auto rel = real.lexically_relative(realRoot_);
        if (rel.empty() || *rel.begin() == "..") {
            note(relative, "is a link out of the assets folder");
            continue;
        }
        return real;
    }
    if (!what.empty()) {
        if (damaged) *damaged = what;
        return std::nullopt;
    }
    if (onMiss_) onMiss_(assetPath);
    return std::nullopt;
}

} // namespace platform
