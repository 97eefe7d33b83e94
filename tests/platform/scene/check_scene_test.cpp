// The scene check names each object, tag, clip and asset that a type's code looks up and the
// scene or the assets lack, and each asset path of the scene file that the assets lack.
#include "../audio/wav_bytes.h"
#include "png_bytes.h"
#include "scene_test_types.h"

#include "platform/scene/check_scene.h"
#include "platform/scene/registry.h"
#include "platform/scene/scene_loader.h"
#include "platform/world.h"

#include <gtest/gtest.h>

namespace {

// Plants gaps between what component code looks up and what a small scene and asset folder hold,
// then compares the lines returned by the scene check with the gaps planted. The registrations at
// namespace scope put the types in the registry during static initialisation, so a test can find
// its type by name. Each test loads a scene from text into its own world, then passes that world,
// the loader's result and the type to checkScene. The lines come back in a fixed order, which the
// tests rely on: gaps in the type's code first, then those of the scene text, with line and
// column.
class Needy : public platform::Component {};
// Each list mixes names that exist with names that do not, so the test also shows that a found
// name gives no line. The two clip gaps differ: "anim" is there without a clip "run", while
// "nobody" is no object at all and is reported as a missing object. Asset paths carry no
// extension.
const platform::Registration<Needy> kNeedy{"scene_test.Needy",
                                           {},
                                           {.objects = {"present", "absent", "sleeping"},
                                            .tags = {"here", "gone"},
                                            .clips = {{"anim", "walk"}, {"anim", "run"}, {"nobody", "x"}},
                                            .assets = {"Textures/have", "audio/voice", "Textures/lack"}}};

// The object "sleeping" is inactive and still counts as present, so only "absent" is listed among
// the plain object names.
TEST(CheckScene, ListsWhatTheSceneAndAssetsLack) {
    scene_test::SceneDir assets;
    const std::uint8_t pixel[4] = {255, 0, 0, 255};
    const auto png = pngBytes(1, 1, pixel);
    assets.write("Textures/have.png", std::string(png.begin(), png.end()));
    const auto wav = test::WavBytes{}.pcm16({0.5f, -0.5f}).build();
    assets.write("audio/voice.wav", std::string(wav.begin(), wav.end()));
    platform::World world;
    world.assets().setRoot(assets.path());
    // The indentation inside the raw string is part of the scene text. The value "Textures/lack2"
    // starts on its fifth line after 89 characters, hence 5:90 below; moving the JSON about
    // changes the expected position.
    const auto info = platform::loadSceneText(world, R"({"objects": [
        {"name": "present", "tag": "here"},
        {"name": "sleeping", "active": false},
        {"name": "anim", "components": [{"type": "AnimationPlayer", "clips": [{"name": "walk", "length": 1}]}]},
        {"name": "quad", "components": [{"type": "MeshRenderer", "material": {"texture": "Textures/lack2"}}]}
    ]})",
                                              "s.json");
    const auto lines = platform::checkScene(world, info, {platform::Registry::find("scene_test.Needy")});
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "missing object \"absent\" (scene_test.Needy)",
                         "missing tag \"gone\" (scene_test.Needy)",
                         "missing clip \"run\" on \"anim\" (scene_test.Needy)",
                         "missing object \"nobody\" (scene_test.Needy)",
                         "missing asset \"Textures/lack\" (scene_test.Needy)",
                         "s.json:5:90: missing asset \"Textures/lack2\"",
                     }));
}

// A class with two callables, whose code sends names by name: two right, three wrong.
class Caller : public platform::Component {
  public:
    void spin() {}
    void cf_idle() {}
    std::span<const platform::Callable> callables() const override {
        // The returned span only points at the table, so the table is static to outlive the call.
        static const platform::Callable table[] = {platform::method<&Caller::spin>("spin"),
                                                   platform::method<&Caller::cf_idle>("cf_idle")};
        return table;
    }
};
// The check names the source line of a bad call, and this constant predicts it: four lines down
// stands sendsOwn("spni"). Adding or removing a line between the two, or moving that call to
// another line, means changing the 4.
const int kCallsLine = __LINE__ + 4;
const platform::Registration<Caller> kCaller{
    "scene_test.Caller",
    {},
    {.calls = {platform::sendsOwn("spin"), platform::sends("wheel", "cf_idle"), platform::sendsOwn("spni"),
               platform::sends("wheel", "cf_idel"), platform::sends("whee", "spin")}}};

// A name can fail in two ways: the receiver exists but has no such callable ("missing method"), or
// there is no receiver ("missing object", with the method named in brackets). Code calls, buttons
// and animation events are each tried with a right name as well, which must give no line.
TEST(CheckScene, EveryMethodNameHasAComponentThatAnswersIt) {
    platform::World world;
    const auto info = platform::loadSceneText(world, R"({"objects": [
        {"name": "wheel", "components": [{"type": "scene_test.Caller"}]},
        {"name": "flag", "components": [{"type": "UIButton", "target": "wheel", "method": "spin"},
                                        {"type": "UIButton", "targetName": "wheel", "method": "spn"},
                                        {"type": "UIButton", "targetName": "ghost", "method": "spin"}]},
        {"name": "pivot", "components": [{"type": "scene_test.Caller"}, {"type": "AnimationPlayer", "clips": [
            {"name": "wave", "length": 1, "events": [{"time": 0, "function": "cf_idle"},
                                                     {"time": 1, "function": "cf_idel"}]}]}]}
    ]})",
                                              "s.json");
    const auto lines = platform::checkScene(world, info, {platform::Registry::find("scene_test.Caller")});
    const std::string code = "tests/platform/scene/check_scene_test.cpp:" + std::to_string(kCallsLine) + ":";
    // Stops the test here on a wrong count, since the lines below index up to 5.
    ASSERT_EQ(lines.size(), 6u);
    EXPECT_TRUE(lines[0].starts_with(code)) << lines[0];
    EXPECT_TRUE(lines[0].ends_with(": missing method \"spni\" (scene_test.Caller)")) << lines[0];
    EXPECT_TRUE(lines[1].ends_with(": missing method \"cf_idel\" on \"wheel\" (scene_test.Caller)"))
        << lines[1];
    EXPECT_TRUE(lines[2].ends_with(": missing object \"whee\" (scene_test.Caller calls \"spin\")"))
        << lines[2];
    EXPECT_EQ(lines[3], "s.json:4:95: missing method \"spn\" on \"wheel\" (button)");
    // The column is that of the method's value, not of "ghost": on that line "ghost" starts at
    // column 76 and "spin" at 95.
    EXPECT_EQ(lines[4], "s.json:5:95: missing object \"ghost\" (button \"spin\")");
    // An event's function is looked up on the object that holds the player, here "pivot". Its
    // Caller answers "cf_idle", so only the second event is listed.
    EXPECT_EQ(lines[5], "s.json:8:78: missing method \"cf_idel\" on \"pivot\" (animation event \"wave\")");
}

// When nothing is lacking the result is an empty list, not a line that says so.
TEST(CheckScene, NothingMissing) {
    platform::World world;
    const auto info = platform::loadSceneText(world, R"({"objects": [{"name": "x"}]})", "s.json");
    EXPECT_TRUE(platform::checkScene(world, info, {platform::Registry::find("scene_test.Peer")}).empty());
}

} // namespace
