// The conductor on "Conductor": whole-figure moves between off-screen, the centre and its post
// beside the wheel, the upright and the leaning pose, the body pictures, the hand clips of the
// two hand pivots, and the idle loop that asks the child to spin every 20 s.
//
//   conductor->initConductor({0.14f, -0.06f, 0.2f}, {1, 1, 1}); // its post and size
//   conductor->welcomeConductor();      // to the centre, upright
//   conductor->showConductor();         // to its post beside the wheel
//   conductor->startConductorIdleLoop(); // "spin!" 3 s later, then every 20 s
//
// It does no per-frame work: everything happens in its operations, in the tweens they start
// (local space, cubic ease-out) and in one repeating named call. The animation events of the
// hand clips reach it through the hand event handlers on the pivots. A body or hand picture
// that its list lacks changes nothing and says so once in the log.
#pragma once

#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/routine.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

class spinnerHandler;

class MovingConductor : public platform::Component {
  public:
    using MaterialList = std::vector<std::shared_ptr<platform::Material>>;

    void awake() override;
    void start() override;
    std::span<const platform::Callable> callables() const override;

    // Whole-figure moves and turns.
    void welcomeConductor();
    void showConductor();
    void hideConductor();
    void bodyRotateDiagR();
    void bodyRotateUp();
    // The post that showConductor goes to, and the figure's scale at once.
    void initConductor(platform::Vec3 pos, platform::Vec3 scale);
    // The same for a screen that has changed its shape, and a figure standing at its old post
    // stands at the new one at once.
    void refitConductor(platform::Vec3 pos, platform::Vec3 scale);
    const platform::Vec3& onScreenPos() const { return m_onScreenPos; }
    // Returned unstarted: waits 0.5 s, then turns the figure upright.
    platform::Routine bodyReset();

    // Body pictures: entries 0, 1 and 2 of m_conductorBodyMat.
    void changeBodyToOne();
    void changeBodyToTwo();
    void changeBodyToThree();

    // Hand poses.
    void idleConductor();
    void returnIdleLeft();
    void returnIdleRight();
    void startPointing();
    void startChooseTicket();
    void moveLeftHandFront();
    void startWhistle();
    void moveLeftHandOut();
    void moveLeftHandIn();
    void moveRightHandOut();
    void moveRightHandIn();

    // The idle loop, and the stop of every running tween of the scene.
    void startConductorIdleLoop();
    void stopConductorIdleLoop();
    void stopAllSpeechCoroutine();

    // Shows entry `index` of `list` on the renderer of `target` (the object `name`). An index
    // outside the list, or a missing target or renderer, changes nothing and writes one log line.
    static void showMaterial(platform::GameObject* target, std::string_view name, const MaterialList& list,
                             int index);

    // Where the hand pivots rest and where the whistle holds the right hand.
    static constexpr platform::Vec3 kLeftHandRest{-0.035f, -0.01f, -0.023f};
    static constexpr platform::Vec3 kLeftHandOut{-0.045f, -0.01f, -0.023f};
    static constexpr platform::Vec3 kRightHandRest{0.0464f, 0.01f, -0.0195f};
    static constexpr platform::Vec3 kRightHandWhistle{0.05f, 0.018f, -0.04f};

  private:
    spinnerHandler* m_spinnerHandler = nullptr;
    platform::GameObject* m_conductor = nullptr;
    platform::Vec3 m_offScreenPos{0.5f, -0.06f, 0.2f};
    platform::Vec3 m_onScreenPos{0, 0, 0};
    platform::Vec3 m_centerScreenPos{0, -0.07f, 0.2f};
    platform::Vec3 m_rotUp{270, 90, -90};
    platform::Vec3 m_rotRightDiag{277, 90, -90};

  public:
    platform::GameObject* m_conductorBody = nullptr;
    platform::GameObject* m_conductorLeftHand = nullptr;
    platform::GameObject* m_conductorLeftHandPivot = nullptr;
    platform::GameObject* m_conductorRightHand = nullptr;
    platform::GameObject* m_conductorRightHandPivot = nullptr;
    MaterialList m_conductorBodyMat;
    MaterialList m_conductorLeftHandMat;
    MaterialList m_conductorRightHandMat;

  private:
    std::int32_t idleCondTimer = 0;

    // One tick of the idle loop, called by name every second while it runs.
    void idleCondLoop();
    // Cross-fades the animation player of `pivot` (the object `name`) to `clip`.
    static void crossFade(platform::GameObject* pivot, std::string_view name, std::string_view clip);
    // Moves and turns of the whole figure: cubic ease-out in local space.
    void moveFigure(const platform::Vec3& to, float seconds);
    void turnFigure(const platform::Vec3& to, float seconds);
    void movePivot(platform::GameObject* pivot, std::string_view name, const platform::Vec3& to);
    void setAnimationIdling(bool idle);

    friend struct MovingConductorProbe; // tests read the private state
};
