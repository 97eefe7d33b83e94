#include "platform/backend/gles/texture_upload.h"
#include "platform/backend/sdl/offscreen_renderer.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/rect_transform.h"
#include "platform/render/ui_image.h"
#include "platform/render/ui_text.h"
#include "platform/world.h"
#include "png_bytes.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

using namespace platform;

namespace {

// The pixel positions in the interface test depend on this height: 80 interface pixels cover 10
// real ones at 90 high.
constexpr int W = 160, H = 90;

// Holds ints rather than bytes, so that the values can be compared and subtracted without
// wrapping.
struct Rgb {
    int r, g, b;
};

// One offscreen context for the whole suite: bringing up GL takes a while.
class Offscreen : public ::testing::Test {
  protected:
    // A failed init is not reported here; it leaves its reason in why, and SetUp() then skips each
    // test with that text.
    static void SetUpTestSuite() {
        shots = new sdl::OffscreenRenderer();
        shots->init(&why);
    }
    static void TearDownTestSuite() {
        delete shots;
        shots = nullptr;
    }
    void SetUp() override {
        // A skip raised in SetUp() also keeps the test body from running, so the bodies can use
        // the renderer without asking again.
        if (!shots->ready()) GTEST_SKIP() << "no OpenGL ES here: " << why;
        world.log().setEcho(nullptr);
        // Has to match the size passed to renderToPixels(), or screenOf() would give positions in
        // a picture of another size.
        world.input().setScreenSize(W, H);
        auto& camObj = world.createObject("Main Camera");
        camObj.setTag("MainCamera");
        camera = &camObj.addComponent<Camera>();
        world.begin();
    }

    // Makes a new Material on each call, so a change to one quad's colour or offset can't reach
    // another, even when both use the same texture.
    MeshRenderer& quad(const std::string& name, Vec3 pos, Vec3 scale, Vec4 color,
                       std::shared_ptr<Texture> tex = nullptr) {
        auto& o = world.createObject(name);
        o.transform().setPosition(pos);
        o.transform().setLocalScale(scale);
        auto& r = o.addComponent<MeshRenderer>();
        r.mesh = Mesh::quad();
        auto m = std::make_shared<Material>();
        m->color = color;
        m->mainTexture = std::move(tex);
        r.setSharedMaterial(m);
        return r;
    }
    // Returns void because ASSERT_TRUE leaves its function with a plain return.
    void render() {
        std::string err;
        ASSERT_TRUE(shots->renderToPixels(world, W, H, pixels, &err)) << err;
    }
    // Row 0 is the bottom of the picture, matching the camera's y-up screen points, so no flip is
    // needed. At four bytes a pixel, (5, 5) starts at byte (5 * 160 + 5) * 4 = 3220. A point
    // outside the picture is clamped and reads the nearest edge pixel.
    Rgb at(Vec2 p) const {
        const int x = std::clamp(int(p.x), 0, W - 1), y = std::clamp(int(p.y), 0, H - 1);
        const auto* px = &pixels[(size_t(y) * W + size_t(x)) * 4];
        return {px[0], px[1], px[2]};
    }
    Vec2 screenOf(Vec3 worldPoint) const { return Vec2(camera->worldToScreenPoint(worldPoint)); }

    // Static, so that it outlives the single tests; the world and the pixels below are new for
    // each one.
    static inline sdl::OffscreenRenderer* shots = nullptr;
    static inline std::string why;
    World world;
    Camera* camera = nullptr;
    std::vector<std::uint8_t> pixels;
};

// The tolerance absorbs rounding in blending and filtering, and applies to each channel
// separately.
void expectNear(Rgb got, Rgb want, int tolerance, const char* what) {
    EXPECT_NEAR(got.r, want.r, tolerance) << what;
    EXPECT_NEAR(got.g, want.g, tolerance) << what;
    EXPECT_NEAR(got.b, want.b, tolerance) << what;
}

TEST_F(Offscreen, AQuadAppearsWhereTheCameraPutsIt) {
    const Vec3 centre{3, 1, 10};
    quad("red", centre, {2, 2, 1}, {1, 0, 0, 1});
    render();
    const Vec2 c = screenOf(centre);
    expectNear(at(c), {255, 0, 0}, 2, "centre of the quad");
    // A scale of 2 puts the edges 1 unit from the centre, so 0.9 is still inside and 1.2, used
    // below, is outside.
    expectNear(at(screenOf(centre + Vec3{0.9f, 0.9f, 0})), {255, 0, 0}, 2, "inside its top-right corner");
    // A corner far from the quad serves as the reference for the background, so the test needn't
    // know the exact clear colour.
    const Rgb sky = at({2, 2});
    EXPECT_LT(sky.r, 200) << "outside the quad: the clear colour";
    EXPECT_GT(sky.b, 200);
    expectNear(at(screenOf(centre + Vec3{1.2f, 0, 0})), sky, 2, "just right of the quad");
    expectNear(at(screenOf(centre + Vec3{0, 1.2f, 0})), sky, 2, "just above the quad");
    EXPECT_GT(c.x, W / 2.0f) << "x to the right";
    EXPECT_GT(c.y, H / 2.0f) << "y up";
}

TEST_F(Offscreen, NearerOpaqueHidesFartherAndTranslucentBlends) {
    quad("near", {-2, 0, 8}, {2, 2, 1}, {0, 1, 0, 1});
    quad("far", {-2, 0, 12}, {4, 4, 1}, {1, 0, 0, 1}); // drawn later, but behind
    quad("back", {2, 0, 12}, {2, 2, 1}, {1, 0, 0, 1});
    quad("glass", {2, 0, 10}, {2, 2, 1}, {0, 0, 1, 0.5f});
    quad("ghost", {2, 0, 9}, {2, 2, 1}, {1, 1, 1, 0}); // fully faded: draws nothing
    // Read before drawing, since earlier tests may already have raised the shared counter.
    const int detours = shots->renderer()->stats().depthDetours;
    render();
    EXPECT_EQ(shots->renderer()->stats().depthDetours, detours + 1)
        << "the target has no depth buffer: drawn through one that has";
    expectNear(at(screenOf({-2, 0, 8})), {0, 255, 0}, 2, "depth test");
    // Half of blue over red gives (128, 0, 128). The ghost is white and nearer, so it would
    // lighten this pixel if its zero alpha were ignored.
    expectNear(at(screenOf({2, 0, 10})), {128, 0, 128}, 3, "half blue over red");
}

TEST_F(Offscreen, TheDepthTargetIsLetGoWhenFramesNoLongerNeedIt) {
    // Two opaque quads drawn nearer one first: only the depth test gives the picture, drawn
    // through the renderer's depth target. Once the far one is gone, the frames that follow
    // draw in order; after 300 of them the target goes, and a frame that needs it again gets
    // it back.
    quad("near", {0, 0, 8}, {2, 2, 1}, {0, 1, 0, 1});
    MeshRenderer& far = quad("far", {0, 0, 12}, {4, 4, 1}, {1, 0, 0, 1});
    render();
    const gles::GlRenderer& gl = *shots->renderer();
    EXPECT_TRUE(gl.stats().depthTargetHeld);
    far.gameObject().setActive(false);
    for (int frame = 1; frame < 300; ++frame)
        render();
    EXPECT_TRUE(gl.stats().depthTargetHeld) << "kept through a short run of frames";
    render();
    EXPECT_FALSE(gl.stats().depthTargetHeld);
    far.gameObject().setActive(true);
    render();
    EXPECT_TRUE(gl.stats().depthTargetHeld);
    expectNear(at(screenOf({0, 0, 8})), {0, 255, 0}, 2, "depth test, with a new target");
}

TEST_F(Offscreen, TranslucentLayersBlendBackToFront) {
    quad("back", {0, 0, 14}, {4, 4, 1}, {1, 1, 1, 1});
    // Declared near first: the draw order must still be far to near.
    quad("nearRed", {0, 0, 9}, {2, 2, 1}, {1, 0, 0, 0.5f});
    // Drawn in the order of creation, the result would be (128, 64, 191), with red and blue
    // swapped, so the check below tells the two orders apart.
    quad("farBlue", {0, 0, 11}, {2, 2, 1}, {0, 0, 1, 0.5f});
    render();
    // white -> blue at 0.5 -> (128,128,255); then red at 0.5 -> (191,64,128)
    expectNear(at(screenOf({0, 0, 10})), {191, 64, 128}, 4, "far blue then near red");
}

TEST_F(Offscreen, TextureOffsetShiftsThePicture) {
    // Four texels across: red, red, green, green.
    const std::vector<std::uint8_t> px = {255, 0, 0, 255, 255, 0, 0, 255, 0, 255, 0, 255, 0, 255, 0, 255};
    auto tex = Texture::fromPixels("stripes", 4, 1, px);
    auto& plain = quad("plain", {-2.5f, 0, 10}, {4, 2, 1}, {1, 1, 1, 1}, tex);
    auto& shifted = quad("shifted", {2.5f, 0, 10}, {4, 2, 1}, {1, 1, 1, 1}, tex);
    // Set on this quad's own material; the texture that both quads use stays unchanged.
    shifted.material()->setTextureOffset("_MainTex", {0.5f, 0});
    render();
    // The quad is 4 wide, so 1 unit left of its centre is u = 0.25, in the red half, and 1 unit
    // right is u = 0.75, in the green.
    expectNear(at(screenOf({-2.5f - 1, 0, 10})), {255, 0, 0}, 3, "plain, left quarter");
    expectNear(at(screenOf({-2.5f + 1, 0, 10})), {0, 255, 0}, 3, "plain, right quarter");
    expectNear(at(screenOf({2.5f - 1, 0, 10})), {0, 255, 0}, 3, "shifted, left quarter");
    // u = 0.75 + 0.5 = 1.25, which wraps to 0.25 and so shows red.
    expectNear(at(screenOf({2.5f + 1, 0, 10})), {255, 0, 0}, 3, "shifted, right quarter wraps round");
    EXPECT_EQ(plain.sharedMaterial()->mainTextureOffset, Vec2(0, 0));

    shifted.material()->setTextureScale("_MainTex", {0.5f, 1});
    shifted.material()->setTextureOffset("_MainTex", {0, 0});
    render();
    // u = 0.75 * 0.5 = 0.375, inside the second red texel; without the scale this point would be
    // green.
    expectNear(at(screenOf({2.5f + 1, 0, 10})), {255, 0, 0}, 6, "half the texture across the quad");
}

// One-pixel black and white checks, N by N, as RGBA.
std::vector<std::uint8_t> checks(int n) {
    // Widened to size_t before multiplying, so the product isn't computed in int.
    std::vector<std::uint8_t> px(size_t(n) * n * 4);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            auto* p = &px[(size_t(y) * n + size_t(x)) * 4];
            // Neighbours differ both across and down, so an even block averages to about 128, the
            // grey that the tests look for.
            p[0] = p[1] = p[2] = (x + y) % 2 ? 255 : 0;
            p[3] = 255;
        }
    return px;
}

TEST_F(Offscreen, ADistantFinePatternAveragesOut) {
    // One-pixel black and white checks, far smaller on screen than in the texture: the
    // mipmaps make them grey instead of a random pick of black or white.
    const int n = 64;
    const std::vector<std::uint8_t> px = checks(n);
    quad("checks", {0, 0, 10}, {1, 1, 1}, {1, 1, 1, 1}, Texture::fromPixels("checks", n, n, px));
    render();
    const Rgb c = at(screenOf({0, 0, 10}));
    EXPECT_NEAR(c.r, 128, 20);
    EXPECT_NEAR(c.g, 128, 20);
}

TEST_F(Offscreen, APictureDrawnLargerLaterShowsItsFullDetail) {
    // Drawn far away the checks need only their coarse mip levels; brought close, the same
    // texture must show its black and white pixels again, not the grey of the coarse levels.
    const int n = 64;
    const std::vector<std::uint8_t> px = checks(n);
    MeshRenderer& r =
        quad("checks", {0, 0, 10}, {1, 1, 1}, {1, 1, 1, 1}, Texture::fromPixels("checks", n, n, px));
    render();
    EXPECT_NEAR(at(screenOf({0, 0, 10})).r, 128, 20);
    // Only the transform changes; the texture was already uploaded for the small size, which is
    // the case under test.
    r.gameObject().transform().setLocalScale({10, 10, 1});
    render();
    const Vec2 mid = screenOf({0, 0, 10});
    // Looks along 41 pixels for both extremes, because a single sample could fall on a blended
    // edge between two checks.
    int darkest = 255, brightest = 0;
    for (int dx = -20; dx <= 20; ++dx) {
        const int v = at(mid + Vec2(float(dx), 0)).r;
        darkest = std::min(darkest, v);
        brightest = std::max(brightest, v);
    }
    EXPECT_LT(darkest, 60);
    EXPECT_GT(brightest, 195);
}

TEST_F(Offscreen, APictureGetsItsFinerLevelsAgainInALargerWindow) {
    // Checks of 4 x 4 texels, a 256-texel picture drawn 64 pixels wide in a small window: only
    // its coarse levels go up (grey, or one-pixel checks at best). The same picture on a window
    // four times as large shows the checks again, uploaded anew with its finer levels.
    const int n = 256;
    std::vector<std::uint8_t> px(size_t(n) * n * 4, 255);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x)
            if (((x / 4) + (y / 4)) % 2) std::fill_n(&px[(size_t(y) * n + size_t(x)) * 4], 3, 0);
    // Filling the camera's height: 60 degrees up and down at distance 10.
    const float side = 2 * 10 * std::tan(glm::radians(30.0f));
    quad("checks", {0, 0, 10}, {side, side, 1}, {1, 1, 1, 1}, Texture::fromPixels("checks", n, n, px));
    std::string err;
    std::vector<std::uint8_t> small;
    ASSERT_TRUE(shots->renderToPixels(world, 40, 22, small, &err)) << err; // about 22 pixels for 256 texels
    const int uploads = shots->renderer()->stats().textureUploads;
    world.input().setScreenSize(4 * W, 4 * H);
    std::vector<std::uint8_t> large;
    ASSERT_TRUE(shots->renderToPixels(world, 4 * W, 4 * H, large, &err)) << err;
    EXPECT_EQ(shots->renderer()->stats().textureUploads, uploads + 1) << "uploaded again";
    // Along a row through the middle of a band of checks, the 4-texel checks are 5 or 6
    // pixels wide at 360 pixels for 256 texels: runs of black and of white.
    int darkest = 255, brightest = 0;
    const size_t row = size_t(2 * H + 3) * size_t(4 * W);
    for (int x = 2 * W - 30; x <= 2 * W + 30; ++x) {
        const int v = large[(row + size_t(x)) * 4];
        darkest = std::min(darkest, v);
        brightest = std::max(brightest, v);
    }
    EXPECT_LT(darkest, 30);
    EXPECT_GT(brightest, 225);
}

TEST_F(Offscreen, APictureFirstDrawnLargeAveragesOutWhenItMovesAway) {
    // Drawn large, the checks need no mipmaps and are uploaded as their one level; sent far
    // away, the same texture must get its coarser levels and show grey, not a pick of black
    // and white (or the black of a texture without the levels its filter asks for).
    const int n = 64;
    const std::vector<std::uint8_t> px = checks(n);
    MeshRenderer& r =
        quad("checks", {0, 0, 10}, {10, 10, 1}, {1, 1, 1, 1}, Texture::fromPixels("checks", n, n, px));
    render();
    const Vec2 mid = screenOf({0, 0, 10});
    EXPECT_TRUE(at(mid).r < 60 || at(mid).r > 195) << "close up, the checks show";
    // Taken after the close-up was drawn, so the texture's first upload is already counted and
    // only later ones show.
    const int uploads = shots->renderer()->stats().textureUploads;
    r.gameObject().transform().setLocalScale({1, 1, 1});
    render();
    EXPECT_NEAR(at(screenOf({0, 0, 10})).r, 128, 20);
    EXPECT_EQ(shots->renderer()->stats().textureUploads, uploads + 1) << "uploaded again, once";
    render();
    // Drawing again at the same size must not upload again; the finer levels it now has are
    // enough.
    EXPECT_EQ(shots->renderer()->stats().textureUploads, uploads + 1);
}

TEST_F(Offscreen, APictureOfferedAheadIsUploadedFromTheOfferWhenFirstDrawn) {
    // A red picture offered as green: the green shows, so the offer was used, not the file.
    const std::vector<std::uint8_t> red = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    std::vector<std::uint8_t> png = pngBytes(2, 2, red.data());
    auto tex = Texture::fromPng("red", png);
    ASSERT_NE(tex, nullptr);
    std::vector<std::uint8_t> green(red.size());
    // The vector starts zeroed, so setting bytes 1 and 3 of each pixel gives opaque green.
    for (size_t i = 0; i < green.size(); i += 4)
        green[i + 1] = green[i + 3] = 255;
    gles::PreparedTexture offer;
    // Prepared under the renderer's own limits, so that the offer is in a form this GPU can take.
    ASSERT_TRUE(gles::preparePixels(green, 2, 2, shots->renderer()->limits(), offer));
    gles::GlRenderer& gl = *shots->renderer();
    gl.offerPrepared(tex.get(), std::move(offer));
    EXPECT_GT(gl.offeredBytes(), 0u);

    render(); // nothing draws it yet: the offer stays
    EXPECT_GT(gl.offeredBytes(), 0u);
    quad("offered", {0, 0, 10}, {2, 2, 1}, {1, 1, 1, 1}, tex);
    render();
    expectNear(at(screenOf({0, 0, 10})), {0, 255, 0}, 2, "the offered pixels");
    EXPECT_EQ(gl.offeredBytes(), 0u) << "taken by the upload";
    // The PNG itself was never unpacked: the upload took its pixels from the offer alone.
    EXPECT_FALSE(tex->decoded());
    EXPECT_TRUE(gl.onGpu(tex.get()));

    // The first offer was moved into the renderer, so a second one has to be prepared.
    gles::PreparedTexture late;
    ASSERT_TRUE(gles::preparePixels(green, 2, 2, gl.limits(), late));
    gl.offerPrepared(tex.get(), std::move(late));
    EXPECT_EQ(gl.offeredBytes(), 0u) << "an offer for a texture on the GPU is not kept";
}

TEST_F(Offscreen, AnOfferWithoutCoarserLevelsGetsThemWhereItsDrawNeedsThem) {
    // Checks offered as their one level, for a red file, and drawn far away: grey shows, so
    // the offer was taken and halved into its chain, where the file would have shown red.
    const int n = 64;
    std::vector<std::uint8_t> red(size_t(n) * n * 4);
    for (size_t i = 0; i < red.size(); i += 4)
        red[i] = red[i + 3] = 255;
    auto tex = Texture::fromPng("red", pngBytes(n, n, red.data()));
    ASSERT_NE(tex, nullptr);
    gles::GlRenderer& gl = *shots->renderer();
    gles::PreparedTexture offer;
    ASSERT_TRUE(gles::preparePixels(checks(n), n, n, gl.limits(), offer, 0, false));
    ASSERT_EQ(offer.levels.size(), 1u);
    gl.offerPrepared(tex.get(), std::move(offer));
    const int uploads = gl.stats().textureUploads;
    quad("far", {0, 0, 10}, {1, 1, 1}, {1, 1, 1, 1}, tex);
    render();
    const Rgb c = at(screenOf({0, 0, 10}));
    EXPECT_NEAR(c.r, 128, 20);
    EXPECT_NEAR(c.g, 128, 20) << "grey from the offer, not the file's red";
    EXPECT_FALSE(tex->decoded());
    EXPECT_EQ(gl.stats().textureUploads, uploads + 1);
}

TEST_F(Offscreen, APictureStreamedFromItsFileDrawsAsItsPixelsDo) {
    // A picture with rows of their own, a fading left edge and a transparent top: drawn large
    // (its full size, no mipmaps) it goes up from its file a strip of rows at a time. The frame
    // must be the very frame the same pixels give when uploaded whole, the right way up and
    // with the trimmed quad's transparent part left out alike.
    const int w = 40, h = 70; // more rows than a strip holds, and not a multiple of it
    std::vector<std::uint8_t> top(size_t(w) * h * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            std::uint8_t* p = &top[(size_t(y) * w + size_t(x)) * 4];
            p[0] = std::uint8_t(y * 3);
            p[1] = std::uint8_t(255 - y * 3);
            p[2] = std::uint8_t(x * 6);
            p[3] = y < 20 ? 0 : std::uint8_t(std::min(255, x * 30)); // top rows first
        }
    std::vector<std::uint8_t> bottomFirst(top.size());
    for (int y = 0; y < h; ++y)
        std::memcpy(&bottomFirst[size_t(h - 1 - y) * w * 4], &top[size_t(y) * w * 4], size_t(w) * 4);
    quad("sky", {0, 0, 12}, {40, 40, 1}, {0.2f, 0.4f, 0.9f, 1});
    MeshRenderer& r =
        quad("picture", {0, 0, 10}, {8, 8, 1}, {1, 1, 1, 1}, Texture::fromPixels("whole", w, h, bottomFirst));
    render();
    const std::vector<std::uint8_t> whole = pixels;
    auto file = Texture::fromPng("streamed", pngBytes(w, h, top.data()));
    ASSERT_NE(file, nullptr);
    r.sharedMaterial()->mainTexture = file;
    const int uploads = shots->renderer()->stats().textureUploads;
    render();
    EXPECT_EQ(shots->renderer()->stats().textureUploads, uploads + 1);
    EXPECT_FALSE(file->decoded()) << "no copy of the whole picture kept";
    EXPECT_TRUE(file->hasAlpha());
    EXPECT_TRUE(pixels == whole);
}

TEST_F(Offscreen, APictureThatCannotBeDecodedDrawsWhite) {
    // A PNG whose chunks are intact but whose image data is not.
    const std::uint8_t red[] = {255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255, 255, 0, 0, 255};
    std::vector<std::uint8_t> png = pngBytes(2, 2, red);
    ASSERT_NE(Texture::fromPng("fine", png), nullptr);
    // In a PNG chunk the four-letter type follows a 4-byte big-endian length and comes before the
    // data and a 4-byte CRC. The two low length bytes are enough for a picture this small.
    const size_t idat = std::string(png.begin(), png.end()).find("IDAT");
    const size_t len = size_t(png[idat - 2]) << 8 | png[idat - 1];
    // The first data byte is the zlib header, whose low four bits must be 8 for deflate; 0xFF has
    // 15 there.
    png[idat + 4] = 0xFF; // not a zlib stream
    // The checksum is computed again over the type and the changed data, so the chunk still looks
    // intact and the failure comes from unpacking the pixels.
    std::uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = idat; i < idat + 4 + len; ++i) {
        crc ^= png[i];
        for (int k = 0; k < 8; ++k)
            crc = crc & 1 ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
    }
    crc ^= 0xFFFFFFFFu;
    // PNG stores the CRC with its highest byte first: i = 0 shifts by 24, i = 3 by 0.
    for (int i = 0; i < 4; ++i)
        png[idat + 4 + len + size_t(i)] = std::uint8_t(crc >> (24 - 8 * i));
    auto broken = Texture::fromPng("broken", png);
    // Loading succeeds even so, because the image data isn't unpacked until the picture is needed.
    ASSERT_NE(broken, nullptr);

    World::Current scope(world);
    world.log().capture(true);
    quad("tinted", {0, 0, 10}, {2, 2, 1}, {0, 1, 1, 1}, broken);
    render();
    expectNear(at(screenOf({0, 0, 10})), {0, 255, 255}, 2, "white times the colour");
    // One draw of the broken picture logs one line.
    EXPECT_EQ(world.log().lines().size(), 1u);
}

TEST_F(Offscreen, InterfaceIsDrawnOnTopAndTextShows) {
    quad("red", {0, 0, 2}, {10, 10, 1}, {1, 0, 0, 1}); // fills the screen, close to the camera
    auto& img = world.createObject("panel");
    auto& rt = img.addComponent<RectTransform>();
    rt.anchor = {0, 0};
    rt.pivot = {0, 0};
    rt.size = {80, 80}; // interface pixels: 10 x 10 screen pixels on a 90-pixel-high screen
    img.addComponent<UIImage>().color = {0, 1, 0, 1};

    auto& label = world.createObject("label");
    auto& lrt = label.addComponent<RectTransform>();
    lrt.anchor = {0.5f, 0.5f};
    lrt.size = {400, 200};
    auto& text = label.addComponent<UIText>();
    text.text = "WWW";
    text.fontSize = 200;
    text.alignment = UIText::Align::Center;
    text.color = {1, 1, 1, 1};
    render();

    expectNear(at({5, 5}), {0, 255, 0}, 2, "image over the 3D scene");
    expectNear(at({15, 5}), {255, 0, 0}, 2, "beside the image");
    // Comes after the image checks, so those still count on a machine without a font.
    if (!shots->renderer()->font()) GTEST_SKIP() << "no font: labels are not drawn";
    int white = 0;
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const Rgb p = at({float(x), float(y)});
            // Tests green and blue only: the background is pure red and the panel has no blue, so
            // neither can pass for white.
            if (p.g > 200 && p.b > 200) ++white;
        }
    EXPECT_GT(white, 100) << "the label's glyphs";
    // The label's 400 x 200 interface pixels come to 50 x 25 real ones, far from this corner.
    const Rgb corner = at({W - 2.0f, H - 2.0f});
    EXPECT_LT(corner.g, 10) << "nothing of the label outside its rectangle";
}

TEST_F(Offscreen, ParticlesShowAsBillboards) {
    // A black backdrop, because the clear colour is strong in blue and would spoil the blue check
    // on the yellow particle.
    quad("black", {0, 0, 20}, {40, 40, 1}, {0, 0, 0, 1});
    auto& ps = world.createObject("stars").addComponent<ParticleSystem>();
    ps.transform().setPosition({0, 0, 10});
    // With no speed and automatic emission off, emit(1) leaves one particle that stays where it
    // started.
    ps.speed = 0;
    ps.size = 3;
    ps.startColor = ps.endColor = {1, 1, 0, 1};
    ps.maxParticles = 4;
    ps.setEmission(false);
    ps.emit(1);
    render();
    const Rgb c = at(screenOf({0, 0, 10}));
    EXPECT_GT(c.r, 200);
    EXPECT_GT(c.g, 200);
    EXPECT_LT(c.b, 30);
    // A size of 3 reaches 1.5 units from the centre, so 2.5 is clear of it.
    expectNear(at(screenOf({2.5f, 0, 10})), {0, 0, 0}, 2, "outside the billboard");
}

TEST_F(Offscreen, WritesAPng) {
    quad("red", {0, 0, 10}, {2, 2, 1}, {1, 0, 0, 1});
    // The process id keeps test runs going on at the same time from writing over each other's
    // file.
    const auto file =
        std::filesystem::temp_directory_path() / ("trainspin-shot-" + std::to_string(::getpid()) + ".png");
    std::string err;
    ASSERT_TRUE(shots->renderToPng(world, file, W, H, &err)) << err;
    auto t = Texture::decode("shot", [&] {
        std::ifstream in(file, std::ios::binary);
        return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(in)),
                                         std::istreambuf_iterator<char>());
    }());
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->width, W);
    // The quad covers the middle of the picture, so this sample holds whichever way up the rows
    // were written.
    const auto* mid = &t->pixels()[(size_t(H / 2) * W + W / 2) * 4];
    EXPECT_GT(mid[0], 250);
    EXPECT_LT(mid[1], 5);
    // Bad requests must come back as false: here a folder that doesn't exist, and below a width of
    // zero.
    EXPECT_FALSE(shots->renderToPng(world, "/nonexistent-dir/x.png", W, H, &err));
    EXPECT_FALSE(shots->renderToPixels(world, 0, H, pixels, &err));
    std::filesystem::remove(file);
}

} // namespace
