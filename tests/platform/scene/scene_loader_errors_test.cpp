// Every kind of fault in a scene file stops the load with the file, line and column of the
// offending value (or key) and a message that names it.
#include "param_name.h"
#include "scene_test_types.h"

#include "platform/scene/scene_loader.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using platform::SceneError;

// Feeds the scene loader one faulty scene after another and checks the file, line, column and
// message of the SceneError it throws. A table row gives the scene text, the files beside it and
// the piece of text where the error should point; the parameterised test writes the files to a
// folder, works out the position from that text and compares it with the exception. The single
// tests at the end cover what the table cannot express, such as multi-byte characters, a byte
// order mark, links and a file that cannot be read.
struct Case {
    // Must differ from row to row, as it labels the test; one row is also recognised by this text
    // in NameFileLineAndColumn.
    const char* what;
    std::string scene;                         // the file "s.json"
    // Maps file name to content; the test writes each one into the folder of "s.json", where an
    // include can reach it.
    std::map<std::string, std::string> others; // more files beside it
    // Must be long enough that its first occurrence is the right one. The object is itself named
    // "a", so the row for a bad "peer" reference searches for "a" with the closing brace after it.
    std::string at;                            // the text where the error points (first occurrence)
    // Only the beginning of the error's message has to match, so a row may stop before a part that
    // varies, as "is already defined in " stops before the path.
    std::string message;
    // Set only where the fault lies in an included file; the position is then worked out in that
    // file's text.
    std::string inFile = "s.json"; // the file the error names
};

// Line and column (from 1) of the first occurrence of `needle`.
std::pair<int, int> locate(const std::string& text, const std::string& needle) {
    const size_t at = text.find(needle);
    EXPECT_NE(at, std::string::npos) << needle;
    // Counts bytes, which equals the loader's count of characters as long as the text before the
    // needle is ASCII. Scenes with other characters have their own tests with fixed columns.
    int line = 1, col = 1;
    for (size_t i = 0; i < at; ++i) {
        if (text[i] == '\n') {
            ++line;
            col = 1;
        } else {
            ++col;
        }
    }
    return {line, col};
}

std::string objects(const std::string& list) {
    return "{\n  \"objects\": [\n" + list + "\n  ]\n}\n";
}

const std::string kComp = "    {\"name\": \"a\", \"components\": [\n      ";

// Each row aims at a single fault, since the load stops at the first one. Messages show a value as
// the parser writes it back, not as it was typed: "[0, 1]" becomes [0,1] and 3e38 becomes 3e+38.
// For a key given twice the second one is at fault, so the search text includes the closing brace
// that follows only that one. Where two files define a material, the error is expected in the
// included file, not in the one that includes it.
const Case kCases[] = {
    {"malformed JSON", "{\n  \"objects\": [\n    {\"name\": \"a\",}\n  ]\n}\n", {}, "}\n  ]", "syntax error"},
    {"a number too large for a double",
     objects("    {\"name\": \"a\", \"transform\": {\"position\": [0, 1e999, 0]}}"),
     {},
     "1e999",
     "number overflow parsing '1e999'"},
    {"a comment ending in a carriage return, then a fault",
     "{\"objects\": [] // note\r, \"objcts\": []}",
     {},
     "\"objcts\"",
     "unknown key \"objcts\" in a scene file"},
    {"a key given twice",
     "{\n  \"objects\": [],\n  \"objects\": []\n}\n",
     {},
     "\"objects\": []\n}",
     "duplicate key \"objects\""},
    {"not an object", "[1, 2]\n", {}, "[1, 2]", "a scene file holds one JSON object"},
    {"unknown top-level key",
     "{\n  \"objcts\": []\n}\n",
     {},
     "\"objcts\"",
     "unknown key \"objcts\" in a scene file"},
    {"objects not an array", "{\"objects\": {}}", {}, "{}}", "expected an array of objects, got {}"},
    {"object without a name", objects("    {\"tag\": \"x\"}"), {}, "{\"tag\"", "an object needs a \"name\""},
    {"unknown object key",
     objects("    {\"name\": \"a\", \"compnents\": []}"),
     {},
     "\"compnents\"",
     "unknown key \"compnents\" in object \"a\""},
    {"parent on a nested object",
     objects("    {\"name\": \"a\", \"children\": [{\"name\": \"b\", \"parent\": \"a\"}]}"),
     {},
     "\"parent\"",
     "unknown key \"parent\" in object \"b\""},
    {"bad transform key",
     objects("    {\"name\": \"a\", \"transform\": {\"postion\": [0, 0, 0]}}"),
     {},
     "\"postion\"",
     "unknown key \"postion\" in the transform of object \"a\""},
    {"short position",
     objects("    {\"name\": \"a\", \"transform\": {\"position\": [0, 1]}}"),
     {},
     "[0, 1]",
     "object \"a\" position: expected [x, y, z], got [0,1]"},
    {"tag not a string",
     objects("    {\"name\": \"a\", \"tag\": 3}"),
     {},
     "3}",
     "object \"a\" tag: expected a string, got 3"},
    {"component without a type",
     objects(kComp + "{\"speed\": 1}]}"),
     {},
     "{\"speed\"",
     "a component of object \"a\" needs a \"type\""},
    {"unknown component type",
     objects(kComp + "{\"type\": \"bgScroler\"}]}"),
     {},
     "\"bgScroler\"",
     "unknown component type \"bgScroler\""},
    {"unknown field",
     objects(kComp + "{\"type\": \"scene_test.AllFields\", \"sped\": 2}]}"),
     {},
     "\"sped\"",
     "scene_test.AllFields has no field \"sped\""},
    {"number expected",
     objects(kComp + "{\"type\": \"scene_test.AllFields\", \"speed\": \"fast\"}]}"),
     {},
     "\"fast\"",
     "scene_test.AllFields.speed: expected a number, got \"fast\""},
    {"integer expected",
     objects(kComp + "{\"type\": \"scene_test.AllFields\", \"count\": 2.5}]}"),
     {},
     "2.5",
     "scene_test.AllFields.count: expected an integer, got 2.5"},
    {"integer out of range",
     objects(kComp + "{\"type\": \"scene_test.AllFields\", \"count\": 3000000000}]}"),
     {},
     "3000000000",
     "scene_test.AllFields.count: expected an integer in range, got 3000000000"},
    {"a particle rate too high to mean anything",
     objects(kComp + "{\"type\": \"ParticleSystem\", \"rate\": 3e38}]}"),
     {},
     "3e38",
     "ParticleSystem.rate: expected a number from 0 to 10000, got 3e+38"},
    {"a negative particle rate",
     objects(kComp + "{\"type\": \"ParticleSystem\", \"rate\": -1}]}"),
     {},
     "-1",
     "ParticleSystem.rate: expected a number from 0 to 10000, got -1"},
    {"a particle pool too large",
     objects(kComp + "{\"type\": \"ParticleSystem\", \"maxParticles\": 1000000000}]}"),
     {},
     "1000000000",
     "ParticleSystem.maxParticles: expected a number from 0 to 4096, got 1000000000"},
    {"bool expected",
     objects(kComp + "{\"type\": \"scene_test.AllFields\", \"flag\": 1}]}"),
     {},
     "1}",
     "scene_test.AllFields.flag: expected true or false, got 1"},
    {"bad colour",
     objects(kComp + "{\"type\": \"scene_test.AllFields\", \"tint\": \"#12345\"}]}"),
     {},
     "\"#12345\"",
     "scene_test.AllFields.tint: expected a colour: [r, g, b], [r, g, b, a] or \"#rrggbb\" / \"#rrggbbaa\", "
     "got "
     "\"#12345\""},
    {"array element of the wrong type",
     objects(kComp + "{\"type\": \"scene_test.AllFields\", \"weights\": [1, \"x\", 3]}]}"),
     {},
     "\"x\"",
     "scene_test.AllFields.weights: expected a number, got \"x\""},
    {"reference to a missing object",
     objects(kComp + "{\"type\": \"scene_test.AllFields\", \"target\": \"nobody\"}]}"),
     {},
     "\"nobody\"",
     "scene_test.AllFields.target: no object named \"nobody\""},
    {"object without the referenced component",
     objects(kComp + "{\"type\": \"scene_test.AllFields\", \"peer\": \"a\"}]}"),
     {},
     "\"a\"}",
     "scene_test.AllFields.peer: object \"a\" has no such component"},
    {"unknown material",
     objects(kComp + "{\"type\": \"scene_test.AllFields\", \"material\": \"skyy\"}]}"),
     {},
     "\"skyy\"",
     "scene_test.AllFields.material: no material named \"skyy\""},
    {"unknown key in a material",
     objects(kComp + "{\"type\": \"scene_test.AllFields\", \"material\": {\"colour\": [1, 0, 0]}}]}"),
     {},
     "\"colour\"",
     "a material has no \"colour\" (color, texture, offset, scale, blend)"},
    {"asset path leaving the assets",
     objects(kComp + "{\"type\": \"scene_test.AllFields\", \"texture\": \"../secret\"}]}"),
     {},
     "\"../secret\"",
     "scene_test.AllFields.texture: asset path \"../secret\" must be relative, without \".\" or \"..\""},
    {"unknown built-in mesh",
     objects(kComp + "{\"type\": \"scene_test.AllFields\", \"mesh\": \"cone\"}]}"),
     {},
     "\"cone\"",
     "scene_test.AllFields.mesh: no built-in mesh \"cone\" (quad, box, cylinder, sphere)"},
    {"missing include",
     "{\n  \"include\": [\"flow.json\"]\n}\n",
     {},
     "\"flow.json\"",
     "cannot read included file \"flow.json\""},
    {"include climbing out",
     "{\"include\": [\"../flow.json\"]}",
     {},
     "\"../flow.json\"",
     "include \"../flow.json\" must be a relative path without \".\" or \"..\""},
    {"absolute include",
     "{\"include\": [\"/etc/passwd\"]}",
     {},
     "\"/etc/passwd\"",
     "include \"/etc/passwd\" must be a relative path without \".\" or \"..\""},
    {"include cycle",
     "{\"include\": [\"b.json\"]}",
     {{"b.json", "{\"include\": [\"s.json\"]}"}},
     "\"s.json\"",
     "\"s.json\" is already part of the scene (an include cycle, or a file included twice)",
     "b.json"},
    {"error inside an included file",
     "{\"include\": [\"b.json\"]}",
     {{"b.json", "{\n  \"objects\": [{\"name\": \"b\", \"active\": \"yes\"}]\n}"}},
     "\"yes\"",
     "object \"b\" active: expected true or false, got \"yes\"",
     "b.json"},
    {"material defined in two files",
     "{\"include\": [\"b.json\"], \"materials\": {\"m\": {}}}",
     {{"b.json", "{\n  \"materials\": {\"m\": {}}\n}"}},
     "\"m\"",
     "material \"m\" is already defined in ",
     "b.json"},
    {"parent that does not exist",
     objects("    {\"name\": \"a\", \"parent\": \"nowhere\"}"),
     {},
     "\"nowhere\"",
     "object \"a\" parent: no object named \"nowhere\""},
    {"values nested too deeply",
     objects("    {\"name\": \"a\", \"tag\": " + std::string(300, '[') + std::string(300, ']') + "}"),
     {},
     std::string(100, '['),
     "values nested too deeply"},
};

// The table's tests run under the suite name "Each/LoaderErrors", so the plain tests below can use
// LoaderErrors without a clash.
class LoaderErrors : public testing::TestWithParam<Case> {};

TEST_P(LoaderErrors, NameFileLineAndColumn) {
    const Case& c = GetParam();
    scene_test::SceneDir dir;
    const auto file = dir.write("s.json", c.scene);
    for (auto& [name, text] : c.others)
        dir.write(name, text);
    // For a fault in an included file the at() call also guards the table: it throws if the row
    // names a file that it does not supply.
    const std::string& text = c.inFile == "s.json" ? c.scene : c.others.at(c.inFile);
    auto [line, col] = locate(text, c.at);
    // Searching for brackets can find only the first of the 300. That one already has three
    // containers around it (the root object, the "objects" array and object "a"), so the one 198
    // places further on has 201. It moves the expected column from 26 to 224. The brackets are
    // balanced, so depth is the only fault.
    if (c.what == std::string("values nested too deeply")) col += 198; // the first value 201 levels deep

    platform::World world;
    try {
        platform::loadScene(world, file);
        // Reached only when the load returns normally. An exception of another type passes the
        // catch below and fails the test as well.
        FAIL() << "loaded without error";
    } catch (const SceneError& e) {
        // The error carries the full path of the file at fault, written with forward slashes, not
        // the short name used in the include.
        EXPECT_EQ(e.file, (dir.path() / c.inFile).generic_string());
        EXPECT_EQ(e.position.line, line) << e.what();
        EXPECT_EQ(e.position.column, col) << e.what();
        EXPECT_EQ(e.message.rfind(c.message, 0), 0u) << e.message;
        // Ties what() to the separate fields, so the text shown to a user and the values that code
        // reads cannot drift apart.
        EXPECT_EQ(std::string(e.what()),
                  e.file + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + e.message);
    }
}

INSTANTIATE_TEST_SUITE_P(Each, LoaderErrors, testing::ValuesIn(kCases), testparam::ByWhat{});

// "håll" takes six columns with its quotes, from 23 to 28, which puts the value 1 at column 38. A
// count of bytes would give 39.
TEST(LoaderErrors, ColumnsCountCharactersNotBytes) {
    platform::World world;
    try {
        platform::loadSceneText(world, "{\"objects\": [{\"name\": \"håll\", \"tag\": 1}]}", "s.json");
        FAIL();
    } catch (const SceneError& e) {
        EXPECT_EQ(e.position.line, 1);
        EXPECT_EQ(e.position.column, 38); // "å" is one character of two bytes
    }
}

// Without the mark the 3 stands at column 23, and it has to stay there: counted as one character
// the mark would give 24, as three bytes 26.
TEST(LoaderErrors, AByteOrderMarkDoesNotShiftPositions) {
    platform::World world;
    try {
        // A hexadecimal escape takes in every hex digit that follows, so the text after the mark
        // must not begin with one; the brace ends it.
        platform::loadSceneText(world, "\xEF\xBB\xBF{\"objects\": [{\"name\": 3}]}", "s.json");
        FAIL();
    } catch (const SceneError& e) {
        EXPECT_EQ(e.position.line, 1);
        EXPECT_EQ(e.position.column, 23); // the mark is no character of the line
    }
}

// The include's text has no ".." and its target is a readable, valid file, so the fault shows only
// once the link is followed to where it leads.
TEST(LoaderErrors, AnIncludeThatLinksOutOfTheScenesFolder) {
    scene_test::SceneDir outside, dir;
    outside.write("secret.json", "{}");
    std::filesystem::create_symlink(outside.path() / "secret.json", dir.path() / "link.json");
    const auto file = dir.write("s.json", "{\"include\": [\"link.json\"]}");
    platform::World world;
    try {
        platform::loadScene(world, file);
        FAIL();
    } catch (const SceneError& e) {
        EXPECT_EQ(e.message, "include \"link.json\" leads outside the scene's folder");
        // Points at the include's string in the including file: "{", the key, the colon, a space
        // and "[" fill the first 13 columns.
        EXPECT_EQ(e.position.column, 14);
    }
}

// With no text read there is no position to give, so what() goes straight from the path to the
// message, without the line and column that the table's errors carry.
TEST(LoaderErrors, UnreadableSceneFile) {
    platform::World world;
    try {
        platform::loadScene(world, "/nonexistent/trainspin.json");
        FAIL();
    } catch (const SceneError& e) {
        EXPECT_STREQ(e.what(), "/nonexistent/trainspin.json: cannot read the scene file");
    }
}

TEST(LoaderErrors, SyntaxErrorAtTheEndOfTheFile) {
    platform::World world;
    try {
        platform::loadSceneText(world, "{\n  \"objects\": [\n", "s.json");
        FAIL();
    } catch (const SceneError& e) {
        EXPECT_EQ(e.position.line, 3);
        EXPECT_EQ(e.position.column, 1);
        // Looks for the words anywhere in the message, so text before or after them does not
        // matter.
        EXPECT_NE(e.message.find("syntax error"), std::string::npos) << e.message;
    }
}

} // namespace
