/*
 * Checks the integer settings kept in an ini file, mostly by writing through one `Settings` object
 * and reading back through a new one, so that the value has to come from the disk. Other tests put
 * raw text, links, pipes or folders in the file's place first and then look at the values, the
 * files left behind and the number of log lines. The fixture gives each test its own folder and a
 * captured log. Two tests fork, to end a process in the middle of a write and to have two
 * processes write at the same time.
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

// `file` is only a path after `SetUp`. No settings file exists until a test writes one, so a test
// that starts with `Settings` starts from an absent file.
struct SettingsTest : testing::Test {
    fs::path dir;
    fs::path file;
    Log log;
    void SetUp() override {
        // The process id and the test's name keep test processes that run side by side out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("trainspin-settings-" + std::to_string(::getpid()) + "-" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        // A process id can come round again, so whatever an earlier run left under the same name
        // is cleared first.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "settings.ini";
        log.setEcho(nullptr);
        // Captured lines are what `log.lines()` returns, and many tests count them to show that a
        // problem is reported once or not at all.
        log.capture(true);
    }
    void TearDown() override { fs::remove_all(dir); }
    // The stream is a temporary, closed at the end of the statement, so the bytes are in the file
    // before a test goes on to read it.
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
        // The inner scope ends this object before the next one opens the file, so the 3 read below
        // can't come from its memory.
        Settings s(file, &log);
        EXPECT_EQ(s.getInt("vormelsi", -1), -1);
        EXPECT_FALSE(s.hasKey("vormelsi"));
        EXPECT_TRUE(s.setInt("vormelsi", 3));
    }
    Settings again(file, &log);
    EXPECT_EQ(again.getInt("vormelsi", -1), 3);
    // An absent file is a normal start and must not be logged.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsTest, CreatesItsFolder) {
    Settings s(dir / "deep" / "er" / "settings.ini", &log);
    EXPECT_TRUE(s.setInt("k", 1));
    EXPECT_TRUE(fs::exists(dir / "deep" / "er" / "settings.ini"));
}

TEST_F(SettingsTest, AKillBetweenWriteAndRenameLeavesTheOldValue) {
    {
        Settings s(file, &log);
        s.setInt("vormelsi", 1);
    }
    // The write is cut off in a child process, since the hook ends the whole process and would
    // otherwise take the test runner with it.
    const pid_t pid = ::fork();
    if (pid == 0) {
        Settings s(file, nullptr);
        // `_exit` skips destructors and exit handlers, so nothing gets a chance to finish or tidy
        // up the write, and the child never reaches the fixture's `TearDown`.
        s.setBeforeRename([] { ::_exit(0); }); // the process dies with the new file written but not renamed
        s.setInt("vormelsi", 5);
        ::_exit(1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    // Status 0 comes only from the hook. A write that finished without calling it would fall
    // through to `_exit(1)`, and the check on the old value would then prove nothing.
    ASSERT_EQ(WEXITSTATUS(status), 0);
    Settings after(file, &log);
    EXPECT_EQ(after.getInt("vormelsi", -1), 1);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsTest, CorruptOrUnreadableFilesReadAsEveryKeyAbsentWithOneLogLine) {
    // The binary case passes its length, 11, because a plain C string would end at the first NUL
    // and drop the last three bytes.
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
        EXPECT_EQ(s.getInt("vormelsi", -1), -1) << text;
        // The log is cleared before each case, so exactly one line must come from opening and
        // reading this one file.
        ASSERT_EQ(log.lines().size(), 1u) << text;
        EXPECT_NE(log.lines()[0].find(file.string()), std::string::npos);
    }
}

TEST_F(SettingsTest, CorruptFileIsKeptAsideOnTheFirstWrite) {
    writeRaw("garbage without equals\n");
    Settings s(file, &log);
    s.setInt("vormelsi", 2);
    // Opening alone is not what this checks: the copy is looked for after `setInt`, and the new
    // file must then read without the garbage.
    EXPECT_TRUE(fs::exists(dir / "settings.ini.corrupt"));
    Settings after(file, &log);
    EXPECT_EQ(after.getInt("vormelsi", -1), 2);
}

TEST_F(SettingsTest, AFileOverSixtyFourKilobytesIsSetAsideNotRewritten) {
    std::string big;
    // Each line is a valid setting and the loop stops at the first size above the limit, so the
    // size alone is the reason for refusing the file.
    for (int i = 0; big.size() <= Settings::kMaxFileBytes; ++i)
        big += "key" + std::to_string(i) + "=1\n";
    writeRaw(big);
    Settings s(file, &log);
    // `key1` is in the file with the value 1, so -1 shows that an oversized file is not read even
    // in part.
    EXPECT_EQ(s.getInt("key1", -1), -1);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find("larger than 64 KB"), std::string::npos) << log.lines()[0];
    EXPECT_TRUE(s.setInt("vormelsi", 2));
    // The file set aside has its full size, and the new one is under 100 bytes, so it holds the
    // one key just set and none of the old ones.
    EXPECT_EQ(fs::file_size(dir / "settings.ini.corrupt"), big.size());
    EXPECT_LT(fs::file_size(file), 100u);
}

TEST_F(SettingsTest, ASymbolicLinkIsWrittenThroughToItsTarget) {
    struct Case {
        const char* what;
        // A leading '@' means the rest is joined to `dir` to make an absolute link. Without it the
        // link text is used as it is and resolves from the folder that holds the link.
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
        fs::remove_all(dir);
        fs::create_directories(dir / "real");
        // Only an existing target gets `other=7`. The dangling case has no file yet, so there the
        // write must create it, and `other` reads as -1 afterwards.
        if (std::string(c.target) == "real/s.ini") std::ofstream(dir / c.target) << "other=7\n";
        for (const auto& [link, to] : c.links)
            fs::create_symlink(to[0] == '@' ? dir / to.substr(1) : fs::path(to), dir / link);
        {
            Settings s(file, &log);
            EXPECT_TRUE(s.setInt("vormelsi", 3)) << c.what;
        }
        // Renaming a new file over the link itself would replace it with a regular file, leaving
        // the target unchanged.
        EXPECT_TRUE(fs::is_symlink(file)) << c.what;
        std::ifstream in(dir / c.target);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_NE(text.str().find("vormelsi=3"), std::string::npos) << c.what;
        EXPECT_EQ(Settings(file, &log).getInt("vormelsi", -1), 3) << c.what;
        EXPECT_EQ(Settings(file, &log).getInt("other", -1), c.target == "real/s.ini" ? 7 : -1) << c.what;
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsTest, WhatIsNotARegularFileIsLeftAlone) {
    struct Case {
        const char* what;
        // Each path is made when its case runs, not when the table is built, and the function
        // returns the path that `Settings` is to open.
        std::function<fs::path()> make;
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
        const fs::path at = c.make();
        log.clear();
        Settings s(at, &log);
        // The write reports failure, yet the value can still be read from this object for the rest
        // of its life.
        EXPECT_FALSE(s.setInt("vormelsi", 4)) << c.what;
        EXPECT_EQ(s.getInt("vormelsi", -1), 4) << c.what; // kept in memory
        // One line covers both opening and the failed write; the same fault must not be logged
        // twice.
        ASSERT_EQ(log.lines().size(), 1u) << c.what;
        EXPECT_NE(log.lines()[0].find("is not a regular file"), std::string::npos) << log.lines()[0];
        // `fs::status` follows links, so the last case also reports a FIFO. If the write had put a
        // new file in its place, the type would be regular.
        EXPECT_EQ(fs::status(at).type(), c.type) << c.what;
    }
}

TEST_F(SettingsTest, TemporaryFilesOfAnInterruptedWriteAreRemovedAtTheStart) {
    // Only the first name has the settings file's name plus a six-character ending. "corrupt" has
    // seven characters, "abc" three, and the last name belongs to another file, so those three
    // must stay.
    for (const char* name :
         {"settings.ini.Ab12Cd", "settings.ini.corrupt", "settings.ini.abc", "other.ini.Ab12Cd"})
        std::ofstream(dir / name) << "x=1\n";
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
    // The first two are the ends of the `int` range and must be read exactly; one step beyond
    // either gives the default -1. Spaces around the number and a plus sign are accepted, while
    // fractions, hex and an empty value are not.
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
        EXPECT_EQ(s.getInt("other", -1), 7) << c.text;
        // A line with a key and '=' is well formed even if its value is no integer, so it counts
        // as absent without a log line, unlike a line with no '='.
        EXPECT_TRUE(log.lines().empty()) << c.text;
    }
}

TEST_F(SettingsTest, RewritingKeepsUnreadableLinesOfOtherKeys) {
    writeRaw("future=some text\nvormelsi=1\n");
    Settings s(file, &log);
    s.setInt("vormelsi", 4);
    // The text value can't be read by `getInt`, but writing another key must carry its line over
    // instead of dropping it.
    EXPECT_NE(readRaw().find("future=some text"), std::string::npos);
}

TEST_F(SettingsTest, UnwritableFolderKeepsTheValueInMemoryAndLogsOnce) {
    // Permission bits don't stop root, so taking away the write bit would prove nothing there. A
    // folder can't be created under a regular file by anyone, which makes the write fail for root
    // too.
    if (::geteuid() == 0) {
        // root writes anywhere; use a path under a regular file instead
        writeRaw("x=1\n");
        Settings s(file / "sub" / "settings.ini", &log);
        EXPECT_FALSE(s.setInt("vormelsi", 2));
        EXPECT_EQ(s.getInt("vormelsi", -1), 2);
        EXPECT_EQ(log.lines().size(), 1u);
        return;
    }
    fs::permissions(dir, fs::perms::owner_read | fs::perms::owner_exec);
    Settings s(file, &log);
    EXPECT_FALSE(s.setInt("vormelsi", 2));
    EXPECT_EQ(s.getInt("vormelsi", -1), 2);
    EXPECT_EQ(log.lines().size(), 1u);
    // The write permission has to come back before `TearDown`, which could not delete the folder's
    // contents without it. The checks above use EXPECT, so a failure does not skip this line.
    fs::permissions(dir, fs::perms::owner_all);
}

TEST_F(SettingsTest, ListenerSeesEveryWrite) {
    Settings s(file, &log);
    std::vector<std::pair<std::string, int>> seen;
    s.setListener([&](const std::string& k, int v) { seen.emplace_back(k, v); });
    s.setInt("vormelsi", 0);
    s.setInt("vormelsi", 0);
    // The second write sets the same 0 again and still reaches the listener, so it is called per
    // write and not per change.
    EXPECT_EQ(seen.size(), 2u);
}

TEST(SettingsPath, FollowsXdgConfigHomeThenHome) {
    const char* oldXdg = std::getenv("XDG_CONFIG_HOME");
    // The value is copied because `setenv` may invalidate the pointer that `getenv` returned.
    const std::string keep = oldXdg ? oldXdg : "";
    ::setenv("XDG_CONFIG_HOME", "/tmp/xdg-test", 1);
    EXPECT_EQ(Settings::defaultPath(), fs::path("/tmp/xdg-test/trainspin/settings.ini"));
    ::setenv("XDG_CONFIG_HOME", "relative/ignored", 1);
    EXPECT_EQ(Settings::defaultPath().filename(), "settings.ini");
    // A relative `XDG_CONFIG_HOME` is passed over, so the path falls back to the `.config` folder.
    EXPECT_NE(Settings::defaultPath().string().find(".config/trainspin"), std::string::npos);
    // The pointer tells a variable that was set but empty from one that was unset, which `keep`
    // alone could not, so later tests find the environment as it was.
    if (oldXdg)
        ::setenv("XDG_CONFIG_HOME", keep.c_str(), 1);
    else
        ::unsetenv("XDG_CONFIG_HOME");
}

} // namespace

TEST_F(SettingsTest, KeysUpTo128CharactersAreStoredAndLongerOnesRefused) {
    struct Case {
        size_t length;
        bool stored;
    };
    // 128 is the last length accepted and 129 the first refused. The limit holds both for `setInt`
    // and for a key already in the file.
    for (const Case& c : {Case{1, true}, Case{128, true}, Case{129, false}}) {
        const std::string key(c.length, 'k');
        // Without this, the next case would start from the hand-written file of the case before.
        fs::remove(file);
        {
            Settings s(file, &log);
            EXPECT_EQ(s.setInt(key, 5), c.stored) << c.length;
        }
        Settings again(file, &log);
        EXPECT_EQ(again.getInt(key, -1), c.stored ? 5 : -1) << c.length;
        // And read from a file written by hand.
        writeRaw(key + "=6\nvormelsi=2\n");
        Settings read(file, &log);
        EXPECT_EQ(read.getInt(key, -1), c.stored ? 6 : -1) << c.length;
        // An overlong key spoils only its own line; the setting on the next line is still read.
        EXPECT_EQ(read.getInt("vormelsi", -1), 2) << c.length;
    }
}

TEST_F(SettingsTest, AFileWithBadLinesKeepsItsGoodOnesAndIsKeptAsideOnTheFirstWrite) {
    const std::string text =
        "vormelsi=3\nthis line is no setting\nsound.muted=1\nbad key=2\nwindow.width=800\n";
    writeRaw(text);
    Settings s(file, &log);
    EXPECT_EQ(s.getInt("vormelsi", -1), 3);
    EXPECT_EQ(s.getInt("sound.muted", -1), 1);
    EXPECT_EQ(s.getInt("window.width", -1), 800);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].find(file.string() + ":2:"), std::string::npos) << log.lines()[0];

    EXPECT_TRUE(s.setInt("vormelsi", 4));
    std::ifstream kept(dir / "settings.ini.corrupt", std::ios::binary);
    std::stringstream keptText;
    keptText << kept.rdbuf();
    EXPECT_EQ(keptText.str(), text) << "the damaged file as it was";
    log.clear();
    Settings after(file, &log);
    // The rewritten file holds only the good lines, so opening it again finds nothing to report.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(after.getInt("vormelsi", -1), 4);
    EXPECT_EQ(after.getInt("sound.muted", -1), 1);
    EXPECT_EQ(after.getInt("window.width", -1), 800);
}

TEST_F(SettingsTest, AWriteChangesOnlyTheKeysThisRunSetAndKeepsAnotherInstancesChange) {
    writeRaw("vormelsi=1\nwindow.width=800\n");
    // Both objects open the file before either writes, so `window` still remembers `vormelsi` as 1
    // when `other` changes it to 5.
    Settings window(file, &log);
    Settings other(file, &log);
    other.setInt("vormelsi", 5);         // the other instance's flag tap
    // This write has to start from what the file holds now and lay only its own key over it.
    // Writing out everything `window` had in memory would put `vormelsi` back to 1.
    window.setInt("window.width", 1024); // this one's resize, written later
    Settings after(file, &log);
    EXPECT_EQ(after.getInt("vormelsi", -1), 5);
    EXPECT_EQ(after.getInt("window.width", -1), 1024);
    // A key the other removed by hand stays removed unless this run sets it.
    writeRaw("window.width=640\n");
    window.setInt("sound.muted", 1);
    Settings last(file, &log);
    // `window` read `vormelsi` at the start but never set it, so the key must not return. It did
    // set `window.width`, so its 1024 replaces the 640 written by hand.
    EXPECT_EQ(last.getInt("vormelsi", -1), -1);
    EXPECT_EQ(last.getInt("window.width", -1), 1024) << "this run set it";
    EXPECT_EQ(last.getInt("sound.muted", -1), 1);
}

TEST_F(SettingsTest, TwoProcessesWritingAtOnceLoseNoKey) {
    constexpr int kWrites = 40;
    fs::remove(file);
    // The parent writes its own 40 keys without waiting for the child, so the two can overlap.
    // Each write reads, merges and replaces the file, and a write by the other process between
    // those steps would lose a key.
    const pid_t child = ::fork();
    if (child == 0) {
        Log quiet;
        quiet.setEcho(nullptr);
        Settings s(file, &quiet);
        for (int i = 0; i < kWrites; ++i)
            s.setInt("child." + std::to_string(i), i);
        ::_exit(0);
    }
    Settings s(file, &log);
    for (int i = 0; i < kWrites; ++i)
        s.setInt("parent." + std::to_string(i), i);
    int status = 0;
    // The child must have ended before the file is read, or its last keys could still be on their
    // way. All 80 keys are then expected.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    Settings after(file, &log);
    for (int i = 0; i < kWrites; ++i) {
        EXPECT_EQ(after.getInt("child." + std::to_string(i), -1), i);
        EXPECT_EQ(after.getInt("parent." + std::to_string(i), -1), i);
    }
}
