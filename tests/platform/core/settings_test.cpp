/*
 * Checks a store of integer settings kept as key=value lines in a file. Most tests put a file,
 * link or folder in place, open Settings on it and then look at the values, the files on disk and
 * the captured log. A write goes to a new file that is renamed over the old one, and content that
 * cannot be read is set aside first. Where a value cannot be stored, it stays in memory and one
 * line is logged. The fixture gives each test a folder of its own.
 */
#include "platform/log.h"
#include "platform/settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace platform;
namespace fs = std::filesystem;

namespace {

struct SettingsTest : testing::Test {
    fs::path dir;
    fs::path file;
    Log log;
    void SetUp() override {
        // The process number and test name keep tests that run at the same time in separate
        // folders. The removal that follows clears what an aborted run may have left under the
        // same name.
        dir = fs::temp_directory_path() / ("trainspin-settings-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "settings.ini";
        log.setEcho(nullptr);
        log.capture(true);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is a temporary and closes at the end of the statement, so the text is in the file
    // before a Settings object opens it.
    void writeRaw(const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
    std::string readRaw() {
        std::ifstream in(file, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
};

TEST_F(SettingsTest, AbsentKeyReadsTheDefaultAndValuesPersist) {
    {
        // The inner block ends this object before the second one reads, so the value has to come
        // from the file.
        Settings s(file, &log);
        EXPECT_EQ(s.getInt("vormelsi", -1), -1);
        // Asking for a key with a default does not create it.
        EXPECT_FALSE(s.hasKey("vormelsi"));
        EXPECT_TRUE(s.setInt("vormelsi", 3));
    }
    Settings again(file, &log);
    EXPECT_EQ(again.getInt("vormelsi", -1), 3);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsTest, CreatesItsFolder) {
    Settings s(dir / "deep" / "er" / "settings.ini", &log);
    EXPECT_TRUE(s.setInt("k", 1));
    EXPECT_TRUE(fs::exists(dir / "deep" / "er" / "settings.ini"));
}

// The write is cut short in a forked child, since the process has to die for real. The parent then
// opens the same file.
TEST_F(SettingsTest, AKillBetweenWriteAndRenameLeavesTheOldValue) {
    {
        Settings s(file, &log);
        s.setInt("vormelsi", 1);
    }
    const pid_t pid = ::fork();
    // The child leaves through _exit on both ways. That skips the fixture's TearDown, which would
    // otherwise delete the folder while the parent still needs it.
    if (pid == 0) {
        Settings s(file, nullptr);
        s.setBeforeRename([] { ::_exit(0); }); // the process dies with the new file written but not renamed
        s.setInt("vormelsi", 5);
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // Status 0 proves that the hook before the rename ran; if setInt had returned, the child would
    // have ended with 1.
    ASSERT_EQ(WEXITSTATUS(status), 0);
    Settings after(file, &log);
    // Until the rename the old file is untouched, so the earlier value 1 is read and not 5.
    EXPECT_EQ(after.getInt("vormelsi", -1), 1);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsTest, CorruptOrUnreadableFilesReadAsEveryKeyAbsentWithOneLogLine) {
    // The first entry gives its length of 11 because it ends in zero bytes, and a string built
    // from the bare literal would stop at the first of them.
    const std::string cases[] = {
        std::string("\x89PNG\r\n\x1a\n\0\0\0", 11), // binary
        "vormelsi 3\n",                             // no '='
        "=3\n",                                     // no key
        "bad key=3\n",                              // key with a space
    };
    for (const auto& text : cases) {
        writeRaw(text);
        log.clear();
        Settings s(file, &log);
        // The default shows that the whole file counts as unread: "vormelsi 3" is not taken for a
        // value.
        EXPECT_EQ(s.getInt("vormelsi", -1), -1) << text;
        ASSERT_EQ(log.lines().size(), 1u) << text;
        EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos);
    }
}

TEST_F(SettingsTest, CorruptFileIsKeptAsideOnTheFirstWrite) {
    writeRaw("garbage without equals\n");
    Settings s(file, &log);
    s.setInt("vormelsi", 2);
    // Opening alone only reports the damage. The old content is moved aside when a write is about
    // to replace it.
    EXPECT_TRUE(fs::exists(dir / "settings.ini.corrupt"));
    Settings after(file, &log);
    EXPECT_EQ(after.getInt("vormelsi", -1), 2);
}

TEST_F(SettingsTest, AFileOverSixtyFourKilobytesIsSetAsideNotRewritten) {
    std::string big;
    // Stops with the first line that passes the limit, so the file is just over it and its lines
    // are well formed. Size is thus the only reason for refusing it.
    for (int i = 0; big.size() <= Settings::kMaxFileBytes; ++i)
        big += "key" + std::to_string(i) + "=1\n";
    writeRaw(big);
    Settings s(file, &log);
    EXPECT_EQ(s.getInt("key1", -1), -1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("larger than 64 KB"), std::string::npos) << log.lines()[0];
    EXPECT_TRUE(s.setInt("vormelsi", 2));
    // The same size shows that the big file was set aside whole, not cut at the limit.
    EXPECT_EQ(fs::file_size(dir / "settings.ini.corrupt"), big.size());
    // The new file holds just the one new key; nothing of the big file was carried over.
    EXPECT_LT(fs::file_size(file), 100u);
}

TEST_F(SettingsTest, ASymbolicLinkIsWrittenThroughToItsTarget) {
    struct Case {
        const char* what;
        // A target beginning with "@" stands for an absolute path below the test folder. Other
        // targets are relative, and the system resolves them from the folder of the link.
        std::vector<std::pair<std::string, std::string>> links; // link -> where it points
        std::string target;                                     // the file that gets the values
    };
    const Case cases[] = {
        {"relative", {{"settings.ini", "real/s.ini"}}, "real/s.ini"},
        {"absolute", {{"settings.ini", "@real/s.ini"}}, "real/s.ini"},
        {"a chain", {{"settings.ini", "l2"}, {"l2", "real/s.ini"}}, "real/s.ini"},
        {"dangling", {{"settings.ini", "real/new.ini"}}, "real/new.ini"},
    };
    for (const Case& c : cases) {
        // Starts each row with an empty folder, because creating a link fails where the previous
        // row left one of the same name.
        fs::remove_all(dir);
        fs::create_directories(dir / "real");
        // In the dangling row this is skipped, so the write itself has to create the target.
        if (std::string(c.target) == "real/s.ini") std::ofstream(dir / c.target) << "other=7\n";
        for (const auto& [link, to] : c.links)
            fs::create_symlink(to[0] == '@' ? dir / to.substr(1) : fs::path(to), dir / link);
        {
            Settings s(file, &log);
            EXPECT_TRUE(s.setInt("vormelsi", 3)) << c.what;
        }
        // Renaming onto the link's own path would replace the link with a plain file, so the path
        // has to be resolved before writing.
        EXPECT_TRUE(fs::is_symlink(file)) << c.what;
        std::ifstream in(dir / c.target);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find("vormelsi=3"), std::string::npos) << c.what;
        EXPECT_EQ(Settings(file, &log).getInt("vormelsi", -1), 3) << c.what;
        // The key that was already in the target must survive the write. In the dangling row there
        // was none, so the default comes back.
        EXPECT_EQ(Settings(file, &log).getInt("other", -1), c.target == "real/s.ini" ? 7 : -1) << c.what;
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsTest, WhatIsNotARegularFileIsLeftAlone) {
    struct Case {
        const char* what;
        std::function<fs::path()> make;
        // The kind of file that must still be there afterwards, which shows that it was not
        // replaced by a rename.
        fs::file_type type;
    };
    const Case cases[] = {
        {"a FIFO (opening must not wait for a writer)",
         [&] {
             ::mkfifo((dir / "fifo").c_str(), 0600);
             return dir / "fifo";
         },
         fs::file_type::fifo},
        {"a character device", [] { return fs::path("/dev/null"); }, fs::file_type::character},
        {"a folder",
         [&] {
             fs::create_directories(dir / "folder");
             return dir / "folder";
         },
         fs::file_type::directory},
        {"a link to a FIFO",
         [&] {
             ::mkfifo((dir / "fifo2").c_str(), 0600);
             fs::create_symlink(dir / "fifo2", dir / "link");
             return dir / "link";
         },
         fs::file_type::fifo},
    };
    for (const Case& c : cases) {
        // The special file is made here, when the row is run, and not while the table is built.
        const fs::path at = c.make();
        log.clear();
        Settings s(at, &log);
        EXPECT_FALSE(s.setInt("vormelsi", 4)) << c.what;
        EXPECT_EQ(s.getInt("vormelsi", -1), 4) << c.what; // kept in memory
        // The log was cleared before the object was made, so one line covers both the opening and
        // the refused write.
        ASSERT_EQ(log.lines().size(), 1u) << c.what;
        EXPECT_NE(log.lines()[0].find("is not a regular file"), std::string::npos) << log.lines()[0];
        // This follows links, which is why the row with a link to a FIFO expects the type of the
        // FIFO.
        EXPECT_EQ(fs::status(at).type(), c.type) << c.what;
    }
}

TEST_F(SettingsTest, TemporaryFilesOfAnInterruptedWriteAreRemovedAtTheStart) {
    // Only the first name fits a leftover of this file: the full file name plus a suffix of six
    // characters. "corrupt" has seven, "abc" has three, and the last name belongs to a different
    // file.
    for (const char* name :
         {"settings.ini.Ab12Cd", "settings.ini.corrupt", "settings.ini.abc", "other.ini.Ab12Cd"})
        std::ofstream(dir / name) << "x=1\n";
    // Opening is enough to clean up; no value is written.
    Settings s(file, &log);
    EXPECT_FALSE(fs::exists(dir / "settings.ini.Ab12Cd"));
    for (const char* kept : {"settings.ini.corrupt", "settings.ini.abc", "other.ini.Ab12Cd"})
        EXPECT_TRUE(fs::exists(dir / kept)) << kept;
}

TEST_F(SettingsTest, ValuesThatAreNotThirtyTwoBitIntegersAreAbsent) {
    struct Case {
        const char* text;
        int expected;
    };
    // Both ends of the 32-bit range are accepted and one step beyond is not, so an overflowing
    // value is neither clamped nor wrapped. Blanks around the number and a leading plus are
    // allowed.
    const Case cases[] = {{"2147483647", 2147483647},
                          {"-2147483648", -2147483648},
                          {"2147483648", -1},
                          {"-2147483649", -1},
                          {"3.5", -1},
                          {"abc", -1},
                          {"", -1},
                          {" 4 ", 4},
                          {"+6", 6},
                          {"0x10", -1},
                          {"99999999999999999999", -1}};
    for (const auto& c : cases) {
        writeRaw(std::string("vormelsi=") + c.text + "\nother=7\n");
        log.clear();
        Settings s(file, &log);
        EXPECT_EQ(s.getInt("vormelsi", -1), c.expected) << c.text;
        // A value that cannot be used affects its own key alone. The file does not count as
        // corrupt, so the next key is read and nothing is logged.
        EXPECT_EQ(s.getInt("other", -1), 7) << c.text;
        EXPECT_TRUE(log.lines().empty()) << c.text;
    }
}

// The line has a proper key but no integer value. It is carried over as text when the file is
// rewritten, so writing one key does not destroy another.
TEST_F(SettingsTest, RewritingKeepsUnreadableLinesOfOtherKeys) {
    writeRaw("future=some text\nvormelsi=1\n");
    Settings s(file, &log);
    s.setInt("vormelsi", 4);
    EXPECT_NE(readRaw().find("future=some text"), std::string::npos);
}

TEST_F(SettingsTest, UnwritableFolderKeepsTheValueInMemoryAndLogsOnce) {
    if (::geteuid() == 0) {
        // root writes anywhere; use a path under a regular file instead
        writeRaw("x=1\n");
        // The parent in this path is a regular file, so creating the folder fails even for root.
        Settings s(file / "sub" / "settings.ini", &log);
        EXPECT_FALSE(s.setInt("vormelsi", 2));
        EXPECT_EQ(s.getInt("vormelsi", -1), 2);
        EXPECT_EQ(log.lines().size(), 1u);
        return;
    }
    // Without write permission on the folder no new file can be created in it, so the write fails
    // before any rename.
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    Settings s(file, &log);
    EXPECT_FALSE(s.setInt("vormelsi", 2));
    EXPECT_EQ(s.getInt("vormelsi", -1), 2);
    EXPECT_EQ(log.lines().size(), 1u);
    // Given back so that TearDown works on an ordinary folder again.
    fs::permissions(dir, fs::perms::owner_all);
}

TEST_F(SettingsTest, ListenerSeesEveryWrite) {
    Settings s(file, &log);
    std::vector<std::pair<std::string, int>> seen;
    s.setListener([&](const std::string& k, int v) { seen.emplace_back(k, v); });
    s.setInt("vormelsi", 0);
    s.setInt("vormelsi", 0);
    // Writing the value that is already stored still calls the listener, so it cannot be used to
    // detect changes.
    EXPECT_EQ(seen.size(), 2u);
}

TEST(SettingsPath, FollowsXdgConfigHomeThenHome) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    // Copied, since setting the variable below may invalidate the pointer from getenv.
    const std::string keep = oldXdg ? oldXdg : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(Settings::defaultPath(), fs::path("/tmp/xdg-test/trainspin/settings.ini"));
    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    // A relative path in this variable is ignored, and the default below .config is used in its
    // place.
    EXPECT_EQ(Settings::defaultPath().filename(), "settings.ini");
    EXPECT_NE(Settings::defaultPath().string().find(".config/trainspin"), std::string::npos);
    // Decided by the old pointer and not by the copy, so that an unset variable is removed again
    // and not left empty.
    if (oldXdg)
        ::setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace
