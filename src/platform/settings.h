// Persisted integer settings by key (the chosen language, say).
//
// A small text file of `key=value` lines, by default $XDG_CONFIG_HOME/trainspin/settings.ini
// (else ~/.config/trainspin/settings.ini). Every write replaces the file atomically: a
// temporary file in the same folder is written, flushed, synced and renamed over the old one,
// so a crash at any moment leaves either the old or the new value.
//
// A corrupt or unreadable file reads as "every key absent" with one log line naming the file; a
// file with lines that are not `key=value` keeps its good lines, with one log line naming the
// first bad one. Before the first write over either, the file is kept beside it as `<name>.corrupt`.
//
// A write changes only the keys this run has set: under a lock on the folder the file is read
// again, so a change another instance of the game made meanwhile stays.
// A value that is not a 32-bit integer reads as absent. A file over kMaxFileBytes is no
// settings file: it counts as corrupt.
//
// A symbolic link is written through: its final target gets the new file and the link stays.
// Anything else that is not a regular file (a device, a FIFO, a folder) is left alone: one log
// line, and the values live in memory only. Opening never waits on what it finds. Temporary
// files of an earlier write that was cut short are removed when the settings open.
//
//   Settings s(Settings::defaultPath(), log);
//   int lang = s.getInt("vormelsi", -1);
//   s.setInt("vormelsi", 3);
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace platform {

class Log;

class Settings {
  public:
    // No file: values live in memory only.
    Settings() = default;
    Settings(std::filesystem::path file, Log* log);

    static constexpr long kMaxFileBytes = 64 * 1024;

    static std::filesystem::path defaultPath();

    std::int32_t getInt(const std::string& key, std::int32_t fallback) const;
    bool hasKey(const std::string& key) const { return values_.count(key) != 0; }
    // Stores the value and writes the file; returns false (with a log line) when the file
    // could not be written. The value is kept in memory either way.
    bool setInt(const std::string& key, std::int32_t value);

    const std::filesystem::path& file() const { return file_; }
    // Called after every write attempt with key and value (the trace listens here).
    void setListener(std::function<void(const std::string&, std::int32_t)> l) { listener_ = std::move(l); }
    // Test seam: runs after the temporary file is synced and before the rename.
    void setBeforeRename(std::function<void()> hook) { beforeRename_ = std::move(hook); }

    // Parses a settings text; nullopt when the text is not a settings file at all.
    static std::optional<std::map<std::string, std::int32_t>> parse(const std::string& text);

  private:
    enum class Read { Ok, Absent, NotRegular, Unreadable, TooBig };
    static Read readText(const std::filesystem::path& path, std::string& text);
    // A settings text line by line: the value text of each key, the numbers of the lines that are
    // not `key=value`; `binary` for a text that is no settings file at all.
    struct Lines {
        std::map<std::string, std::string> text;
        std::vector<int> bad;
        bool binary = false;
    };
    static Lines parseLines(const std::string& text);
    // The keys whose value text is a 32-bit integer, with their values.
    static std::map<std::string, std::int32_t> numbers(const Lines& lines);
    bool writeFile();
    bool replaceFile(const std::filesystem::path& dir);
    void logLine(const std::string& line) const;
    void refuse();
    void removeTemporaries() const;

    std::filesystem::path file_;
    std::filesystem::path target_; // file_ with its symbolic links followed
    Log* log_ = nullptr;
    std::map<std::string, std::int32_t> values_;
    std::set<std::string> changed_; // the keys this run has set: the ones a write changes
    bool corrupt_ = false;
    bool refused_ = false; // not a regular file: never written
    std::function<void(const std::string&, std::int32_t)> listener_;
    std::function<void()> beforeRename_;
};

} // namespace platform
