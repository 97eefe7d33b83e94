// The camera director, on the camera's own object: moves between an overview of the wheel, a
// menu view of the train and close-ups, and two follow modes that keep the camera alive in
// between.
//
//   camera->moveCameraOut();             // to the overview; then the idle mode follows the wheel
//   camera->moveCameraIn("collArea2");   // close-up on a sector (raises the director's doSpecial)
//   camera->moveCameraMenu();            // back to the start pose; then the menu mode
//   obj.sendMessage("ShuffleCamTarget"); // new drift targets for both markers
//
// Each move is a position and a rotation tween in local space with cubic ease-out. In a follow
// mode the mode's marker object drifts toward its target by `cuberatio` of the way per frame,
// the camera drifts after the marker by `camratio` per frame and turns toward the look-at
// object by `speed` times the frame time. Both modes may run at once (overview first).
//
// Rules:
// - Nothing calls these from the game's code: the scene starts them (see CameraCues).
// - A missing marker skips its mode's step; a missing look-at object skips the turn (the mode's
//   start logs one line for each); a look that has no direction (the camera on its target) or
//   that runs along the up axis keeps the camera's rotation.
// - moveCameraIn with an unknown sector name changes nothing; with a missing area object it
//   changes nothing either and logs one line. A missing conductor, body or director leaves only
//   their own part undone, with one line each.
// - The start pose is read in world space and the moves run in local space: the camera object
//   has no parent.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/ref.h"

#include <span>
#include <string>
#include <string_view>

class spinnerHandler;
class MovingConductor;

class MovingCamera : public platform::Component {
  public:
    void awake() override;
    void start() override;
    void update() override;
    std::span<const platform::Callable> callables() const override;

    void startIdleRotation();
    void stopIdleRotation();
    void startMenuRotation();
    void stopMenuRotation();

    void moveCameraOut();
    // `dRotArea`: one of the wheel's sector colliders, "collArea1" to "collArea6".
    void moveCameraIn(std::string dRotArea);
    // `rot` is not used: the camera always turns to (0, 0, 1).
    void moveCameraStar(platform::Vec3 zoom, platform::Vec3 rot);
    void moveCameraMenu();

    // The rotation that looks from `from` at `target` with the world's up, or `current` when
    // that look has no direction or runs along the up axis.
    static platform::Quat lookToward(const platform::Quat& current, const platform::Vec3& from,
                                     const platform::Vec3& target);
    // The area object's name for a sector collider's name ("collArea3" -> "Area3"); empty for
    // any other name.
    static std::string_view areaOf(std::string_view dRotArea);

  private:
    void ShuffleCamTarget();
    // One frame of a follow mode: the marker, then the camera, then the turn.
    void follow(platform::GameObject* marker, const platform::Vec3& target);

    platform::Ref<platform::GameObject> m_juna;
    platform::Ref<platform::GameObject> m_spinCylinder;
    platform::GameObject* m_mainCamera = nullptr;
    platform::Ref<spinnerHandler> m_spinnerHandlerScript;
    platform::Ref<MovingConductor> m_movingConductorScript;
    platform::Vec3 originOV{0, 0, 0};
    platform::Vec3 originMenu{0, 0, 0};
    platform::Vec3 camOverviewTarget{0, 0, 0};
    platform::Vec3 camMenuTarget{0, 0, 0};
    float cuberatio = 0.01f;
    float camratio = 0.005f;
    float speed = 0.05f;
    platform::GameObject* camTargetObj = nullptr;
    platform::Ref<platform::GameObject> camOverviewCube;
    platform::Vec3 camOverviewPos{0, 0, 0};
    platform::Ref<platform::GameObject> camMenuviewCube;
    platform::Vec3 camMenuPos{0, 0, 0};
    platform::Vec3 camMenuRot{0, 0, 0};
    bool overview = false;
    bool menuview = false;

    friend struct MovingCameraProbe; // tests read the private state
};
