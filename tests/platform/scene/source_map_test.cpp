// The position scanner and the JSON parser agree on every text: a text the parser accepts has a
// position for each of its values, and one it rejects (or cannot hold) is a located syntax error.
#include "platform/scene/source_map.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>

namespace {

using platform::Position;
using platform::SourceDocument;
using platform::SourceSyntaxError;
using namespace std::string_literals;

// GoogleTest accepts only letters, digits and underscores in parameter names, so "a lone slash"
// becomes "a_lone_slash". Two descriptions that differ only in punctuation would give the same
// name, which it refuses. The cast is needed because isalnum is undefined for negative char
// values.
std::string testName(const char* what) {
    std::string n;
    for (const char* p = what; *p; ++p)
        n += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return n;
}

// Lines and columns count from 1. With an empty key, keyAt is not checked.
struct Accepted {
    const char* what;
    std::string text;
    std::string key; // a key of the root object (empty: none)
    Position keyAt;
    Position valueAt; // of root[key], or of the root
};

// Texts with an embedded NUL need the s suffix, as a plain literal would be cut off there. A lone
// CR takes a column but starts no new line: in the key-and-colon row it is column 10, the colon 11
// and the value 13. CR LF does start a line, and the byte order mark takes no column, so the key
// after it is still at 2.
const Accepted kAccepted[] = {
    {"a line comment ended by a carriage return", "{\"a\": 1 // note\r}", "a", {1, 2}, {1, 7}},
    {"a line comment ended by a NUL", "{\"a\": 1 // note\0}"s, "a", {1, 2}, {1, 7}},
    {"a line comment ended by CR LF", "{// c\r\n\"a\": 2}", "a", {2, 1}, {2, 6}},
    {"a line comment at the very end", "{\"a\": 3} // done", "a", {1, 2}, {1, 7}},
    {"a block comment before a value", "{\"a\": /* x */ 4}", "a", {1, 2}, {1, 15}},
    {"a block comment holding // and a CR", "{/* // \r */\"a\": 5}", "a", {1, 12}, {1, 17}},
    {"a comment between key and colon", "{\"a\" // c\r: 6}", "a", {1, 2}, {1, 13}},
    {"a NUL after the document ends it", "{\"a\": 7}\0 garbage"s, "a", {1, 2}, {1, 7}},
    {"an escaped key", "{\"\\u0061\": [1, 2]}", "a", {1, 2}, {1, 12}},
    {"a number before a comment", "{\"a\": -1.5e3/* c */}", "a", {1, 2}, {1, 7}},
    {"a bare number", "42", "", {}, {1, 1}},
    {"a byte order mark", "\xEF\xBB\xBF{\"a\": null}", "a", {1, 2}, {1, 7}},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of the
// type. A failure then shows the description instead of the raw bytes of the struct.
void PrintTo(const Accepted& c, std::ostream* os) {
    *os << c.what;
}

class SourceMapAccepts : public testing::TestWithParam<Accepted> {};

TEST_P(SourceMapAccepts, PlacesEveryValue) {
    const Accepted& c = GetParam();
    SourceDocument doc = SourceDocument::parse(c.text);
    // A std::function, because a lambda held in an auto variable cannot call itself by name.
    // Looping over a JSON object gives its values, so keys are checked separately below.
    std::function<void(const nlohmann::json&)> walk = [&](const nlohmann::json& v) {
        EXPECT_TRUE(doc.contains(v)) << v.dump();
        if (v.is_structured())
            for (const auto& e : v)
                walk(e);
    };
    walk(doc.root());
    const nlohmann::json& value = c.key.empty() ? doc.root() : doc.root()[c.key];
    EXPECT_EQ(doc.positionOf(value).line, c.valueAt.line);
    EXPECT_EQ(doc.positionOf(value).column, c.valueAt.column);
    if (!c.key.empty()) {
        EXPECT_EQ(doc.keyPositionOf(doc.root(), c.key).line, c.keyAt.line);
        EXPECT_EQ(doc.keyPositionOf(doc.root(), c.key).column, c.keyAt.column);
    }
}

INSTANTIATE_TEST_SUITE_P(Each, SourceMapAccepts, testing::ValuesIn(kAccepted),
                         [](const auto& info) { return testName(info.param.what); });

struct Rejected {
    const char* what;
    std::string text;
    Position at;
    std::string message; // a part of it
};

// The position is where the scan had to give up, or where the offending token starts. The unclosed
// comment's text is 15 characters long, so its error is at 16, just past the end. The lone slash
// is at 9, but the error is at 10, where a second slash or a star was needed. Overflowing numbers
// and repeated keys are placed at their first character.
const Rejected kRejected[] = {
    {"a number too large for a double", "{\n  \"a\": 1e999\n}", {2, 8}, "number overflow parsing '1e999'"},
    {"a negative one in an array", "[1, -2e400]", {1, 5}, "number overflow"},
    {"an unclosed block comment", "{\"a\": 1 /* open", {1, 16}, "missing closing '*/'"},
    {"a NUL inside a block comment", "{\"a\": 1 /* \0 */}"s, {1, 12}, "missing closing '*/'"},
    {"a NUL inside an object", "{\"a\": 1\0}"s, {1, 8}, "syntax error"},
    {"a lone slash", "{\"a\": 1 / }", {1, 10}, "syntax error"},
    {"a key given twice", "{\"a\": 1, \"a\": 2}", {1, 10}, "duplicate key \"a\""},
    {"values nested too deeply",
     std::string(300, '[') + std::string(300, ']'),
     {1, 202},
     "nested too deeply"},
    {"an empty text", "", {1, 1}, "syntax error"},
};

void PrintTo(const Rejected& c, std::ostream* os) {
    *os << c.what;
}

class SourceMapRejects : public testing::TestWithParam<Rejected> {};

// FAIL() returns from the test, so an accepted text is reported at once. An exception of another
// type is not caught here and fails the test as well.
TEST_P(SourceMapRejects, WithAPosition) {
    const Rejected& c = GetParam();
    try {
        SourceDocument::parse(c.text);
        FAIL() << "accepted";
    } catch (const SourceSyntaxError& e) {
        EXPECT_EQ(e.position.line, c.at.line) << e.what();
        EXPECT_EQ(e.position.column, c.at.column) << e.what();
        EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Each, SourceMapRejects, testing::ValuesIn(kRejected),
                         [](const auto& info) { return testName(info.param.what); });

} // namespace
