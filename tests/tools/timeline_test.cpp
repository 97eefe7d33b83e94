// The timeline picture: lanes in their order, bars over their durations (cut by a stop of every
// tween, ended by the next clip of a looping one), routines from start to end, and marks.
#include "tools/timeline.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The width of the first bar whose tooltip starts with `label`, or -1.
double barWidth(const std::string& svg, const std::string& label) {
    // The space after the label stops it from matching a longer word that begins the same way. The
    // tooltip sits inside its bar, so the nearest rect before it is the bar itself; a missing
    // label gives -1, which no expected width equals.
    const auto title = svg.find("<title>" + label + " ");
    if (title == std::string::npos) return -1;
    const auto rect = svg.rfind("<rect", title);
    // The 7 skips the characters of the attribute's name, equals sign and opening quote, leaving
    // the number up to the closing quote.
    const auto w = svg.find("width=\"", rect) + 7;
    return std::stod(svg.substr(w, svg.find('"', w) - w));
}

TEST(Timeline, DrawsBarsOverTheirDurations) {
    // The stop at 2.0 names no object and cuts both tweens begun at 1.0, while the clip at 2.5
    // ends the looping one on the same object.
    const std::vector<std::string> trace = {
        R"({"t":1.0,"frame":60,"type":"routine","name":"startNormalSector","object":"spinCylinder"})",
        R"({"t":1.0,"frame":60,"type":"tween","object":"spinCylinder","kind":"rotate","seconds":2.5,"call":"determineRotation"})",
        R"({"t":1.0,"frame":60,"type":"tween","object":"junaikkuna","kind":"move","seconds":4})",
        R"({"t":1.0,"frame":60,"type":"clip","object":"handleft_pivot","op":"crossFade","clip":"handleft_idle","length":2,"loop":true})",
        R"({"t":2.0,"frame":120,"type":"tween-stop","all":true,"count":2})",
        R"({"t":2.5,"frame":150,"type":"clip","object":"handleft_pivot","op":"play","clip":"handleft_startPointing","length":1})",
        R"({"t":3.0,"frame":180,"type":"routine-end","name":"startNormalSector","object":"spinCylinder","how":"done"})",
        R"({"t":3.0,"frame":180,"type":"audio","object":"soundHandler","channel":4,"op":"play","clip":"ambience","seconds":6})",
        R"({"t":3.5,"frame":210,"type":"flag","name":"spinning","value":false})",
        R"({"t":3.5,"frame":210,"type":"anim-event","object":"handleft_pivot","clip":"handleft_startPointing","method":"cf_idel","found":false})",
    };
    const std::string svg = tools::Timeline::draw(trace, 10);
    const double perSecond = 14;
    // Asked for 2.5 seconds from 1.0, the tween would be 35 wide; the stop at 2.0 leaves 1 second,
    // so 14.
    EXPECT_EQ(barWidth(svg, "rotate \u2192 determineRotation"), 1 * perSecond); // cut at 2 s
    EXPECT_EQ(barWidth(svg, "move"), 1 * perSecond);
    // From 1.0 to 2.5 makes 1.5 * 14 = 21, not the 28 of the clip's own length of 2 seconds.
    EXPECT_EQ(barWidth(svg, "crossFade handleft_idle"), 1.5 * perSecond); // until the next clip
    EXPECT_EQ(barWidth(svg, "play handleft_startPointing"), 1 * perSecond);
    // The width comes from the pair of routine and routine-end lines, 1.0 to 3.0, as the start
    // line carries no duration.
    EXPECT_EQ(barWidth(svg, "startNormalSector"), 2 * perSecond);
    EXPECT_EQ(barWidth(svg, "ambience"), 6 * perSecond);
    // Lanes: the fixed ones, then objects and channels as they first appear.
    std::vector<std::string> lanes;
    // Each lane's name is the text after this attribute, which is 15 characters long, up to the
    // next tag. The search depends on lane names being the only text written at this size.
    for (auto at = svg.find("font-size=\"11\">"); at != std::string::npos;
         at = svg.find("font-size=\"11\">", at + 1))
        lanes.push_back(svg.substr(at + 15, svg.find('<', at) - at - 15));
    // An audio lane is named by object and channel together, so two channels of one object would
    // not share a lane.
    EXPECT_EQ(lanes, (std::vector<std::string>{"game", "flags", "routines", "spinCylinder", "junaikkuna",
                                               "handleft_pivot", "soundHandler #4"}));
    EXPECT_NE(svg.find("<title>spinning=false 3.5 s</title>"), std::string::npos);
    // The event's found value of false is what this fill colour shows.
    EXPECT_NE(svg.find("fill=\"#e74c3c\"><title>cf_idel 3.5 s</title>"), std::string::npos); // unanswered
    EXPECT_EQ(tools::Timeline::draw(trace, 10), svg); // the same trace, the same picture
}

TEST(Timeline, TextIsEscaped) {
    const std::string svg =
        tools::Timeline::draw({R"({"t":0.5,"frame":30,"type":"log","text":"a <b> & \"c\""})"}, 1);
    // The escaped form must be there and the raw tag must not, since a name or text drawn as it
    // stands would break the markup.
    EXPECT_NE(svg.find("a &lt;b&gt; &amp; &quot;c&quot;"), std::string::npos);
    EXPECT_EQ(svg.find("<b>"), std::string::npos);
    // Control characters, which XML does not allow even as references, show as \xNN.
    const std::string named = tools::Timeline::draw(
        {R"({"t":0.5,"frame":30,"type":"call","object":"a\u0001b\u001f","method":"m\u0007"})"}, 1);
    EXPECT_NE(named.find(">a\\x01b\\x1f<"), std::string::npos) << "the lane's name";
    EXPECT_NE(named.find("<title>m\\x07 0.5 s</title>"), std::string::npos);
    // The cast matters where char is signed: bytes of UTF-8 text above 0x7f would be negative
    // there and wrongly count as control characters. Newlines are allowed.
    for (char c : named)
        EXPECT_FALSE(static_cast<unsigned char>(c) < 0x20 && c != '\n') << int(c);
}

TEST(Timeline, AFileDrawsWhatItWasGivenLineByLineAsDrawDoes) {
    const std::vector<std::string> trace = {
        R"({"t":1.0,"frame":60,"type":"routine","name":"startNormalSector","object":"spinCylinder"})",
        R"({"t":1.0,"frame":60,"type":"clip","object":"handleft_pivot","op":"crossFade","clip":"handleft_idle","length":2,"loop":true})",
        R"({"t":3.0,"frame":180,"type":"routine-end","name":"startNormalSector","object":"spinCylinder","how":"done"})",
        R"({"t":3.5,"frame":210,"type":"flag","name":"spinning","value":false})",
    };
    // The process id keeps test processes running at the same time from writing to one another's
    // file.
    const std::string file = testing::TempDir() + "timeline-" + std::to_string(::getpid()) + ".svg";
    tools::Timeline timeline;
    std::string error;
    ASSERT_TRUE(timeline.open(file, error)) << error;
    for (const std::string& line : trace)
        timeline.add(line);
    // The file is read only after close, which gets the same 10 that draw gets below; a different
    // value could make the two pictures differ.
    ASSERT_TRUE(timeline.close(10));
    // Binary mode keeps the bytes as written, so the comparison is exact.
    std::ifstream in(file, std::ios::binary);
    const std::string written{std::istreambuf_iterator<char>(in), {}};
    EXPECT_EQ(written, tools::Timeline::draw(trace, 10));
    std::remove(file.c_str());
}

} // namespace
