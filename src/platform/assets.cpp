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

std::optional<fs::path> Assets::resolve(std::string_view assetPath,
                                        std::initializer_list<std::string_view> extensions) const {
    if (root_.empty() || !safePath(assetPath)) return std::nullopt;
    std::error_code ec;
    const fs::path root = fs::weakly_canonical(root_, ec);
    if (ec) return std::nullopt;
    for (auto ext : extensions) {
        fs::path candidate = root / (std::string(assetPath) + std::string(ext));
        if (!fs::is_regular_file(candidate, ec)) continue;
        // A symbolic link inside the folder must not lead out of it either.
        const fs::path real = fs::canonical(candidate, ec);
        if (ec) continue;
        auto rel = real.lexically_relative(root);
        if (rel.empty() || *rel.begin() == "..") continue;
        return real;
    }
    if (onMiss_) onMiss_(assetPath);
    return std::nullopt;
}

} // namespace platform
