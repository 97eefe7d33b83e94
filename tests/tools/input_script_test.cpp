// Input scripts: the grammar, line by line, and malformed lines named by file and line.
#include "tools/input_script.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using tools::InputScript;
using tools::ScriptError;
using Verb = tools::ScriptEvent::Verb;

// Turns script text into events and checks each field, or checks the exact error text for lines
// that break the grammar. Two tables carry most of the cases: one pairs a line with the event it
// must give, the other pairs a text with its full message, and a loop over each table does the
// comparing. Separate tests cover offsets, line counting, recordings and paths that cannot be
// loaded. The file name given to the parser is a mere label for messages; just the loading test
// touches the disk.
struct Good {
    const char* line;
    double time;
    Verb verb;
    int finger;
    const char* name;
    float x, y;   // the point, or the offset of a named target
    float dx, dy; // swipe
    double seconds;
};

// Fields a verb does not use are expected to be zero or empty, so a row also shows that nothing
// spills into them. In a named target the plus sign ends the name and the number after it may have
// its own sign: +-12 is an offset of -12. Quotes allow a name with a space in it.
const Good kGood[] = {
    {"0 touch-begin 0 100 200", 0, Verb::TouchBegin, 0, "", 100, 200, 0, 0, 0},
    {"1.5 touch-move 3 -10 20.5", 1.5, Verb::TouchMove, 3, "", -10, 20.5f, 0, 0, 0},
    {"2 touch-end 0 @spinCylinder", 2, Verb::TouchEnd, 0, "spinCylinder", 0, 0, 0, 0, 0},
    {"2 touch-cancel 1", 2, Verb::TouchCancel, 1, "", 0, 0, 0, 0, 0},
    {"3 mouse-move 5 6", 3, Verb::MouseMove, 0, "", 5, 6, 0, 0, 0},
    {"3 mouse-down @LanguageButton+-12,30.5", 3, Verb::MouseDown, 0, "LanguageButton", -12, 30.5f, 0, 0, 0},
    {"3 mouse-up 0 0   # lifted", 3, Verb::MouseUp, 0, "", 0, 0, 0, 0, 0},
    {"4 tap @button_start_inside", 4, Verb::Tap, 0, "button_start_inside", 0, 0, 0, 0, 0},
    {"  18\tswipe @spinCylinder+120,-80 0 220 0.2", 18, Verb::Swipe, 0, "spinCylinder", 120, -80, 0, 220,
     0.2},
    {"5 tap @\"bg 1\"+1,2", 5, Verb::Tap, 0, "bg 1", 1, 2, 0, 0, 0},
    {"6 swipe 10 20 -300 0 0", 6, Verb::Swipe, 0, "", 10, 20, -300, 0, 0},
};

TEST(InputScript, ParsesEachVerb) {
    // Each row is parsed as a script of its own, so its event is the only one and its line number
    // is 1.
    for (const Good& g : kGood) {
        SCOPED_TRACE(g.line);
        const InputScript s = InputScript::parse(g.line, "t.input");
        ASSERT_EQ(s.events.size(), 1u);
        const tools::ScriptEvent& e = s.events[0];
        EXPECT_EQ(e.time, g.time);
        EXPECT_EQ(e.verb, g.verb);
        EXPECT_EQ(e.finger, g.finger);
        EXPECT_EQ(e.target.name, g.name);
        // An empty name marks a plain screen point; with a name, the same two columns of the table
        // hold the offset from that object.
        const platform::Vec2 xy = e.target.name.empty() ? e.target.point : e.target.offset;
        EXPECT_EQ(xy, platform::Vec2(g.x, g.y));
        EXPECT_EQ(e.delta, platform::Vec2(g.dx, g.dy));
        EXPECT_EQ(e.seconds, g.seconds);
        EXPECT_EQ(e.line, 1);
    }
}

TEST(InputScript, OffsetsInPixelsOrInSharesOfTheObjectsSize) {
    struct Case {
        const char* line;
        platform::Vec2 pixels, share;
    };
    // Each axis picks its unit by itself: +10,50% gives 10 pixels across and a share of 0.5
    // upward. The unit not used stays 0 on that axis, and percentages are divided by 100, so
    // -15.5% becomes -0.155.
    const Case cases[] = {
        {"1 tap @wheel+23%,-15.5%", {0, 0}, {0.23f, -0.155f}},
        {"1 tap @wheel+10,50%", {10, 0}, {0, 0.5f}},
        {"1 tap @wheel+-100%,4", {0, 4}, {-1, 0}},
        {"1 tap @wheel+120,-80", {120, -80}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const tools::ScriptTarget t = InputScript::parse(c.line, "t.input").events.at(0).target;
        EXPECT_EQ(t.name, "wheel");
        EXPECT_EQ(t.offset, c.pixels);
        EXPECT_EQ(t.offsetShare, c.share);
    }
}

TEST(InputScript, CommentsAndBlankLinesAreSkippedAndLinesCounted) {
    const InputScript s =
        InputScript::parse("# the demo\n\n   \n1 tap 5 5 # start\r\n# end\n2 tap 6 6", "t.input");
    ASSERT_EQ(s.events.size(), 2u);
    EXPECT_EQ(s.events[0].line, 4);
    // Had skipped lines not been counted, this would be 2, and error messages would point to the
    // wrong line.
    EXPECT_EQ(s.events[1].line, 6);
}

struct Bad {
    const char* text;
    const char* message;
};

const Bad kBad[] = {
    {"tap 1 2", "t.input:1: expected a time in seconds, got \"tap\""},
    {"1", "t.input:1: a verb must follow the time"},
    {"-1 tap 1 2", "t.input:1: the time must not be negative"},
    {"nan tap 1 2", "t.input:1: expected a time in seconds, got \"nan\""},
    {"1 tuch-begin 0 1 2", "t.input:1: unknown verb \"tuch-begin\""},
    {"1 touch-begin 0 1", "t.input:1: touch-begin needs a position: X Y or @Name"},
    {"1 touch-begin 100 1", "t.input:1: finger must be a whole number from 0 to 31, got \"100\""},
    {"1 touch-begin 1.5 1 2", "t.input:1: finger must be a whole number from 0 to 31, got \"1.5\""},
    {"1 touch-begin 32 1 2", "t.input:1: finger must be a whole number from 0 to 31, got \"32\""},
    {"1 touch-cancel", "t.input:1: touch-cancel needs a finger number"},
    {"1 touch-move 0 x 2", "t.input:1: expected X in pixels, got \"x\""},
    {"1 tap 1 2 3", "t.input:1: unexpected \"3\" after tap"},
    {"1 tap @", "t.input:1: \"@\": @ needs an object name"},
    {"1 tap @a+1",
     "t.input:1: \"@a+1\": expected @Name, @Name+DX,DY or @Name+DX%,DY% (offsets at most 1000000)"},
    {"1 tap @a+1,y",
     "t.input:1: \"@a+1,y\": expected @Name, @Name+DX,DY or @Name+DX%,DY% (offsets at most 1000000)"},
    {"1 tap @a+1e9,0",
     "t.input:1: \"@a+1e9,0\": expected @Name, @Name+DX,DY or @Name+DX%,DY% (offsets at most 1000000)"},
    {"1 tap @a+1%%,2",
     "t.input:1: \"@a+1%%,2\": expected @Name, @Name+DX,DY or @Name+DX%,DY% (offsets at most 1000000)"},
    {"1 tap @a+%,2",
     "t.input:1: \"@a+%,2\": expected @Name, @Name+DX,DY or @Name+DX%,DY% (offsets at most 1000000)"},
    {"1e300 tap 1 2", "t.input:1: a time in seconds must be at most 1000000 in size, got \"1e300\""},
    {"1000001 tap 1 2", "t.input:1: a time in seconds must be at most 1000000 in size, got \"1000001\""},
    {"1 tap -2e6 2", "t.input:1: X in pixels must be at most 1000000 in size, got \"-2e6\""},
    {"1 swipe 0 0 1 1 1e7",
     "t.input:1: the swipe's length in seconds must be at most 1000000 in size, got \"1e7\""},
    {"1 swipe 0 0 1e39 1 1", "t.input:1: DX in pixels must be at most 1000000 in size, got \"1e39\""},
    {"1 tappppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp",
     "t.input:1: unknown verb "
     "\"tapppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppppp...\""},
    {"1 tap @\"bg 1", "t.input:1: a quote is not closed"},
    {"1 swipe @a 10 0", "t.input:1: swipe needs TARGET DX DY SECONDS"},
    {"1 swipe @a 10 0 -1", "t.input:1: the swipe's length must not be negative"},
    {"1 tap 1 2\n\n2 mouse-down 1", "t.input:3: mouse-down needs a position: X Y or @Name"},
    {"1 step 2", "t.input:1: a frame lasts from 0 to 1 seconds"},
    {"1 step", "t.input:1: step needs the frame's length in seconds"},
    {"1 screen 0 10", "t.input:1: expected a width in pixels (a whole number from 1 to 16384), got \"0\""},
    {"1 mouse-down 1 2 3", "t.input:1: expected a mouse button (a whole number from 0 to 2), got \"3\""},
    {"0 seed -1", "t.input:1: expected a seed (a whole number from 0 to 4294967295), got \"-1\""},
    {"0.1 step 0.1\n0.1 tap 1 2",
     "t.input:2: a recording (a script with step lines) holds no taps or swipes"},
};

TEST(InputScript, MalformedLinesNameFileAndLine) {
    for (const Bad& b : kBad) {
        SCOPED_TRACE(b.text);
        try {
            InputScript::parse(b.text, "t.input");
            // This records the failure without leaving the test, so the remaining rows are still
            // tried.
            ADD_FAILURE() << "parsed";
        } catch (const ScriptError& e) {
            // The whole message is compared, so a change of wording in the parser has to be made
            // in the table too.
            EXPECT_STREQ(e.what(), b.message);
        }
    }
}

TEST(InputScript, ARecordingKeepsItsFramesSeedAndExactNumbers) {
    const InputScript s = InputScript::parse("0 seed 42\n0 screen 320 200\n0.0820000001 step 0.0166666675\n"
                                             "0.075 touch-begin 0 64.4000015 100\n0.08 mouse-up 1 2 1\n",
                                             "r.input");
    // The step line is what makes this a recording; the script at the end of the test has none and
    // is not one.
    EXPECT_TRUE(s.recording());
    EXPECT_EQ(s.seed, 42u);
    // Five lines give four events, because the seed is kept on the script itself and not as an
    // event.
    ASSERT_EQ(s.events.size(), 4u);
    EXPECT_EQ(s.events[0].width, 320);
    // The touch after this step has an earlier time, 0.075 s, yet stays behind it: the events keep
    // the file's order here and are not sorted by time.
    EXPECT_EQ(s.events[1].time, 0.0820000001);
    // Nine significant digits are enough to bring a float back exactly, so the comparison allows
    // no tolerance. The field is a double and has to be narrowed first.
    EXPECT_EQ(static_cast<float>(s.events[1].seconds), 0.0166666675f);
    EXPECT_EQ(s.events[2].target.point.x, 64.4000015f);
    // The third number of a mouse line is the button; the other lines in these tests that leave it
    // out are valid too.
    EXPECT_EQ(s.events[3].button, 1);
    EXPECT_FALSE(InputScript::parse("0 tap 1 2", "t.input").recording());
}

TEST(InputScript, AFolderOrAnAbsentFileIsNoInputFile) {
    const std::string folder = std::filesystem::temp_directory_path().string();
    struct Case {
        std::string path;
        const char* message;
    };
    // Both paths fail before a line is read, so the message starts with the path alone and has no
    // line number. The folder gets a message of its own instead of the general one for unreadable
    // files.
    for (const Case& c : {Case{folder, "is a folder, not an input file"},
                          Case{folder + "/trainspin-no-such-input.txt", "cannot read the input file"}}) {
        try {
            InputScript::load(c.path);
            ADD_FAILURE() << "loaded " << c.path;
        } catch (const ScriptError& e) {
            EXPECT_EQ(std::string(e.what()), c.path + ": " + c.message);
        }
    }
}

} // namespace
