/*
 * Turns the camera object's transform and lens fields into view and projection matrices, and maps
 * points between screen pixels and the world through them. Both mappings use the same matrices and
 * screen size, so that one undoes the other. The matrices are computed afresh on each call; only
 * the choice of main camera is remembered, in the world, with the scene version it was found at.
 */
#include "platform/render/camera.h"

#include "platform/game_object.h"
#include "platform/input/input.h"
#include "platform/transform.h"
#include "platform/world.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

struct Planes {
    float fov;
    float nearPlane;
    float farPlane;
};

// The near plane is settled first because the far one is measured against it: near 5 with far 2
// gives 5 and 1005. The finite test on the angle comes before the clamp, which would let NaN
// through.
Planes sanePlanes(float fov, float nearPlane, float farPlane) {
    Planes p;
    p.fov = std::isfinite(fov) ? std::clamp(fov, 1.0f, 179.0f) : 60.0f;
    p.nearPlane = std::isfinite(nearPlane) && nearPlane > 0 ? nearPlane : 0.01f;
    p.farPlane = std::isfinite(farPlane) && farPlane > p.nearPlane ? farPlane : p.nearPlane + 1000.0f;
    return p;
}

} // namespace

// At least one pixel each way, so that aspect() and screenPointToRay() do not divide by zero.
Vec2 Camera::screenSize() const {
    const Input& in = world().input();
    return {static_cast<float>(std::max(in.screenWidth(), 1)),
            static_cast<float>(std::max(in.screenHeight(), 1))};
}

float Camera::aspect() const {
    const Vec2 s = screenSize();
    return s.x / s.y;
}

Mat4 Camera::viewMatrix() const {
    const Transform& t = transform();
    const Mat4 cameraToWorld = glm::translate(Mat4(1.0f), t.position()) * glm::mat4_cast(t.rotation());
    return glm::inverse(cameraToWorld);
}

Mat4 Camera::projectionMatrix() const {
    const Planes p = sanePlanes(fieldOfView, nearClipPlane, farClipPlane);
    return glm::perspectiveLH_NO(glm::radians(p.fov), aspect(), p.nearPlane, p.farPlane);
}

Ray Camera::screenPointToRay(Vec2 pixels) const {
    if (!isFinite(pixels)) return {transform().position(), {0, 0, 0}};
    const Vec2 size = screenSize();
    // Pixels 0 to width become -1 to 1: on a screen 1920 wide, x 480 gives -0.5.
    const Vec2 ndc = pixels / size * 2.0f - 1.0f;
    const Mat4 inv = glm::inverse(projectionMatrix() * viewMatrix());
    Vec4 nearP = inv * Vec4(ndc, -1, 1);
    Vec4 farP = inv * Vec4(ndc, 1, 1);
    const Vec3 a = Vec3(nearP) / nearP.w;
    const Vec3 b = Vec3(farP) / farP.w;
    const Vec3 d = b - a;
    const float len = length(d);
    if (!(len > 0) || !isFinite(a)) return {transform().position(), {0, 0, 0}};
    return {a, d / len};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
    const Vec2 size = screenSize();
    const Vec4 viewP = viewMatrix() * Vec4(world, 1);
    const Vec4 clip = projectionMatrix() * viewP;
    // clip.w equals the depth, so it is zero in the camera's plane, where the divide has no
    // answer. Behind the camera it is negative, which mirrors x and y; the sign of z tells the two
    // apart.
    if (std::abs(clip.w) < 1e-12f) return {size.x * 0.5f, size.y * 0.5f, viewP.z};
    const Vec2 ndc = Vec2(clip) / clip.w;
    return {(ndc.x + 1) * 0.5f * size.x, (ndc.y + 1) * 0.5f * size.y, viewP.z};
}

namespace {

// The walk over the scene, apart from Camera::main so that the usual answer, the kept one,
// costs a few instructions.
[[gnu::noinline]] Camera* findMain(World& world) {
    Camera* first = nullptr;
    Camera* tagged = nullptr;
    world.forEachOfType<Camera>([&](Camera& c) {
        if (!c.enabled() || tagged) return;
        if (c.gameObject().tag() == "MainCamera")
            tagged = &c;
        else if (!first)
            first = &c;
    });
    Camera* found = tagged ? tagged : first;
    // A null result is kept too, so a scene without a camera is not walked again until its version
    // changes.
    world.mainCameraMemo() = {world.sceneVersion(), found};
    return found;
}

} // namespace

Camera* Camera::main(World& world) {
    // Asked several times a frame: the answer is kept until the scene changes.
    const World::SceneMemo& memo = world.mainCameraMemo();
    if (memo.at == world.sceneVersion()) [[likely]]
        return static_cast<Camera*>(memo.found);
    return findMain(world);
}

} // namespace platform
