/*
 * Reads a whole file into bytes or text through one shared template, which sizes the buffer from
 * the file system and then checks for more.
 */
#include "platform/file_bytes.h"

#include <cstdio>
#include <memory>
#include <system_error>

namespace platform {

namespace {

struct CloseFile {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

bool failed(FileFault why, FileFault* fault) {
    if (fault) *fault = why;
    return false;
}

template <class Buffer> bool readInto(const std::filesystem::path& path, Buffer& out, FileFault* fault) {
    out.clear();
    if (fault) *fault = FileFault::none;
    std::unique_ptr<std::FILE, CloseFile> file(std::fopen(path.c_str(), "rb"));
    if (!file) return failed(FileFault::cannotOpen, fault);
    // Reads go straight into `out`: a buffer in between would only copy them once more.
    std::setvbuf(file.get(), nullptr, _IONBF, 0);

    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(path, ec); // none for a pipe or a folder
    out.resize(ec ? 0 : std::size_t(size));
    const std::size_t got = out.empty() ? 0 : std::fread(out.data(), 1, out.size(), file.get());
    // A file that shrank after its size was taken gives fewer bytes than asked for; the buffer is
    // cut to those, and the loop below is skipped because the read already met the end or an
    // error.
    out.resize(got);
    if (ec || got == size) { // then on to the end
        char chunk[4096];
        std::size_t n = 0;
        while ((n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0)
            out.insert(out.end(), chunk, chunk + n);
    }
    // A short count from fread can mean the end or a failure, and ferror tells them apart; after a
    // failure the partial data is dropped.
    if (std::ferror(file.get())) {
        out.clear();
        return failed(FileFault::cannotRead, fault);
    }
    return true;
}

} // namespace

bool readFileBytes(const std::filesystem::path& path, std::vector<std::uint8_t>& out, FileFault* fault) {
    return readInto(path, out, fault);
}

bool readFileText(const std::filesystem::path& path, std::string& out, FileFault* fault) {
    return readInto(path, out, fault);
}

} // namespace platform
