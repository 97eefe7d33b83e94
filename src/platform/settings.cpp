/*
 * Keeps integer settings as key=value lines in a text file that people may edit and several
 * running games may share. The constructor follows symbolic links to the real file and loads it;
 * after that reads are answered from memory. Setting a value stores it, marks its key as changed
 * and, unless there is no file or the path was refused, rewrites the file under a folder lock. A
 * rewrite starts from what is on disk at that moment and overlays only the changed keys. Two flags
 * carry the load's outcome to later writes: one blocks saving altogether, the other has the old
 * file moved aside first.
 */
#include "platform/settings.h"

#include "platform/log.h"

#include <cctype>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sstream>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace fs = std::filesystem;

namespace {

// Carriage returns go too, so a file with CRLF line ends gives the same keys and values.
std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r'))
        ++b;
    while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r'))
        --e;
    return std::string(s.substr(b, e - b));
}

// The allowed characters leave out '=', '#' and blanks, so a key written as key=value reads back
// as the same key. The empty string is refused, which parseLines relies on.
bool validKey(const std::string& k) {
    if (k.empty() || k.size() > 128) return false;
    for (char c : k) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                        c == '_' || c == '.' || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::optional<std::int32_t> parseInt(const std::string& v) {
    std::int32_t out = 0;
    const char* b = v.data();
    const char* e = b + v.size();
    // std::from_chars takes a minus sign but no plus, so "+5" needs this step to read as 5.
    if (b != e && *b == '+') ++b;
    auto [p, ec] = std::from_chars(b, e, out);
    // The whole text must be used up: "12px" stops at 'p' and is refused. So is 2147483648, one
    // more than 32 bits hold.
    if (ec != std::errc() || p != e || b == e) return std::nullopt;
    return out;
}

// Where a write lands: the file itself, or for a symbolic link what it finally points at, so
// that the link stays and its target gets the new values.
fs::path resolveLinks(fs::path p) {
    std::error_code ec;
    // The hop limit ends a loop of links. A link to a missing file still resolves to the missing
    // name, so a later write creates the target.
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(p, ec)); ++hops) {
        fs::path to = fs::read_symlink(p, ec);
        if (ec) break;
        // A relative target counts from the link's own folder: /a/link pointing at b/c becomes
        // /a/b/c.
        p = to.is_absolute() ? to : p.parent_path() / to;
    }
    return p;
}

// Left behind by a write that was cut short (mkstemp's name: the file's name, a dot, six
// letters or digits).
bool isTemporaryOf(const std::string& name, const std::string& file) {
    // For settings.ini (12 characters) only names of 19 match. The kept copy,
    // settings.ini.corrupt, has 20 and so is not taken for a temporary.
    if (name.size() != file.size() + 7 || name.compare(0, file.size(), file) != 0 || name[file.size()] != '.')
        return false;
    for (size_t i = file.size() + 1; i < name.size(); ++i)
        if (!std::isalnum(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

} // namespace

Settings::Read Settings::readText(const fs::path& path, std::string& text) {
    // Opened without waiting (a FIFO would block) and looked at before anything is read.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // ENOTDIR means that a parent in the path is not a folder, so the file cannot exist
        // either.
        if (errno == ENOENT || errno == ENOTDIR) return Read::Absent;
        struct stat st {};
        // Some special files, such as sockets, cannot be opened at all; this tells them from a
        // regular file that may not be read.
        if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return Read::NotRegular;
        return Read::Unreadable;
    }
    struct stat st {};
    // Checked on the open descriptor, not the path, so the file examined is the one read below.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return Read::NotRegular;
    }
    if (st.st_size > kMaxFileBytes) {
        ::close(fd);
        return Read::TooBig;
    }
    char buf[4096];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            ::close(fd);
            return Read::Unreadable;
        }
        if (n == 0) break;
        text.append(buf, static_cast<size_t>(n));
        if (text.size() > kMaxFileBytes) { // grew while being read
            ::close(fd);
            return Read::TooBig;
        }
    }
    ::close(fd);
    return Read::Ok;
}

Settings::Settings(fs::path file, Log* log) : file_(std::move(file)), log_(log) {
    target_ = resolveLinks(file_);
    if (struct stat st{}; ::stat(target_.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
        refuse();
        return;
    }
    removeTemporaries();
    std::string text;
    switch (readText(target_, text)) {
    case Read::Absent:
        return; // no file yet
    case Read::NotRegular:
        refuse();
        return;
    case Read::Unreadable:
        corrupt_ = true;
        logLine("settings: cannot read " + file_.string() + ", using defaults");
        return;
    case Read::TooBig:
        corrupt_ = true;
        logLine("settings: " + file_.string() + " is larger than " + std::to_string(kMaxFileBytes / 1024) +
                " KB, so it is not a settings file; using defaults");
        return;
    case Read::Ok:
        break;
    }
    const Lines lines = parseLines(text);
    if (lines.binary) {
        corrupt_ = true;
        logLine("settings: " + file_.string() + " is corrupt, using defaults");
        return;
    }
    // A line whose value is not an integer reads as absent; a write keeps it, as it keeps every
    // line of a key this run has not set.
    values_ = numbers(lines);
    if (!lines.bad.empty()) {
        // The good lines count; the whole file is kept aside before the first write over it.
        corrupt_ = true;
        std::string more;
        if (lines.bad.size() > 1) more = " (and " + std::to_string(lines.bad.size() - 1) + " more)";
        logLine("settings: " + file_.string() + ":" + std::to_string(lines.bad.front()) +
                ": not a key=value line" + more + "; the other lines are read");
    }
}

void Settings::refuse() {
    refused_ = true;
    logLine("settings: " + file_.string() +
            " is not a regular file; it is left alone and settings are not saved");
}

void Settings::removeTemporaries() const {
    std::error_code ec;
    const fs::path dir = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    const std::string name = target_.filename().string();
    for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
        if (isTemporaryOf(it->path().filename().string(), name) && it->is_regular_file(ec) &&
            !it->is_symlink(ec))
            fs::remove(it->path(), ec);
}

fs::path Settings::defaultPath() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is passed over, as the XDG convention asks. With no usable
    // variable the file lands in the working directory.
    if (xdg && *xdg && fs::path(xdg).is_absolute()) return fs::path(xdg) / "trainspin" / "settings.ini";
    const char* home = std::getenv("HOME");
    if (home && *home) return fs::path(home) / ".config" / "trainspin" / "settings.ini";
    return fs::path(".trainspin-settings.ini");
}

Settings::Lines Settings::parseLines(const std::string& text) {
    Lines out;
    if (text.find('\0') != std::string::npos) {
        out.binary = true;
        return out;
    }
    std::istringstream in(text);
    int number = 0;
    for (std::string raw; std::getline(in, raw);) {
        ++number;
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        const auto eq = line.find('=');
        const std::string key = eq == std::string::npos ? "" : trim(std::string_view(line).substr(0, eq));
        // A line without '=' got an empty key and stops here, so eq is a real position below.
        if (!validKey(key)) {
            out.bad.push_back(number);
            continue;
        }
        out.text[key] = trim(std::string_view(line).substr(eq + 1));
    }
    return out;
}

std::map<std::string, std::int32_t> Settings::numbers(const Lines& lines) {
    std::map<std::string, std::int32_t> out;
    for (const auto& [k, v] : lines.text)
        if (auto n = parseInt(v)) out[k] = *n;
    return out;
}

// Bad lines are skipped without notice; only a NUL byte makes the whole text fail.
std::optional<std::map<std::string, std::int32_t>> Settings::parse(const std::string& text) {
    const Lines lines = parseLines(text);
    if (lines.binary) return std::nullopt;
    return numbers(lines);
}

std::int32_t Settings::getInt(const std::string& key, std::int32_t fallback) const {
    auto it = values_.find(key);
    return it == values_.end() ? fallback : it->second;
}

// False for a valid key means only that it was not saved: the value still counts for this run and
// the listener is still called. The key stays in changed_, so the next successful write includes
// it.
bool Settings::setInt(const std::string& key, std::int32_t value) {
    if (!validKey(key)) {
        logLine("settings: invalid key '" + key + "'");
        return false;
    }
    values_[key] = value;
    changed_.insert(key);
    const bool ok = file_.empty() || (!refused_ && writeFile());
    if (listener_) listener_(key, value);
    return ok;
}

void Settings::logLine(const std::string& line) const {
    if (log_) log_->write(line);
}

bool Settings::writeFile() {
    std::error_code ec;
    const fs::path dir = target_.has_parent_path() ? target_.parent_path() : fs::path(".");
    fs::create_directories(dir, ec);
    // Another instance of the game may write the same file: the folder is locked while the file
    // is read again and replaced, and only the keys this run has set are changed in it.
    const int lock = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The folder is locked rather than the file, because the rename puts a new file under the name
    // and a lock on the old one would not hold others off. A signal can interrupt the wait, hence
    // the loop.
    if (lock >= 0)
        while (::flock(lock, LOCK_EX) != 0 && errno == EINTR) {
        }
    const bool ok = replaceFile(dir);
    if (lock >= 0) ::close(lock); // and with it the lock
    return ok;
}

// If the disk has a=1, b=2 and this run has set only b to 5, the new file holds a=1, b=5. Keys
// come out sorted, and comment lines are not carried over.
bool Settings::replaceFile(const fs::path& dir) {
    std::error_code ec;
    std::string current;
    const Read read = readText(target_, current);
    Lines lines;
    if (read == Read::Ok) lines = parseLines(current);
    // What cannot be read whole is kept beside the new file, as it was.
    if (corrupt_ || (read == Read::Ok && (lines.binary || !lines.bad.empty())) || read == Read::TooBig ||
        read == Read::Unreadable) {
        fs::path keep = target_;
        keep += ".corrupt";
        fs::rename(target_, keep, ec);
        corrupt_ = false;
    }
    std::map<std::string, std::string> out = lines.binary ? std::map<std::string, std::string>{} : lines.text;
    // at() finds each key because setInt fills values_ before changed_.
    for (const std::string& k : changed_)
        out[k] = std::to_string(values_.at(k));
    std::string text = "# trainspin settings\n";
    for (auto& [k, v] : out)
        text += k + "=" + v + "\n";

    // The temporary sits in the target's folder, since a rename replaces a file atomically only
    // within one file system. mkstemp writes the chosen name back into tmpl.
    std::string tmpl = (dir / (target_.filename().string() + ".XXXXXX")).string();
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0) {
        logLine("settings: cannot write " + file_.string() + ": " + std::strerror(errno));
        return false;
    }
    const char* p = text.data();
    size_t left = text.size();
    bool ok = true;
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ok = false;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the name on an
    // incomplete file.
    ok = ok && ::fsync(fd) == 0;
    ::fchmod(fd, 0644);
    // close stands first so that it runs even after a failed write; it can also report a late
    // write error.
    ok = (::close(fd) == 0) && ok;
    if (ok && beforeRename_) beforeRename_();
    if (ok) ok = ::rename(tmpl.c_str(), target_.c_str()) == 0;
    if (!ok) {
        logLine("settings: cannot write " + file_.string() + ": " + std::strerror(errno));
        ::unlink(tmpl.c_str());
        return false;
    }
    // Syncing the folder makes the rename itself last through a crash. The new file is already in
    // place, so a failure here does not change the result.
    int dfd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (dfd >= 0) {
        ::fsync(dfd);
        ::close(dfd);
    }
    return true;
}

} // namespace platform
