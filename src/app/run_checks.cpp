/*
 * Both checks return the first problem found as a finished message, or nothing when the options
 * pass.
 */
#include "app/run_checks.h"

#include "platform/log.h"

#include <filesystem>

namespace app {

namespace fs = std::filesystem;

namespace {

// The message when the folder of `file` is not there, else nothing.
std::optional<std::string> missingFolder(const char* option, const std::string& file) {
    const fs::path folder = fs::path(file).parent_path();
    std::error_code ec;
    // A bare name such as "run.png" has an empty parent and passes. With `ec` a failed lookup does
    // not throw but counts as no folder.
    if (folder.empty() || fs::is_directory(folder, ec)) return std::nullopt;
    return std::string(option) + " " + file + ": no folder \"" + folder.string() + "\" (create it first)";
}

} // namespace

std::optional<std::string> checkOutputFolders(const Options& o) {
    if (!o.settings.empty())
        if (auto error = missingFolder("--settings", o.settings)) return error;
    for (const Shot& s : o.shots)
        if (auto error = missingFolder("--shot", s.file)) return error;
    return std::nullopt;
}

std::optional<std::string> checkShotTimes(const std::vector<Shot>& shots, double until) {
    // The 1e-9 of slack forgives rounding: 0.1 + 0.2 still passes against an end of 0.3.
    for (const Shot& s : shots)
        if (s.seconds > until + 1e-9)
            return "--shot " + platform::formatFloat(float(s.seconds)) + ":" + s.file +
                   " comes after the run ends at " + platform::formatFloat(float(until)) + " s (see --until)";
    return std::nullopt;
}

} // namespace app
