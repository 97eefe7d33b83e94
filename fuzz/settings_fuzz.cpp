// The settings file: any text reads as values or as corrupt, never a crash; and a write keeps
// every value that was read, so that a tap on the flag loses nothing.
#include "platform/log.h"
#include "platform/settings.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const fs::path dir = [] {
        fs::path d = fs::temp_directory_path() / ("trainspin-fuzz-settings-" + std::to_string(::getpid()));
        fs::create_directories(d);
        return d;
    }();
    const fs::path file = dir / "settings.ini";
    std::error_code ec;
    fs::remove(fs::path(file.string() + ".corrupt"), ec);
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    const auto parsed = platform::Settings::parse(std::string(reinterpret_cast<const char*>(data), size));

    platform::Log log;
    log.setEcho(nullptr);
    platform::Settings s(file, &log);
    if (!s.setInt("fuzz.key", 7)) std::abort();
    platform::Settings again(file, &log);
    if (again.getInt("fuzz.key", 0) != 7) std::abort();
    if (parsed && size <= std::size_t(platform::Settings::kMaxFileBytes))
        for (const auto& [key, value] : *parsed)
            if (key != "fuzz.key" && again.getInt(key, value + 1) != value) std::abort();
    return 0;
}
