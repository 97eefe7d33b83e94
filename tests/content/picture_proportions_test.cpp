// Pictures keep their proportions: every flat quad of the packaged scene that shows a picture
// is as much wider than tall as the picture is, so a round sun stays round and a ticket is not
// stretched. Interface images are placed by their own rectangles and are not quads.
#include "asset_files.h"

#include "platform/render/material.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"
#include "platform/scene/scene_loader.h"
#include "platform/world.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

// Quads that may show their picture in other proportions, and why. A new entry needs its reason.
struct Exception {
    std::string_view object;
    std::string_view why;
};
constexpr std::array<Exception, 1> kExceptions{{
    {"sky", "a vertical gradient, the same in every column: a few columns stretched sideways draw it"},
}};

bool excepted(std::string_view object) {
    for (const Exception& e : kExceptions)
        if (e.object == object) return true;
    return false;
}

// The picture's size: the built PNG, else the width and height its SVG declares.
bool pictureSize(const std::string& texturePath, double& width, double& height, std::string& why) {
    const std::string name = fs::path(texturePath).filename().string();
    const fs::path png = fs::path(TRAINSPIN_BINARY_DIR) / "assets" / (texturePath + ".png");
    content_test::PngSize size;
    if (fs::is_regular_file(png) && content_test::readPngSize(png, size, why)) {
        width = size.width;
        height = size.height;
        return true;
    }
    std::ifstream in(fs::path(TRAINSPIN_SOURCE_DIR) / "content/art" / (name + ".svg"));
    std::stringstream text;
    text << in.rdbuf();
    std::smatch m;
    const std::string svg = text.str();
    if (!std::regex_search(svg, m,
                           std::regex(R"(<svg[^>]*\swidth="([0-9.]+)\"[^>]*\sheight="([0-9.]+)\")"))) {
        why = "no built picture and no SVG size for " + texturePath;
        return false;
    }
    width = std::stod(m[1]);
    height = std::stod(m[2]);
    return true;
}

// The object's scale in the scene: its own times its parents' (the quads are not turned
// against their parents about z, so the factors multiply axis by axis).
platform::Vec3 sceneScale(const platform::GameObject& obj) {
    platform::Vec3 s = obj.transform().localScale();
    for (const platform::GameObject* p = obj.parent(); p; p = p->parent())
        s *= p->transform().localScale();
    return s;
}

TEST(PictureProportions, EveryTexturedQuadMatchesItsPicture) {
    platform::World world;
    platform::World::Current scope(world);
    world.log().setEcho(nullptr);
    world.assets().setRoot(fs::path(TRAINSPIN_BINARY_DIR) / "assets");
    platform::loadScene(world, fs::path(TRAINSPIN_SOURCE_DIR) / "content/scene/trainspin.json");

    int checked = 0;
    for (const auto& obj : world.objects()) {
        const auto* renderer = obj->getComponent<platform::MeshRenderer>();
        if (!renderer || !renderer->mesh || renderer->mesh->name != "quad") continue;
        const auto material = renderer->sharedMaterial();
        if (!material || !material->mainTexture || material->mainTexture->path.empty()) continue;
        if (excepted(obj->name())) continue;
        SCOPED_TRACE(obj->name() + " showing " + material->mainTexture->path);
        double w = 0, h = 0;
        std::string why;
        ASSERT_TRUE(pictureSize(material->mainTexture->path, w, h, why)) << why;
        const platform::Vec3 s = sceneScale(*obj);
        const double quad = std::abs(s.x / s.y), picture = w / h;
        EXPECT_NEAR(quad / picture, 1.0, 0.01)
            << "quad " << s.x << " x " << s.y << ", picture " << w << " x " << h;
        ++checked;
    }
    EXPECT_GT(checked, 10) << "the scene's quads were not found";
}

} // namespace
