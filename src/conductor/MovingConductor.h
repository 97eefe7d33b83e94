// The conductor on "Conductor": moves, body poses, hand clips and the idle prompt loop.
//
// Its behaviour arrives with its own issue; for now the director can already call it.
#pragma once

#include "platform/component.h"
#include "platform/math.h"
#include "platform/render/material.h"
#include "platform/routine.h"

#include <memory>
#include <vector>

class MovingConductor : public platform::Component {
  public:
    // Whole-figure moves and turns.
    void welcomeConductor() {}
    void showConductor() {}
    void hideConductor() {}
    void bodyRotateDiagR() {}
    void bodyRotateUp() {}
    void initConductor(platform::Vec3 pos, platform::Vec3 scale);
    platform::Routine bodyReset();

    // Body materials.
    void changeBodyToOne() {}
    void changeBodyToTwo() {}
    void changeBodyToThree() {}

    // Hand poses.
    void idleConductor() {}
    void returnIdleLeft() {}
    void returnIdleRight() {}
    void startPointing() {}
    void startChooseTicket() {}
    void moveLeftHandFront() {}
    void startWhistle() {}
    void moveLeftHandOut() {}
    void moveLeftHandIn() {}
    void moveRightHandOut() {}
    void moveRightHandIn() {}

    // Idle loop and the stop of every running tween.
    void startConductorIdleLoop() {}
    void stopConductorIdleLoop() {}
    void stopAllSpeechCoroutine() {}

    // Body pictures, filled in by the scene: standing, surprised, talking.
    std::vector<std::shared_ptr<platform::Material>> m_conductorBodyMat;
};
