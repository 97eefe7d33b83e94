// The engine layer names nothing of the game: no file under src/platform/ holds, in its code, an
// asset of the game's, a tag its scene uses, a setting the game or the app keeps, or reads a key
// (what a key does is the app's to say). Comments may show examples.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The build passes this in as a macro. The content, the sources and the relative paths in the
// messages are all resolved against it, so the working directory of the test run doesn't matter.
const fs::path kSource = TRAINSPIN_SOURCE_DIR;

std::string readFile(const fs::path& file) {
    // A file that can't be opened raises no error here: it comes back as an empty string.
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The text with its // and /* */ comments blanked out; string and character literals kept.
std::string code(const std::string& text) {
    // Characters are overwritten in a copy, never removed, so the result keeps the length and line
    // breaks of the input.
    std::string out = text;
    enum { Code, Line, Block, String, Char } state = Code;
    for (size_t i = 0; i < out.size(); ++i) {
        const char c = out[i], next = i + 1 < out.size() ? out[i + 1] : '\0';
        switch (state) {
        case Code:
            if (c == '/' && next == '/')
                state = Line;
            else if (c == '/' && next == '*')
                state = Block;
            else if (c == '"')
                state = String;
            else if (c == '\'')
                state = Char;
            break;
        case String:
        case Char:
            if (c == '\\')
                ++i;
            else if (c == (state == String ? '"' : '\''))
                state = Code;
            break;
        case Line:
            if (c == '\n') state = Code;
            break;
        case Block:
            // Both characters of the end mark go at once. Stepping past the slash keeps it from
            // being read as the start of another comment.
            if (c == '*' && next == '/') {
                out[i] = out[i + 1] = ' ';
                ++i;
                state = Code;
                continue;
            }
            break;
        }
        // Runs after the switch, so the slash that opens a comment is blanked in the same pass.
        // The newline ending a line comment has already set the state back to Code.
        if ((state == Line || state == Block) && c != '\n') out[i] = ' ';
    }
    return out;
}

// Sets drop duplicates and iterate in sorted order, which fixes the order of the findings within a
// file.
struct GameNames {
    std::set<std::string> assets, tags, settings;
};

// What `file` (its code) names of the game, one line each.
std::vector<std::string> findings(const std::string& file, const std::string& text, const GameNames& game) {
    std::vector<std::string> found;
    const std::string c = code(text);
    auto quoted = [&](const std::string& name, const char* what, bool withExtension) {
        // Looks for the opening quote plus the name, then lets the next character decide. For
        // Textures/ui_muted, a closing quote is a hit, and so is a dot when extensions are
        // allowed, but the underscore in "Textures/ui_muted_big" is not.
        for (size_t at = c.find('"' + name); at != std::string::npos; at = c.find('"' + name, at + 1)) {
            const char after = at + 1 + name.size() < c.size() ? c[at + 1 + name.size()] : '\0';
            if (after == '"' || (withExtension && after == '.'))
                found.push_back(file + ": the " + what + " \"" + name + "\"");
        }
    };
    for (const auto& a : game.assets)
        quoted(a, "asset", true);
    for (const auto& t : game.tags)
        quoted(t, "tag", false);
    for (const auto& s : game.settings)
        quoted(s, "setting", false);
    // Adds one line per file, however many keys it reads.
    if (c.find("getKeyDown(") != std::string::npos) found.push_back(file + ": reads a key");
    return found;
}

GameNames gameNames() {
    GameNames g;
    const fs::path assets = fs::path(TRAINSPIN_BINARY_DIR) / "assets";
    for (const auto& e : fs::recursive_directory_iterator(assets))
        if (e.is_regular_file()) {
            // Assets are kept relative to their folder, with forward slashes and without the last
            // extension: Textures/a.png becomes Textures/a.
            fs::path p = fs::relative(e.path(), assets);
            g.assets.insert(p.replace_extension().generic_string());
        }
    const std::regex tag(R"re("tag"\s*:\s*"([^"]+)")re");
    for (const auto& e : fs::directory_iterator(kSource / "content/scene")) {
        const std::string text = readFile(e.path());
        for (std::sregex_iterator m(text.begin(), text.end(), tag), end; m != end; ++m)
            g.tags.insert((*m)[1]);
    }
    // The camera's tag is the engine's own (Camera::main finds the main camera by it).
    g.tags.erase("MainCamera");
    // Settings: the keys of the settings calls outside the engine, given as a literal or as a
    // constant (languageManager::KJUNAFLAG).
    const std::regex call(R"re((?:get|set)(?:Int|Float|String)\((?:"([^"]+)"|(?:\w+::)*(\w+)))re");
    // Joined into one text because a constant may be defined in a different file from the call
    // that uses it.
    std::string outside;
    for (const auto& e : fs::recursive_directory_iterator(kSource / "src"))
        if (e.is_regular_file() && e.path().generic_string().find("/src/platform/") == std::string::npos)
            outside += code(readFile(e.path()));
    std::set<std::string> constants;
    // Group 1 is a literal key. Otherwise group 2 holds the last identifier, without its
    // qualifiers, to be looked up below.
    for (std::sregex_iterator m(outside.begin(), outside.end(), call), end; m != end; ++m)
        if ((*m)[1].matched)
            g.settings.insert((*m)[1]);
        else
            constants.insert((*m)[2]);
    // A name that is never assigned a string literal, such as a type picked up from a declaration,
    // adds nothing.
    for (const auto& name : constants) {
        const std::regex value("\\b" + name + R"re(\s*=\s*"([^"]+)")re");
        for (std::sregex_iterator m(outside.begin(), outside.end(), value), end; m != end; ++m)
            g.settings.insert((*m)[1]);
    }
    return g;
}

TEST(EngineKnowsNoGame, TheCheckFindsWhatItLooksFor) {
    const GameNames game{{"Textures/ui_muted", "icon/trainspin"}, {"Diagnostics"}, {"sound.muted"}};
    const std::string fixture = R"(// "Textures/ui_muted" in a comment is an example
/* so is "Diagnostics" */ const char* s = "x // y";
load("Textures/ui_muted"); open("icon/trainspin.png"); "Textures/ui_muted_big";
if (tag == "Diagnostics") settings.getInt("sound.muted", 0); input.getKeyDown(Key::M);)";
    // The order matters: assets, tags, settings, then keys. "Textures" precedes "icon" because
    // capitals sort first.
    EXPECT_EQ(
        findings("f.cpp", fixture, game),
        (std::vector<std::string>{"f.cpp: the asset \"Textures/ui_muted\"",
                                  "f.cpp: the asset \"icon/trainspin\"", "f.cpp: the tag \"Diagnostics\"",
                                  "f.cpp: the setting \"sound.muted\"", "f.cpp: reads a key"}));
}

TEST(EngineKnowsNoGame, NoFileUnderPlatformNamesTheGame) {
    const GameNames game = gameNames();
    // With empty name sets the scan below would pass without checking anything, so known names
    // must turn up first.
    ASSERT_TRUE(game.assets.count("Textures/ui_muted") && game.assets.count("icon/trainspin"))
        << "the built assets are missing";
    ASSERT_TRUE(game.tags.count("Diagnostics"));
    ASSERT_TRUE(game.settings.count("sound.muted") && game.settings.count("vormelsi"));
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(kSource / "src/platform")) {
        const std::string ext = e.path().extension().string();
        if (!e.is_regular_file() || !(ext == ".h" || ext == ".cpp" || ext == ".c" || ext == ".js")) continue;
        const std::string rel = fs::relative(e.path(), kSource).generic_string();
        if (rel == "src/platform/input/input.h" || rel == "src/platform/input/input.cpp")
            continue; // defines it
        for (auto& f : findings(rel, readFile(e.path()), game))
            found.push_back(std::move(f));
    }
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

} // namespace
