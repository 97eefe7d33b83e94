// Files read whole: pictures, sounds, fonts, scene files and input scripts. The file's size is
// read in one call, then whatever follows it (a file that grew, or a pipe, which has no size).
//
//   std::vector<std::uint8_t> bytes;
//   FileFault fault;
//   if (!readFileBytes(path, bytes, &fault)) log(fault == FileFault::cannotOpen ? ... : ...);
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace platform {

enum class FileFault {
    none,
    cannotOpen, // absent, or not ours to read
    cannotRead, // opened, but reading failed (a folder, an I/O error)
};

// The whole file in `out`; false (with `out` empty and the reason in `fault`) when it cannot be read.
bool readFileBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& out,
                   FileFault* fault = nullptr);
bool readFileText(const std::filesystem::path& path, std::string& out, FileFault* fault = nullptr);

} // namespace platform
