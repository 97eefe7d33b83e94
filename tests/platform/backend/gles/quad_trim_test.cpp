// Cutting a picture's quad down to what can change a pixel, and its opaque band out of the
// blending.
#include "platform/backend/gles/quad_trim.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace platform;
using gles::PictureBounds;
using gles::QuadPiece;
using gles::ScissorPiece;

// A 64 x 64 picture: empty but for rows 8..39 (bottom up), of which rows 8..31 are opaque from
// edge to edge and the rest hold a half-transparent blot in columns 20..39.
std::vector<std::uint8_t> banded() {
    std::vector<std::uint8_t> px(64 * 64 * 4, 0);
    for (int y = 8; y < 40; ++y)
        for (int x = 0; x < 64; ++x) {
            const bool solid = y < 32, blot = x >= 20 && x < 40;
            if (!solid && !blot) continue;
            px[(size_t(y) * 64 + size_t(x)) * 4 + 3] = solid ? 255 : 128;
        }
    return px;
}

TEST(QuadTrim, PictureBoundsFindTheNonEmptyTexelsAndTheOpaqueRows) {
    const auto px = banded();
    const PictureBounds b = gles::pictureBounds(64, 64, px.data());
    EXPECT_EQ(b.x0, 0);
    EXPECT_EQ(b.x1, 64);
    EXPECT_EQ(b.y0, 8);
    EXPECT_EQ(b.y1, 40);
    EXPECT_EQ(b.opaqueY0, 8);
    EXPECT_EQ(b.opaqueY1, 32);

    const std::vector<std::uint8_t> empty(16 * 16 * 4, 0);
    const PictureBounds e = gles::pictureBounds(16, 16, empty.data());
    EXPECT_EQ(e.x0, e.x1);
    EXPECT_EQ(e.opaqueY0, e.opaqueY1);
}

TEST(QuadTrim, PiecesKeepAMarginForFilteringAndCutOnlyWhereTheTextureIsNotMoved) {
    const auto px = banded();
    const PictureBounds b = gles::pictureBounds(64, 64, px.data());
    Material plain;
    QuadPiece p[3];
    struct Case {
        float texelsPerPixel;
        int pieces;
        float cuts[4]; // in texels: bottom, opaque from, opaque to, top
    } cases[] = {
        {1.0f, 3, {4, 12, 28, 44}}, // drawn at its size: a margin of 4 texels
        {1.9f, 3, {0, 16, 24, 48}}, // mipmap level 1 may be read: 8
        {3.0f, 1, {0, 56, 56, 56}}, // level 2: 16, and no opaque band is left
    };
    for (const Case& c : cases) {
        ASSERT_EQ(gles::quadPieces(b, plain, c.texelsPerPixel, true, p), c.pieces) << c.texelsPerPixel;
        EXPECT_FLOAT_EQ(p[0].uvMin.y, c.cuts[0] / 64) << c.texelsPerPixel;
        EXPECT_FLOAT_EQ(p[c.pieces - 1].uvMax.y, c.cuts[3] / 64) << c.texelsPerPixel;
        EXPECT_EQ(p[0].uvMin.x, 0) << "the opaque rows run from edge to edge";
        EXPECT_EQ(p[0].uvMax.x, 1);
        if (c.pieces == 3) {
            EXPECT_FALSE(p[0].opaque);
            EXPECT_TRUE(p[1].opaque);
            EXPECT_FALSE(p[2].opaque);
            EXPECT_FLOAT_EQ(p[1].uvMin.y, c.cuts[1] / 64) << c.texelsPerPixel;
            EXPECT_FLOAT_EQ(p[1].uvMax.y, c.cuts[2] / 64) << c.texelsPerPixel;
        }
    }

    // Tinted: nothing counts as opaque.
    ASSERT_EQ(gles::quadPieces(b, plain, 1.0f, false, p), 1);
    EXPECT_FALSE(p[0].opaque);

    // Offset up and down: the rows are not cut; an unknown scale cuts nothing.
    Material scrolled;
    scrolled.mainTextureOffset = {0, 0.25f};
    ASSERT_EQ(gles::quadPieces(b, scrolled, 1.0f, true, p), 1);
    EXPECT_EQ(p[0].uvMin, Vec2(0, 0));
    EXPECT_EQ(p[0].uvMax, Vec2(1, 1));
    ASSERT_EQ(gles::quadPieces(b, plain, INFINITY, true, p), 1);
    EXPECT_EQ(p[0].uvMax, Vec2(1, 1));
}

TEST(QuadTrim, ScissorRowsSplitTheScreenOnceAroundTheOpaqueBand) {
    // The unit quad scaled to 100 x 100 pixels at (50, 20) on a 400 x 300 screen (orthographic).
    const Mat4 ortho = glm::ortho(0.0f, 400.0f, 0.0f, 300.0f, -1.0f, 1.0f);
    const Mat4 mvp = ortho * glm::scale(glm::translate(Mat4(1.0f), Vec3(100, 70, 0)), Vec3(100, 100, 1));
    const QuadPiece pieces[3] = {
        {{0, 0.1f}, {1, 0.3f}, false}, {{0, 0.3f}, {1, 0.704f}, true}, {{0, 0.704f}, {1, 0.9f}, false}};
    ScissorPiece r[3];
    ASSERT_EQ(gles::scissorPieces(pieces, 3, mvp, {400, 300}, r), 3);
    EXPECT_EQ(r[0].x, 50);
    EXPECT_EQ(r[0].width, 100);
    EXPECT_EQ(r[0].y, 30);
    EXPECT_EQ(r[0].height, 20);
    EXPECT_TRUE(r[1].opaque);
    EXPECT_EQ(r[1].y, 50);
    EXPECT_EQ(r[1].height, 40) << "rows 50..89: their centres lie below 90.4";
    EXPECT_EQ(r[2].y, 90);
    EXPECT_EQ(r[2].y + r[2].height, 110);

    // Turned on the screen, the band is not a run of rows: one blended rectangle around it all.
    const Mat4 turned =
        ortho * glm::scale(glm::rotate(glm::translate(Mat4(1.0f), Vec3(200, 150, 0)), 0.3f, Vec3(0, 0, 1)),
                           Vec3(100, 100, 1));
    ASSERT_EQ(gles::scissorPieces(pieces, 3, turned, {400, 300}, r), 1);
    EXPECT_FALSE(r[0].opaque);

    // Off the screen: nothing; the whole quad blended: the rectangle around it.
    const Mat4 away = ortho * glm::translate(Mat4(1.0f), Vec3(-500, 0, 0));
    EXPECT_EQ(gles::scissorPieces(pieces, 3, away, {400, 300}, r), 0);
    const QuadPiece whole{{0, 0}, {1, 1}, false};
    ASSERT_EQ(gles::scissorPieces(&whole, 1, mvp, {400, 300}, r), 1);
    EXPECT_NEAR(r[0].y, 20, 1) << "whole pixels around it, rounded outward";
    EXPECT_NEAR(r[0].y + r[0].height, 120, 1);
    EXPECT_FALSE(r[0].opaque);
}

TEST(QuadTrim, CutRectanglesCoverTheQuadWithinTheScissorAndSplitWhereTheTextureRepeats) {
    // The unit quad at 50.5..150.5 x 20..120 pixels on a 400 x 300 screen (orthographic).
    const Vec2 screen{400, 300};
    const Mat4 ortho = glm::ortho(0.0f, 400.0f, 0.0f, 300.0f, -1.0f, 1.0f);
    const Mat4 mvp = ortho * glm::scale(glm::translate(Mat4(1.0f), Vec3(100.5f, 70, 0)), Vec3(100, 100, 1));
    const auto ndcX = [](float px) { return px / 400 * 2 - 1; };
    const auto ndcY = [](float px) { return px / 300 * 2 - 1; };
    gles::CutQuad q[gles::kMaxCutQuads];

    // Within the scissor rows, and no wider than the quad itself (the scissor is whole pixels).
    ASSERT_EQ(gles::cutQuads({50, 40, 102, 30}, mvp, screen, {1, 1}, {0, 0}, q), 1);
    EXPECT_FLOAT_EQ(q[0].ndcMin.x, ndcX(50.5f));
    EXPECT_FLOAT_EQ(q[0].ndcMax.x, ndcX(150.5f));
    EXPECT_FLOAT_EQ(q[0].ndcMin.y, ndcY(40));
    EXPECT_FLOAT_EQ(q[0].ndcMax.y, ndcY(70));
    EXPECT_FLOAT_EQ(q[0].uvAtMin.x, 0);
    EXPECT_FLOAT_EQ(q[0].uvAtMax.x, 1);
    EXPECT_FLOAT_EQ(q[0].uvAtMin.y, 0.2f);
    EXPECT_FLOAT_EQ(q[0].uvAtMax.y, 0.5f);

    // Scrolled by a quarter: cut where the texture starts again, each part within 0..1, and
    // the parts meet at the very same edge.
    ASSERT_EQ(gles::cutQuads({0, 0, 400, 300}, mvp, screen, {1, 1}, {0.25f, 0}, q), 2);
    EXPECT_FLOAT_EQ(q[0].uvAtMin.x, 0.25f);
    EXPECT_FLOAT_EQ(q[0].uvAtMax.x, 1);
    EXPECT_FLOAT_EQ(q[1].uvAtMin.x, 0);
    EXPECT_NEAR(q[1].uvAtMax.x, 0.25f, 1e-5f);
    EXPECT_EQ(q[0].ndcMax.x, q[1].ndcMin.x);
    EXPECT_NEAR(q[0].ndcMax.x, ndcX(125.5f), 1e-5f);

    // Mirrored (a negative scale): the repeats run right to left.
    ASSERT_EQ(gles::cutQuads({0, 0, 400, 300}, mvp, screen, {-1, 1}, {0.5f, 0}, q), 2);
    EXPECT_FLOAT_EQ(q[0].uvAtMin.x, 0.5f);
    EXPECT_FLOAT_EQ(q[0].uvAtMax.x, 0);
    EXPECT_FLOAT_EQ(q[1].uvAtMin.x, 1);
    EXPECT_NEAR(q[1].uvAtMax.x, 0.5f, 1e-5f);

    // Repeated more often than the parts hold, turned, or tilted away: not cut (the scissor
    // draws it); outside the scissor: nothing.
    EXPECT_EQ(gles::cutQuads({0, 0, 400, 300}, mvp, screen, {8, 1}, {0, 0}, q), -1);
    const Mat4 turned =
        ortho * glm::scale(glm::rotate(glm::translate(Mat4(1.0f), Vec3(200, 150, 0)), 0.3f, Vec3(0, 0, 1)),
                           Vec3(100, 100, 1));
    EXPECT_EQ(gles::cutQuads({0, 0, 400, 300}, turned, screen, {1, 1}, {0, 0}, q), -1);
    const Mat4 perspective = glm::perspective(1.0f, 4.0f / 3.0f, 0.1f, 100.0f);
    const Mat4 tilted =
        perspective * glm::rotate(glm::translate(Mat4(1.0f), Vec3(0, 0, -5)), 0.5f, Vec3(0, 1, 0));
    EXPECT_EQ(gles::cutQuads({0, 0, 400, 300}, tilted, screen, {1, 1}, {0, 0}, q), -1);
    const Mat4 facing = perspective * glm::translate(Mat4(1.0f), Vec3(0, 0, -5));
    EXPECT_EQ(gles::cutQuads({0, 0, 400, 300}, facing, screen, {1, 1}, {0, 0}, q), 1)
        << "facing the eye at one depth";
    EXPECT_EQ(gles::cutQuads({300, 0, 50, 300}, mvp, screen, {1, 1}, {0, 0}, q), 0);
}

TEST(QuadTrim, RowsCoveredFromEdgeToEdgeByWhatComesAfterAreLeftOut) {
    auto cover = [](int x0, int x1, int y0, int y1) {
        return ScissorPiece{x0, y0, x1 - x0, y1 - y0, true, x0, x1};
    };
    // Two tiles side by side cover the bottom 100 rows together; a band over three quarters
    // of the width covers none on its own; a full-width band covers the top 50.
    const std::vector<ScissorPiece> covers = {cover(0, 200, 0, 100), cover(200, 400, 0, 100),
                                              cover(0, 300, 100, 150), cover(-10, 410, 250, 300)};
    ScissorPiece sky{0, 0, 400, 300, true, 0, 400};
    gles::trimCovered(sky, covers);
    EXPECT_EQ(sky.y, 100);
    EXPECT_EQ(sky.height, 150);

    ScissorPiece narrow{0, 100, 300, 50, false};
    gles::trimCovered(narrow, covers);
    EXPECT_EQ(narrow.height, 0) << "wholly covered";

    ScissorPiece between{0, 150, 400, 100, false};
    gles::trimCovered(between, covers);
    EXPECT_EQ(between.y, 150);
    EXPECT_EQ(between.height, 100) << "nothing over it";
}

TEST(QuadTrim, OnlyTheBuiltInQuadIsCut) {
    EXPECT_TRUE(gles::isUnitQuad(*Mesh::quad()));
    EXPECT_FALSE(gles::isUnitQuad(*Mesh::box()));
}

} // namespace
