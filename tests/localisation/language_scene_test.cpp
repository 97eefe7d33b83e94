// The packaged language pieces: the flag button and the title as the scene file builds them.
#include "localisation/languageManager.h"

#include "platform/render/mesh_renderer.h"
#include "platform/render/texture.h"
#include "platform/render/ui_button.h"
#include "platform/render/ui_image.h"
#include "platform/scene/scene_loader.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <string>

using platform::World;

namespace {

// In index order, as the manager's flags must be; the checks below use a position here as the
// expected stored index.
const char* const kLanguages[] = {"eng", "swe", "fin", "fra", "pol", "dnk", "nor"};

// Pictures stand in for the built assets, named by their paths.
void providePictures(World& w) {
    for (const char* l : kLanguages)
        for (const std::string& path :
             {std::string("Textures/flag_") + l, "Textures/text_" + std::string(l) + "_drumvalk"}) {
            auto t = std::make_shared<platform::Texture>();
            // The name is what follows the first slash, so "Textures/flag_fin" is named
            // "flag_fin". The checks recognise a picture by this name.
            t->name = path.substr(path.find('/') + 1);
            t->path = path;
            w.textures().store(path, t);
        }
}

} // namespace

// Runs the real scene file, so it also covers what the file itself wires up: the order of the
// flags, the image, and the button's binding to the manager.
TEST(LanguageScenePieces, TheFlagButtonCyclesTheSevenFlagsAndTheTitleFollows) {
    World w;
    World::Current s(w);
    w.log().setEcho(nullptr);
    w.setDeviceLanguage(platform::SystemLanguage::Polish);
    // The pictures go in before the scene is loaded, so that the paths it names already have a
    // texture.
    providePictures(w);
    platform::loadScene(w, TRAINSPIN_SOURCE_DIR "/content/scene/language.json");
    w.begin();

    platform::GameObject* button = w.find("LanguageButton");
    ASSERT_NE(button, nullptr);
    auto* manager = button->getComponent<languageManager>();
    ASSERT_NE(manager, nullptr);
    ASSERT_EQ(manager->flags.size(), 7u);
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(manager->flags[i]);
        EXPECT_EQ(manager->flags[i]->name, std::string("flag_") + kLanguages[i]);
    }

    auto* image = button->getComponent<platform::UIImage>();
    auto* click = button->getComponent<platform::UIButton>();
    auto* title = w.find("drumvalktext")->getComponent<platform::MeshRenderer>();
    ASSERT_TRUE(image && click && title);
    EXPECT_EQ(w.settings().getInt("vormelsi", -1), 4); // a Polish device
    // Polish is index 4, so the seven taps visit 5, 6, 0, 1, 2, 3 and 4. That covers every flag
    // once, crosses the wrap and ends where it began.
    for (int tap = 1; tap <= 7; ++tap) {
        const int index = (4 + tap) % 7;
        SCOPED_TRACE(index);
        // The tap goes through the button and not straight to the manager; a missing binding in
        // the scene file would leave the index unchanged.
        EXPECT_EQ(click->click(), 1);
        EXPECT_EQ(w.settings().getInt("vormelsi", -1), index);
        EXPECT_EQ(image->sprite->name, std::string("flag_") + kLanguages[index]);
        EXPECT_EQ(title->sharedMaterial()->mainTexture->name,
                  std::string("text_") + kLanguages[index] + "_drumvalk");
    }
}
