/*
 * Moves the camera in two ways: one-off tweens to fixed poses, and follow steps that update()
 * takes while a mode's flag is set. The two are chained by name: a tween's onComplete names an
 * entry of callables(), which sets the flag that update() reads. Both modes share one look-at
 * object, camTargetObj, so the mode started last decides where the camera turns. awake() stores
 * the camera object and start() the poses and scene objects, which the moves and modes rely on.
 */
#include "camera/MovingCamera.h"

#include "platform/scene/registry.h"

#include "conductor/MovingConductor.h"
#include "flow/spinnerHandler.h"
#include "platform/actions.h"
#include "platform/render/mesh_renderer.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The wheel's sector colliders and the objects the close-up moves to, one row per sector.
struct SectorArea {
    std::string_view collider;
    std::string_view area;
};
constexpr std::array<SectorArea, 6> kSectorAreas{{
    {"collArea1", "Area1"},
    {"collArea2", "Area2"},
    {"collArea3", "Area3"},
    {"collArea4", "Area4"},
    {"collArea5", "Area5"},
    {"collArea6", "Area6"},
}};
// The close-up that raises the director's doSpecial.
constexpr std::string_view kSpecialArea = "collArea2";

// The overview drifts around this point, while the tween ends at kOverviewPos, one unit further
// along x; the idle mode then eases the camera across that gap.
constexpr platform::Vec3 kOverviewOrigin{0.5f, 0.6f, -8};
constexpr platform::Vec3 kOverviewPos{1.5f, 0.6f, -8};
constexpr float kShuffleRange = 0.3f;

// Keeps a blend fraction from overshooting its target, and turns NaN or infinity into no movement
// at all.
float clamp01(float t) {
    return std::isfinite(t) ? std::clamp(t, 0.0f, 1.0f) : 0.0f;
}

platform::TweenOptions cubicOut(float seconds, std::string_view onComplete = {}) {
    return {.time = seconds,
            .ease = platform::Ease::CubicOut,
            .space = platform::Space::Local,
            .onComplete = onComplete};
}

} // namespace

// Messages and tween callbacks find methods by these strings, so a renamed entry must also change
// in cubicOut's callers and in whoever sends the message. The table is static because the returned
// span only points at it.
std::span<const platform::Callable> MovingCamera::callables() const {
    static const platform::Callable table[] = {
        platform::method<&MovingCamera::startIdleRotation>("startIdleRotation"),
        platform::method<&MovingCamera::stopIdleRotation>("stopIdleRotation"),
        platform::method<&MovingCamera::startMenuRotation>("startMenuRotation"),
        platform::method<&MovingCamera::stopMenuRotation>("stopMenuRotation"),
        platform::method<&MovingCamera::ShuffleCamTarget>("ShuffleCamTarget"),
        platform::method<&MovingCamera::moveCameraOut>("moveCameraOut"),
        platform::method<&MovingCamera::moveCameraIn>("moveCameraIn"), // takes the sector's name
        platform::method<&MovingCamera::moveCameraMenu>("moveCameraMenu"),
    };
    return table;
}

void MovingCamera::awake() {
    m_mainCamera = &gameObject();
}

void MovingCamera::start() {
    platform::World& w = world();
    const platform::Transform& own = m_mainCamera->transform();
    originOV = kOverviewOrigin;
    // Centre of the menu drift, taken from the scene's pose, whereas the overview's centre is a
    // constant.
    originMenu = own.position();

    m_spinCylinder = platform::lookup(w, "spinCylinder");
    m_juna = platform::lookup(w, "Pelmaroi");
    m_spinnerHandlerScript = m_spinCylinder.get<spinnerHandler>();
    m_movingConductorScript = platform::lookup(w, "Conductor").get<MovingConductor>();

    camTargetObj = m_spinCylinder;
    camOverviewCube = platform::lookup(w, "camOverviewCube");
    camMenuviewCube = platform::lookup(w, "camMenuviewCube");
    camOverviewPos = kOverviewPos;

    camMenuPos = own.position();
    camMenuRot = own.eulerAngles(); // each angle already in [0, 360)
}

void MovingCamera::update() {
    if (overview) follow(camOverviewCube, camOverviewTarget);
    if (menuview) follow(camMenuviewCube, camMenuTarget);
}

// The order matters: the camera chases the marker's already updated position, and the turn is
// worked out from the camera's new position. With the default ratios, a marker 1 unit from its
// target moves 0.01, and the camera closes 0.005 of its own gap to the marker, so a reshuffled
// target never causes a jump.
void MovingCamera::follow(platform::GameObject* marker, const platform::Vec3& target) {
    if (!marker) return;
    platform::Transform& cube = marker->transform();
    const platform::Vec3 p = cube.position();
    cube.setPosition(p + (target - p) * clamp01(cuberatio));

    platform::Transform& cam = m_mainCamera->transform();
    const platform::Vec3 c = cam.position();
    const platform::Vec3 next = c + (cube.position() - c) * clamp01(camratio);
    cam.setPosition(next);

    if (!camTargetObj) return;
    const platform::Quat now = cam.rotation();
    const platform::Quat look = lookToward(now, next, camTargetObj->transform().position());
    // Unlike the two position steps, the turn scales with frame time: at 60 frames per second it
    // covers about 0.0008 of the remaining angle per frame.
    cam.setRotation(platform::slerp(now, look, clamp01(speed * world().time().deltaTime)));
}

platform::Quat MovingCamera::lookToward(const platform::Quat& current, const platform::Vec3& from,
                                        const platform::Vec3& target) {
    const platform::Vec3 forward = target - from;
    const float len = platform::length(forward);
    // Below this length the division further down would have no usable direction, and a non-finite
    // position would spread into the camera's rotation.
    if (!std::isfinite(len) || len < 1e-5f) return current;
    // Straight up or down the world's up has no sideways part to roll by.
    const platform::Vec3 up{0, 1, 0};
    if (platform::length(platform::cross(forward / len, up)) < 1e-4f) return current;
    return platform::lookRotation(forward, up);
}

// The returned view points into the constant table, so it outlives the argument.
std::string_view MovingCamera::areaOf(std::string_view dRotArea) {
    for (const SectorArea& row : kSectorAreas)
        if (row.collider == dRotArea) return row.area;
    return {};
}

// Sets only its own flag and leaves the menu mode as it is. The target is set again here because
// the menu mode may have pointed it at another object.
void MovingCamera::startIdleRotation() {
    overview = true;
    camTargetObj = m_spinCylinder;
    camOverviewCube.orLog("startIdleRotation");
    m_spinCylinder.orLog("startIdleRotation");
}

void MovingCamera::stopIdleRotation() {
    overview = false;
}

void MovingCamera::startMenuRotation() {
    menuview = true;
    camTargetObj = m_juna;
    camMenuviewCube.orLog("startMenuRotation");
    m_juna.orLog("startMenuRotation");
}

void MovingCamera::stopMenuRotation() {
    menuview = false;
}

// One random pair serves both targets, and z is untouched, so the drift never changes depth. With
// a = 0.2 and b = -0.1 the overview target becomes (0.7, 0.5, -8).
void MovingCamera::ShuffleCamTarget() {
    platform::Random& random = world().random();
    const float a = random.range(-kShuffleRange, kShuffleRange);
    const float b = random.range(-kShuffleRange, kShuffleRange);
    camOverviewTarget = {originOV.x + a, originOV.y + b, originOV.z};
    camMenuTarget = {originMenu.x + a, originMenu.y + b, originMenu.z};
}

void MovingCamera::moveCameraOut() {
    platform::Tweens& tw = world().tweens();
    tw.moveTo(*m_mainCamera, camOverviewPos, cubicOut(1.5f));
    // Both tweens last 1.5 seconds, so the idle mode begins as the camera arrives, not while it is
    // still being tweened.
    tw.rotateTo(*m_mainCamera, camMenuRot, cubicOut(1.5f, "startIdleRotation"));
}

// Both lookups come before any side effect, so a bad name or a missing area leaves the conductor's
// material, doSpecial and the camera alone.
void MovingCamera::moveCameraIn(std::string dRotArea) {
    const std::string_view areaName = areaOf(dRotArea);
    if (areaName.empty()) return;
    const platform::Ref<platform::GameObject> area = platform::lookup(world(), areaName);
    if (!area.orLog("moveCameraIn")) return; // nothing to move to: no tween and no other change

    if (MovingConductor* conductor = m_movingConductorScript.orLog("moveCameraIn"))
        platform::setMaterial(platform::Ref<platform::GameObject>(&conductor->gameObject())
                                  .child("c_body")
                                  .get<platform::MeshRenderer>(),
                              conductor->m_conductorBodyMat, 1);
    if (dRotArea == kSpecialArea)
        if (spinnerHandler* director = m_spinnerHandlerScript.orLog("moveCameraIn"))
            director->doSpecial = true;

    const platform::Vec3 at = area.get()->transform().position();
    platform::Tweens& tw = world().tweens();
    // Only x and y come from the area; the depth is fixed at -5, so every sector is seen from the
    // same plane. The turn to face straight ahead runs half a second longer than the move.
    tw.moveTo(*m_mainCamera, {at.x, at.y, -5}, cubicOut(1.5f));
    tw.rotateTo(*m_mainCamera, {0, 0, 0}, cubicOut(2.0f));
}

// Has no entry in callables(), so it is reached by a direct call and not by message. The final
// rotation is a roll of one degree.
void MovingCamera::moveCameraStar(platform::Vec3 zoom, platform::Vec3) {
    platform::Tweens& tw = world().tweens();
    tw.moveTo(*m_mainCamera, zoom, cubicOut(2.5f));
    tw.rotateTo(*m_mainCamera, {0, 0, 1}, cubicOut(2.0f));
}

void MovingCamera::moveCameraMenu() {
    platform::Tweens& tw = world().tweens();
    // The callback sits on the longer tween, 2.5 seconds against 2.0, so the turn has ended before
    // the menu mode starts steering the rotation.
    tw.moveTo(*m_mainCamera, camMenuPos, cubicOut(2.5f, "startMenuRotation"));
    tw.rotateTo(*m_mainCamera, camMenuRot, cubicOut(2.0f));
}

namespace {
// Lists the names that start() and moveCameraIn() look up; keep it in step with them and with
// kSectorAreas.
const platform::Registration<MovingCamera> kReg{
    "MovingCamera",
    {},
    {.objects = {"spinCylinder", "Pelmaroi", "Conductor", "camOverviewCube", "camMenuviewCube", "Area1",
                 "Area2", "Area3", "Area4", "Area5", "Area6"}}};
} // namespace
