// Files read whole: every byte of a file of any length, a pipe that has no size, and a clean
// refusal (nothing read, the reason given) for a file that is absent or cannot be read.
#include "platform/file_bytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct FileBytes : ::testing::Test {
    fs::path dir = fs::temp_directory_path() / ("trainspin-file-bytes-" + std::to_string(::getpid()));
    void SetUp() override {
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    fs::path write(const std::string& name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    }
};

// Bytes of every value, NUL included, in a pattern that a dropped or repeated block would break.
std::string pattern(size_t n) {
    std::string s(n, '\0');
    for (size_t i = 0; i < n; ++i)
        s[i] = char((i * 7 + i / 251) & 0xFF);
    return s;
}

TEST_F(FileBytes, ReadsEveryByteOfFilesOfAnySize) {
    for (size_t n : {size_t(0), size_t(1), size_t(4095), size_t(4096), size_t(4097), size_t(100000)}) {
        const std::string want = pattern(n);
        const fs::path file = write(std::to_string(n) + ".bin", want);
        std::vector<std::uint8_t> bytes{1, 2, 3};
        FileFault fault = FileFault::cannotRead;
        ASSERT_TRUE(readFileBytes(file, bytes, &fault)) << n;
        EXPECT_EQ(fault, FileFault::none);
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()), want) << n;
        std::string text = "old";
        ASSERT_TRUE(readFileText(file, text)) << n;
        EXPECT_EQ(text, want) << n;
    }
}

TEST_F(FileBytes, APipeIsReadToItsEnd) {
    const fs::path fifo = dir / "pipe";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::string want = pattern(70000); // more than a pipe holds at once
    std::thread writer([&] { std::ofstream(fifo, std::ios::binary) << want; });
    std::string text;
    const bool read = readFileText(fifo, text);
    writer.join();
    ASSERT_TRUE(read);
    EXPECT_EQ(text, want);
}

TEST_F(FileBytes, AbsentOrUnreadableGivesNothingAndSaysWhy) {
    struct Case {
        const char* what;
        fs::path path;
        FileFault fault;
    };
    for (const Case& c : {Case{"absent", dir / "absent", FileFault::cannotOpen},
                          Case{"in an absent folder", dir / "none" / "file", FileFault::cannotOpen},
                          Case{"a folder", dir, FileFault::cannotRead}}) {
        std::vector<std::uint8_t> bytes{1, 2, 3};
        FileFault fault = FileFault::none;
        EXPECT_FALSE(readFileBytes(c.path, bytes, &fault)) << c.what;
        EXPECT_EQ(fault, c.fault) << c.what;
        EXPECT_TRUE(bytes.empty()) << c.what;
        std::string text = "old";
        EXPECT_FALSE(readFileText(c.path, text)) << c.what;
        EXPECT_TRUE(text.empty()) << c.what;
    }
}

} // namespace
