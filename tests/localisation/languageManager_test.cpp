/*
 * Checks how the start screen picks, shows and stores its language as an index into a list of
 * flags. At world.begin() the manager takes the stored index or, if there is none, one derived
 * from the device language; flagButtonClicked then steps to the next flag and stores it. The flag
 * image, the title texture and the static getCurrentLanguage all follow that index. The fixture
 * builds the scene in launch and records the settings writes; tests that need settings of their
 * own open a second world inside it.
 */
#include "localisation/languageManager.h"

#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/render/ui_image.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

using platform::SystemLanguage;
using platform::Texture;
using platform::World;

namespace {

// The settings key under which the language index is stored; the tests seed it and read it back
// directly.
constexpr const char* kKey = "vormelsi";

std::shared_ptr<Texture> namedTexture(std::string name) {
    auto t = std::make_shared<Texture>();
    t->name = std::move(name);
    return t;
}

// The start screen: the flag button with its image and seven flags, and the title quad.
struct LanguageScene : testing::Test {
    // The listener logs the settings writes in order, which lets a test tell "stored again with
    // the same value" from "not stored at all".
    LanguageScene() : scope(world) {
        world.log().setEcho(nullptr);
        world.settings().setListener([this](const std::string& key, int value) {
            writes.push_back({key, value});
        });
    }

    // Builds the objects and starts the scene, as a launch does.
    languageManager& launch(SystemLanguage device, std::optional<int> stored = std::nullopt) {
        world.setDeviceLanguage(device);
        // The seed has to be in place before world.begin(), where the manager reads it. The log is
        // cleared right after, so writes holds only what the manager stores itself.
        if (stored) world.settings().setInt(kKey, *stored);
        writes.clear();
        for (const char* lang : {"eng", "swe", "fin", "fra", "pol", "dnk", "nor"}) {
            const std::string name = std::string("text_") + lang + "_drumvalk";
            // A test may mark a title as missing before it calls launch; storing a texture here
            // regardless would undo that.
            if (!world.textures().knownMissing("Textures/" + name))
                world.textures().store("Textures/" + name, namedTexture(name));
        }
        title = &world.createObject("drumvalktext").addComponent<platform::MeshRenderer>();
        auto& button = world.createObject("LanguageButton");
        image = &button.addComponent<platform::UIImage>();
        auto& manager = button.addComponent<languageManager>();
        // The position in this list is the language index: 0 is English and 6 is Norwegian. The
        // flags must be filled in before world.begin(), which shows the first one.
        for (const char* f :
             {"flag_eng", "flag_swe", "flag_fin", "flag_fra", "flag_pol", "flag_dnk", "flag_nor"})
            manager.flags.push_back(namedTexture(f));
        world.begin();
        return manager;
    }

    std::string shownFlag() const { return image->sprite ? image->sprite->name : "(none)"; }
    // The title quad may lack a material, or have one without a texture; both read as "(none)"
    // instead of dereferencing null.
    std::string shownTitle() const {
        auto t = title->sharedMaterial() ? title->sharedMaterial()->mainTexture : nullptr;
        return t ? t->name : "(none)";
    }

    // The world must be declared before scope, which is built from it and destroyed before it.
    World world;
    World::Current scope;
    std::vector<std::pair<std::string, int>> writes;
    platform::UIImage* image = nullptr;
    platform::MeshRenderer* title = nullptr;
};

} // namespace

TEST_F(LanguageScene, FirstLaunchTakesTheDeviceLanguageWhenListed) {
    struct Case {
        SystemLanguage device;
        std::optional<int> written; // what the launch stores, if anything
        int index;
        SystemLanguage spoken;
        const char* flag;
    };
    const Case cases[] = {
        {SystemLanguage::English, 0, 0, SystemLanguage::English, "flag_eng"},
        {SystemLanguage::Swedish, 1, 1, SystemLanguage::Swedish, "flag_swe"},
        {SystemLanguage::Finnish, 2, 2, SystemLanguage::Finnish, "flag_fin"},
        {SystemLanguage::French, 3, 3, SystemLanguage::French, "flag_fra"},
        {SystemLanguage::Polish, 4, 4, SystemLanguage::Polish, "flag_pol"},
        {SystemLanguage::Danish, 5, 5, SystemLanguage::Danish, "flag_dnk"},
        // Norwegian is reached only with the flag button; unlisted languages keep English.
        {SystemLanguage::Norwegian, std::nullopt, 0, SystemLanguage::English, "flag_eng"},
        {SystemLanguage::German, std::nullopt, 0, SystemLanguage::English, "flag_eng"},
        {SystemLanguage::Unknown, std::nullopt, 0, SystemLanguage::English, "flag_eng"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(platform::languageName(c.device)));
        // A new world for each row starts with no stored index, so every row is a first launch.
        // The object has no image and there is no title quad, so the manager must also cope
        // without them.
        World w;
        World::Current s(w);
        std::vector<std::pair<std::string, int>> seen;
        w.settings().setListener([&](const std::string& k, int v) { seen.push_back({k, v}); });
        w.setDeviceLanguage(c.device);
        auto& m = w.createObject("LanguageButton").addComponent<languageManager>();
        // Seven empty entries are enough here, as only the number of flags matters to the index.
        m.flags.resize(7);
        w.begin();
        if (c.written) {
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0], std::make_pair(std::string(kKey), *c.written));
        } else {
            // When the device language is not listed, English is used but not stored, so the key
            // stays absent.
            EXPECT_TRUE(seen.empty());
            EXPECT_FALSE(w.settings().hasKey(kKey));
        }
        EXPECT_EQ(m.currentFlagIndex(), c.index);
        EXPECT_EQ(languageManager::getCurrentLanguage(), c.spoken);
    }
}

TEST_F(LanguageScene, FirstLaunchOnAFrenchDeviceShowsTheFrenchFlagAndTitle) {
    launch(SystemLanguage::French);
    EXPECT_EQ(world.settings().getInt(kKey, -1), 3);
    EXPECT_EQ(shownFlag(), "flag_fra");
    EXPECT_EQ(shownTitle(), "text_fra_drumvalk");
}

// Starts at the stored 5, steps to 6, and the next tap wraps round to 0, which is English. The
// German device plays no part, because an index is already stored.
TEST_F(LanguageScene, TheTitleFollowsTheStoredIndexAndFallsBackToEnglish) {
    auto& m = launch(SystemLanguage::German, 5);
    EXPECT_EQ(shownTitle(), "text_dnk_drumvalk");
    m.flagButtonClicked();
    EXPECT_EQ(shownTitle(), "text_nor_drumvalk");
    m.flagButtonClicked();
    EXPECT_EQ(shownTitle(), "text_eng_drumvalk");
}

TEST_F(LanguageScene, AMissingTitleTextureLeavesTheTitleEmpty) {
    // Must come before launch, which skips paths already known to be missing. Index 2 then finds
    // no texture, and the title stays empty instead of showing another language.
    world.textures().storeMissing("Textures/text_fin_drumvalk");
    launch(SystemLanguage::Finnish);
    EXPECT_EQ(shownTitle(), "(none)");
}

// The French device alone would give 3; the stored 4 wins, and the launch writes nothing.
TEST_F(LanguageScene, AStoredIndexWinsOverTheDeviceAndIsNotRewritten) {
    auto& m = launch(SystemLanguage::French, 4);
    EXPECT_TRUE(writes.empty());
    EXPECT_EQ(m.currentFlagIndex(), 4);
    EXPECT_EQ(shownFlag(), "flag_pol");
}

TEST_F(LanguageScene, EveryTapStepsToTheNextLanguageAndStoresIt) {
    auto& m = launch(SystemLanguage::German, 4);
    // From index 4 of seven flags: 5, 6, then 7 % 7 = 0, then 1. Each tap must cause exactly one
    // write.
    const int expected[] = {5, 6, 0, 1};
    const char* flagsShown[] = {"flag_dnk", "flag_nor", "flag_eng", "flag_swe"};
    for (int i = 0; i < 4; ++i) {
        m.call("flagButtonClicked"); // as the button's click binding does
        EXPECT_EQ(m.currentFlagIndex(), expected[i]);
        EXPECT_EQ(shownFlag(), flagsShown[i]);
    }
    const std::vector<std::pair<std::string, int>> all = {{kKey, 5}, {kKey, 6}, {kKey, 0}, {kKey, 1}};
    EXPECT_EQ(writes, all);
}

// No manager object exists here: the static call works from the settings of the current world
// alone. Anything outside 0 to 6, or an absent key, means English.
TEST(languageManagerStatic, CurrentLanguageFollowsTheStoredIndex) {
    World w;
    World::Current s(w);
    EXPECT_EQ(languageManager::getCurrentLanguage(), SystemLanguage::English) << "absent";
    const std::pair<int, SystemLanguage> cases[] = {
        {-1, SystemLanguage::English},
        {0, SystemLanguage::English},
        {1, SystemLanguage::Swedish},
        {2, SystemLanguage::Finnish},
        {3, SystemLanguage::French},
        {4, SystemLanguage::Polish},
        {5, SystemLanguage::Danish},
        {6, SystemLanguage::Norwegian},
        {7, SystemLanguage::English},
        {99, SystemLanguage::English},
        {-2147483647 - 1, SystemLanguage::English},
    };
    for (auto [stored, language] : cases) {
        w.settings().setInt(kKey, stored);
        EXPECT_EQ(languageManager::getCurrentLanguage(), language) << stored;
    }
}

// With three flags the valid indices are 0 to 2. A stored value outside them shows the first flag
// but is neither clamped nor overwritten until a tap.
TEST_F(LanguageScene, AStoredIndexOutsideTheFlagsShowsEnglishAndIsKept) {
    for (int stored : {7, 99, -3, INT_MAX, INT_MIN}) {
        SCOPED_TRACE(stored);
        World w;
        World::Current s(w);
        w.settings().setInt(kKey, stored);
        auto& button = w.createObject("LanguageButton");
        auto& img = button.addComponent<platform::UIImage>();
        auto& m = button.addComponent<languageManager>();
        m.flags = {namedTexture("flag_eng"), namedTexture("flag_swe"), namedTexture("flag_fin")};
        w.begin();
        ASSERT_TRUE(img.sprite);
        EXPECT_EQ(img.sprite->name, "flag_eng");
        EXPECT_EQ(w.settings().getInt(kKey, 0), stored);
        EXPECT_EQ(m.currentFlagIndex(), stored);
        // The next tap brings the index back to the first language.
        m.flagButtonClicked();
        // Stepping blindly would not give 0: (7 + 1) % 3 is 2, -3 + 1 is -2, and INT_MAX + 1
        // overflows. A tap from an index outside the list has to restart at the first flag.
        EXPECT_EQ(w.settings().getInt(kKey, -1), 0);
        EXPECT_EQ(img.sprite->name, "flag_eng");
    }
}
