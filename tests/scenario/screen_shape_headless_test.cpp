// The conductor and the wheel on every screen shape, in the packaged game: the conductor whole
// beside the wheel he points at from 21:9 to the tallest phones, at the table's scale, and fitted
// again when the screen turns mid-game.
#include "flow/spinnerHandler.h"
#include "packaged_game.h"
#include "platform/render/camera.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Box {
    float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
    void add(const platform::Vec3& p) {
        x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
    }
    float midX() const { return (x0 + x1) / 2; }
    float midY() const { return (y0 + y1) / 2; }
};

// Where a picture (a unit quad on the object) shows on the screen.
void addPicture(PackagedGame& game, const char* name, Box& box) {
    const platform::Camera* camera = platform::Camera::main(game.world);
    const platform::GameObject* o = game.world.find(name);
    ASSERT_TRUE(camera && o) << name;
    const platform::Mat4 m = o->transform().localToWorldMatrix();
    for (float x : {-0.5f, 0.5f})
        for (float y : {-0.5f, 0.5f})
            box.add(camera->worldToScreenPoint(platform::Vec3(m * platform::Vec4(x, y, 0, 1))));
}

Box conductorBox(PackagedGame& game) {
    Box b;
    for (const char* part : {"c_body", "c_handleft", "c_handright"})
        addPicture(game, part, b);
    return b;
}

Box bodyBox(PackagedGame& game) {
    Box b;
    addPicture(game, "c_body", b);
    return b;
}

// The wheel's face: its rim seen through the camera.
Box wheelBox(PackagedGame& game) {
    const platform::Camera* camera = platform::Camera::main(game.world);
    const platform::Mat4 m = game.world.find("spinCylinder")->transform().localToWorldMatrix();
    Box b;
    for (int i = 0; i < 16; ++i) {
        const float a = glm::radians(22.5f * static_cast<float>(i));
        b.add(camera->worldToScreenPoint(
            platform::Vec3(m * platform::Vec4(0.5f * std::cos(a), 0.5f * std::sin(a), 0, 1))));
    }
    return b;
}

// At his post, at the size the table gives: whole across and at the top, cut by the bottom
// edge no higher than his waist (the middle of his picture), and beside the wheel, which is
// all in view.
void expectWholeBesideTheWheel(PackagedGame& game, int w, int h, float scale) {
    const Box c = conductorBox(game), body = bodyBox(game), wheel = wheelBox(game);
    EXPECT_NEAR(game.world.find("Conductor")->transform().localScale().x, scale, 1e-6);
    EXPECT_GE(c.x0, 0) << "cut at the left";
    EXPECT_LE(c.x1, w) << "cut at the right";
    EXPECT_LE(c.y1, h) << "cut at the top";
    EXPECT_GT(body.midY(), 0) << "cut above the waist";
    EXPECT_GE(wheel.x0, 0);
    EXPECT_LE(wheel.x1, w);
    EXPECT_GE(wheel.y0, 0);
    EXPECT_LE(wheel.y1, h);
    EXPECT_LT(wheel.midX(), body.x0) << "the wheel on his left";
    EXPECT_LT(body.y0, wheel.y1) << "beside it, not below it";
    EXPECT_GT(body.y1, wheel.y0) << "beside it, not below it";
}

const struct Screen {
    int width, height;
    const char* label;
    float scale;
} kScreens[] = {
    {2560, 1080, "16:9", 1.0f},
    {1920, 1080, "16:9", 1.0f},
    {1700, 1024, "5:3", 0.95f},
    {1280, 800, "16:10", 0.9f},
    {1500, 1000, "3:2", 0.85f},
    {2048, 1536, "4:3", 0.8f},
    {1280, 1024, "5:4", 0.75f},
    {1024, 1024, "3:4", 0.7f},
    {768, 1024, "3:4", 0.7f},
    {820, 1180, "2:3", 0.65f},
    {800, 1280, "10:16", 0.6f},
    {768, 1280, "3:5", 0.55f},
    {1080, 1920, "9:16", 0.5f},
    {1080, 2340, "smaller portrait than ever", 0.2f},
    {390, 844, "smaller portrait than ever", 0.2f},
};

TEST(ScreenShapeHeadless, TheConductorStandsWholeBesideTheWheelOnEveryShape) {
    for (const Screen& s : kScreens) {
        SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
        PackagedGame game("1.0 tap @button_start_inside\n", s.width, s.height);
        game.runUntil(18);
        ASSERT_FALSE(game.logLines().empty());
        EXPECT_EQ(game.logLines()[0], s.label);
        expectWholeBesideTheWheel(game, s.width, s.height, s.scale);
    }
}

// Taller than 9:16 the table's small scale stays, and the two stand together in the middle.
TEST(ScreenShapeHeadless, OnTheTallestPhonesTheWheelAndTheConductorStandTogetherInTheMiddle) {
    for (const auto& [w, h] : {std::pair{1080, 2340}, std::pair{390, 844}, std::pair{1080, 2640}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        PackagedGame game("1.0 tap @button_start_inside\n", w, h);
        game.runUntil(18);
        const Box c = bodyBox(game), wheel = wheelBox(game);
        EXPECT_GT(c.midY(), wheel.y0) << "his middle level with the wheel";
        EXPECT_LT(c.y1, wheel.y1);
        Box pair = wheel;
        pair.add({c.x0, c.y0, 0});
        pair.add({c.x1, c.y1, 0});
        EXPECT_NEAR(pair.midY(), h / 2.0f, h / 6.0f);
        EXPECT_NEAR(pair.midX(), w / 2.0f, w / 6.0f);
    }
}

// A phone turned mid-game: the fit runs again with the same rows, logs again, and the conductor
// standing at his post stands at the new one, whole, at the new size. Turned while he greets in
// the middle, he goes to the new post when the welcome brings him to the wheel.
TEST(ScreenShapeHeadless, TurningTheScreenMidGameFitsTheConductorAgain) {
    PackagedGame game("1.0 tap @button_start_inside\n"
                      "20 screen 1080 1920\n"
                      "25 screen 2560 1080\n"
                      "30 screen 820 1180\n");
    game.runUntil(19.9);
    expectWholeBesideTheWheel(game, 1920, 1080, 1.0f);
    game.runUntil(20.2);
    expectWholeBesideTheWheel(game, 1080, 1920, 0.5f);
    game.runUntil(25.2);
    expectWholeBesideTheWheel(game, 2560, 1080, 1.0f);
    game.runUntil(30.2);
    expectWholeBesideTheWheel(game, 820, 1180, 0.65f);
    const std::vector<std::string> labels = [&] {
        std::vector<std::string> out;
        for (const std::string& line : game.logLines())
            if (line.rfind("camera aspect ratio:", 0) != 0) out.push_back(line);
        return out;
    }();
    EXPECT_EQ(labels, (std::vector<std::string>{"16:9", "9:16", "16:9", "2:3"}));
    EXPECT_FALSE(spinnerHandler::spinning) << "the wheel stays free";

    PackagedGame turned("1.0 tap @button_start_inside\n6 screen 820 1180\n");
    turned.runUntil(18);
    expectWholeBesideTheWheel(turned, 820, 1180, 0.65f);
}

// A toddler aiming at the start button must not hit the flag instead: the flag is smaller
// than the start button at every shape, yet a finger wide on a phone held sideways (at least
// 14% of the shorter side: about 9 mm on a phone 64 mm across).
TEST(ScreenShapeHeadless, TheFlagIsSmallerThanTheStartButtonAndStillAFingerWide) {
    const std::pair<int, int> screens[] = {{2560, 1080}, {1920, 1080}, {844, 390},   {2048, 1536},
                                           {820, 1180},  {1080, 1920}, {1080, 2340}, {390, 844}};
    for (const auto& [w, h] : screens) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        PackagedGame game("", w, h);
        game.runUntil(0.5);
        const auto flag = tools::screenSizeOf(game.world, *game.world.find("LanguageButton"));
        ASSERT_TRUE(flag);
        Box start;
        addPicture(game, "button_start_inside", start);
        EXPECT_LT(flag->x, start.x1 - start.x0);
        EXPECT_LT(flag->y, start.y1 - start.y0);
        EXPECT_GE(std::min(flag->x, flag->y), 0.14f * std::min(w, h));
    }
}

// The packaged demo's swipes are shares of the wheel's size: every screen size sees the same
// spins come to rest on the same sectors.
TEST(ScreenShapeHeadless, TheDemoPlaysAlikeAtEveryScreenSize) {
    std::ifstream in(TRAINSPIN_SOURCE_DIR "/content/scene/demo.input");
    std::stringstream demo;
    demo << in.rdbuf();
    auto outcomes = [&](int w, int h) {
        PackagedGame game(demo.str(), w, h);
        game.runUntil(60);
        std::vector<std::string> out;
        for (const auto& e : game.events("rest"))
            out.push_back(e["outcome"].get<std::string>());
        return out;
    };
    const std::vector<std::string> wide = outcomes(1920, 1080);
    ASSERT_EQ(wide.size(), 6u);
    for (const auto& [w, h] :
         {std::pair{960, 540}, std::pair{2560, 1080}, std::pair{820, 1180}, std::pair{390, 844}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h));
        EXPECT_EQ(outcomes(w, h), wide);
    }
}

} // namespace
