/*
 * Turns the command line into an Options value, or into one message that says what is wrong with
 * it. Two tables drive the parser: plain flags, which set a bool, and options with a value, each
 * with a function that checks the text and stores it. The small readers above them accept a text
 * only as a whole, and the setters add the range that each option allows. Rules that concern
 * several options are checked once all arguments have been read, because the options may come in
 * any order.
 */
#include "app/options.h"

#include "platform/real_number.h"
#include "tools/input_script.h"
#include "tools/shown_word.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <functional>

namespace app {

namespace {
// Two names of one file: the same path once "." and ".." and links are resolved, or two links
// to one file that exists.
bool sameFile(const std::string& a, const std::string& b) {
    // Asks the file system first, which also recognises two hard links to one file. Output files
    // often do not exist yet, and then the comparison falls back to their paths.
    std::error_code ec, ec2;
    if (std::filesystem::equivalent(a, b, ec) && !ec) return true;
    // Made absolute first, since weakly_canonical leaves a relative path relative when no part of
    // it exists. In the folder /w, `out.svg` and `./out.svg` both become /w/out.svg.
    const auto ca = std::filesystem::weakly_canonical(std::filesystem::absolute(a), ec),
               cb = std::filesystem::weakly_canonical(std::filesystem::absolute(b), ec2);
    // If either path could not be resolved, only identical spellings count as the same file.
    return !ec && !ec2 ? ca.lexically_normal() == cb.lexically_normal() : a == b;
}
} // namespace

namespace {

using tools::shownWord;

// Accepts plain decimal digits with an optional minus; from_chars takes no leading space or plus
// sign. "12x" fails because reading stops before the end, and a number too large for long long
// fails through `ec`. `out` may have been written even then, as 12 is for "12x", so use it only
// after true.
bool wholeNumber(const std::string& s, long long& out) {
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
}

// A number of seconds or so: finite and no larger than an input script's numbers may be.
bool realNumber(const std::string& s, double& out) {
    // Negative numbers pass, so a caller that wants a time must refuse them itself. The finite
    // test keeps out infinities and NaN.
    return platform::parseReal(s, out) && std::isfinite(out) &&
           std::fabs(out) <= tools::InputScript::kMaxNumber;
}

// A language code as ISO 639-1 ("fr") or a locale name ("fr_FR.UTF-8").
bool languageCode(const std::string& s) {
    // Only the first three characters are looked at: "sv" and "sv-SE" pass, "eng" fails at its
    // third letter and "EN" for its capitals.
    if (s.size() < 2) return false;
    for (size_t i = 0; i < 2; ++i)
        if (s[i] < 'a' || s[i] > 'z') return false;
    if (s.size() == 2) return true;
    return s[2] == '_' || s[2] == '-' || s[2] == '.' || s[2] == '@';
}

} // namespace

// The defaults and limits in this text are written out by hand. They repeat values set in the
// setters below and in the app's run (60 s, seed 1, 1920x1080), so a change there needs one here
// too.
const char* usageText() {
    return "Usage: trainspin [options]\n"
           "With no options the game plays in a window.\n"
           "\n"
           "  --headless               no window and no audio device; fixed time step, no wall clock\n"
           "  --until SECONDS          stop after this much game time (headless default 60)\n"
           "  --fps N                  frames per second (default 60)\n"
           "  --seed N                 random seed (default 1 headless, else from the clock)\n"
           "  --scene FILE             the scene file (default: the packaged scene)\n"
           "  --assets DIR             the assets folder (default: found from the program's place)\n"
           "  --screen WxH             the screen size the game sees (headless default 1920x1080)\n"
           "  --settings FILE          the settings file (default: the user's)\n"
           "  --device-language CODE   the device language the game sees (ISO 639-1: en, sv, fi, ...)\n"
           "  --input FILE             an input script of touches and mouse events\n"
           "  --monkey SEED            headless, with seeded random input; checks the game's invariants\n"
           "                           every frame and writes the input of a failing run to a script\n"
           "  --trace FILE             write what happens as JSON Lines ('-' for stdout)\n"
           "  --timeline FILE.svg      draw what happens as lanes over game time\n"
           "  --record FILE            write the window's input and frame times as an input script;\n"
           "                           --headless --input FILE plays the session again\n"
           "  --shot SECONDS:FILE.png  save a picture of the screen at that time (repeatable)\n"
           "  --audio-out FILE.wav     write the mixed sound of the run\n"
           "  --demo                   play the packaged demo script (start, welcome, spins)\n"
           "  --fullscreen             start in fullscreen (F11 switches)\n"
           "  --check-scene            list what the game looks up and the scene or assets lack\n"
           "  --show-fps               show the frame rate from the start (F3 toggles it in the window)\n"
           "  -h, --help               this text\n"
           "  --version                the version\n"
           "\n"
           "Keys in the window:\n"
           "  F11                      fullscreen on and off\n"
           "  Escape                   leave fullscreen\n"
           "  M                        mute and unmute (remembered; an icon shows while muted)\n"
           "  F3                       show or hide the frame rate\n"
           "\n"
           "Without a display, play headless: trainspin --headless --demo --shot 5:a.png\n"
           "\n"
           "Exit status: 0 when the run completes; 1 when no window can be opened (without --demo\n"
           "or --headless); 2 for bad arguments, missing assets or a bad scene or input file;\n"
           "--check-scene: 0 when nothing is missing, 1 otherwise.\n";
}

// Gives nothing on success and the message on the first error, when `o` may already hold the
// arguments before it. A repeated option overwrites its earlier value, except --shot, which adds
// to a list. --help does not end the reading, so a bad argument after it is still an error.
std::optional<std::string> parseOptions(const std::vector<std::string>& args, Options& o) {
    using Setter = std::function<std::optional<std::string>(const std::string&)>;
    // The setter returns a message to refuse the value and nothing to accept it. It is never
    // called with an empty value.
    struct Valued {
        const char* name;
        Setter set;
    };
    // The pointers lead straight into `o`. A flag can only be switched on, so giving it twice
    // changes nothing, and two names may share one target as -h and --help do.
    const std::pair<const char*, bool*> flags[] = {
        {"--headless", &o.headless},
        {"--demo", &o.demo},
        {"--check-scene", &o.checkScene},
        {"--help", &o.help},
        {"-h", &o.help},
        {"--version", &o.version},
        {"--fullscreen", &o.fullscreen},
        {"--show-fps", &o.showFps},
    };
    // The setters hold `o` by reference and are used only during this call.
    const Valued valued[] = {
        {"--until",
         [&](const std::string& v) -> std::optional<std::string> {
             double d = 0;
             // Zero is allowed.
             if (!realNumber(v, d) || d < 0)
                 return "--until takes game seconds (0 to 1000000), got " + shownWord(v);
             o.until = d;
             return std::nullopt;
         }},
        {"--fps",
         [&](const std::string& v) -> std::optional<std::string> {
             long long n = 0;
             // The lower limit matters because a frame lasts 1 / fps seconds; the upper one also
             // makes the cast to int exact.
             if (!wholeNumber(v, n) || n < 1 || n > 1000)
                 return "--fps takes a whole number from 1 to 1000, got " + shownWord(v);
             o.fps = static_cast<int>(n);
             return std::nullopt;
         }},
        {"--seed",
         [&](const std::string& v) -> std::optional<std::string> {
             long long n = 0;
             // The limit is the largest 32-bit unsigned value. Reading into a long long first lets
             // 4294967296 be refused, where a direct cast would wrap it to 0.
             if (!wholeNumber(v, n) || n < 0 || n > 4294967295LL)
                 return "--seed takes a whole number from 0 to 4294967295, got " + shownWord(v);
             o.seed = static_cast<std::uint32_t>(n);
             return std::nullopt;
         }},
        {"--scene",
         [&](const std::string& v) -> std::optional<std::string> { return o.scene = v, std::nullopt; }},
        {"--assets",
         [&](const std::string& v) -> std::optional<std::string> { return o.assets = v, std::nullopt; }},
        {"--screen",
         [&](const std::string& v) -> std::optional<std::string> {
             // Splits at the first x: "1920x1080" gives 1920 and 1080, while "1x2x3" leaves "2x3",
             // which is no whole number. The missing x is tested first, before its position is
             // used to cut the text.
             const auto x = v.find('x');
             long long w = 0, h = 0;
             if (x == std::string::npos || !wholeNumber(v.substr(0, x), w) ||
                 !wholeNumber(v.substr(x + 1), h) || w < 1 || h < 1 || w > 16384 || h > 16384)
                 return "--screen takes WIDTHxHEIGHT in pixels (1 to 16384 each), got " + shownWord(v);
             o.screen = {static_cast<int>(w), static_cast<int>(h)};
             return std::nullopt;
         }},
        {"--settings",
         [&](const std::string& v) -> std::optional<std::string> { return o.settings = v, std::nullopt; }},
        {"--device-language",
         [&](const std::string& v) -> std::optional<std::string> {
             // The text is stored as given; the app turns it into a language later.
             if (!languageCode(v))
                 return "--device-language takes an ISO 639-1 code (en, sv, fi, ...), got " + shownWord(v);
             o.deviceLanguage = v;
             return std::nullopt;
         }},
        {"--input",
         [&](const std::string& v) -> std::optional<std::string> { return o.input = v, std::nullopt; }},
        {"--monkey",
         [&](const std::string& v) -> std::optional<std::string> {
             long long n = 0;
             if (!wholeNumber(v, n) || n < 0 || n > 4294967295LL)
                 return "--monkey takes a seed, a whole number from 0 to 4294967295, got " + shownWord(v);
             o.monkey = static_cast<std::uint32_t>(n);
             return std::nullopt;
         }},
        {"--record",
         [&](const std::string& v) -> std::optional<std::string> { return o.record = v, std::nullopt; }},
        {"--trace",
         [&](const std::string& v) -> std::optional<std::string> { return o.trace = v, std::nullopt; }},
        {"--timeline",
         [&](const std::string& v) -> std::optional<std::string> {
             // At least one character must stand before the ending, so ".svg" alone is refused and
             // "a.svg" is the shortest that passes. The length test also comes first to keep
             // size() - 4 from wrapping round on a short text. Capitals in the ending do not
             // match.
             if (v.size() < 5 || v.substr(v.size() - 4) != ".svg")
                 return "--timeline takes FILE.svg, got " + shownWord(v);
             o.timeline = v;
             return std::nullopt;
         }},
        {"--shot",
         [&](const std::string& v) -> std::optional<std::string> {
             // The first colon ends the time, so a file name may contain more of them: "5:a:b.png"
             // is 5 s and the file "a:b.png".
             const auto colon = v.find(':');
             double s = 0;
             // Built ahead because the time and the file name are refused with the same words.
             const std::string bad =
                 "--shot takes SECONDS:FILE.png (0 to 1000000 seconds), got " + shownWord(v);
             if (colon == std::string::npos || !realNumber(v.substr(0, colon), s) || s < 0) return bad;
             const std::string file = v.substr(colon + 1);
             if (file.size() < 5 || file.substr(file.size() - 4) != ".png") return bad;
             // Added in the order given; sorting by time is left to the code that takes the
             // pictures.
             o.shots.push_back({s, file});
             return std::nullopt;
         }},
        {"--audio-out",
         [&](const std::string& v) -> std::optional<std::string> {
             // The same rule for the ending as --timeline has.
             if (v.size() < 5 || v.substr(v.size() - 4) != ".wav")
                 return "--audio-out takes FILE.wav, got " + shownWord(v);
             o.audioOut = v;
             return std::nullopt;
         }},
    };

    for (size_t i = 0; i < args.size(); ++i) {
        // A copy, since it may be cut at an equals sign; the untouched argument is still needed
        // for the unknown option message.
        std::string name = args[i];
        std::optional<std::string> inlineValue;
        // Only long options take this form, and only the first equals sign splits: "--trace=a=b"
        // gives the value "a=b". "-h=1" stays whole and ends up as an unknown option.
        if (auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            // Must be taken before the name is shortened, which cuts the value off.
            inlineValue = name.substr(eq + 1);
            name = name.substr(0, eq);
        }
        bool known = false;
        for (auto& [flag, target] : flags)
            if (name == flag) {
                // "--demo=1" is refused, so that "--demo=0" cannot be taken for switching it off.
                if (inlineValue) return name + " takes no value";
                *target = true;
                known = true;
            }
        for (const Valued& v : valued)
            if (name == v.name) {
                known = true;
                // Without an inline value the next argument is used whatever it looks like:
                // "--input --demo" names a file called "--demo". Moving `i` on keeps the loop from
                // reading that argument again as an option.
                std::string value;
                if (inlineValue)
                    value = *inlineValue;
                else if (i + 1 < args.size())
                    value = args[++i];
                else
                    return name + " needs a value";
                // "--input=" ends here. An empty string in `o` stands for an option that was not
                // given, so storing one would silently drop the option.
                if (value.empty()) return name + " needs a value";
                if (auto error = v.set(value)) return error;
            }
        // An unknown name has taken no value, so args[i] is still the argument at fault, shown
        // with its inline value if it had one.
        if (!known) return "unknown option " + shownWord(args[i]) + " (see --help)";
    }
    // Each term counts as 1 when its option was given, so a sum of 2 or 3 means a conflict.
    if (int(o.demo) + int(!o.input.empty()) + int(o.monkey.has_value()) > 1)
        return "--demo, --input and --monkey each give the input; choose one";
    // Two writers on one file would spoil each other's output. "-" is left out because it means
    // stdout and not a file of that name.
    if (!o.trace.empty() && o.trace != "-" && !o.timeline.empty() && sameFile(o.trace, o.timeline))
        return "--trace and --timeline name the same file " + shownWord(o.timeline) + "; give each its own";
    return std::nullopt;
}

} // namespace app
