// A small conductor for the conductor's tests: the director's world with "Conductor" (its
// MovingConductor), the body and both hands with renderers, picture lists of the sizes the
// game uses, and the hand pivots with every hand clip (each a short, distinct move) and their
// event handlers. Clips keep no events unless a test adds them.
#pragma once

#include "../flow/director_world.h"
#include "conductor/MovingConductor.h"
#include "conductor/handleftEventHandler.h"
#include "conductor/handrightEventHandler.h"
#include "platform/animation/animation_player.h"
#include "platform/render/mesh_renderer.h"

#include <memory>
#include <string>

class ConductorScene : public DirectorWorld {
  public:
    ConductorScene() {
        figure = &world.createObject("Conductor");
        conductor = &figure->addComponent<MovingConductor>();
        body = part("c_body", figure);
        leftPivot = &world.createObject("handleft_pivot", figure);
        leftPivot->transform().setLocalPosition(MovingConductor::kLeftHandRest);
        leftHand = part("c_handleft", leftPivot);
        rightPivot = &world.createObject("handright_pivot", figure);
        rightPivot->transform().setLocalPosition(MovingConductor::kRightHandRest);
        rightHand = part("c_handright", rightPivot);
        conductor->m_conductorBodyMat = pictures("body", 3);
        conductor->m_conductorLeftHandMat = pictures("left", 7);
        conductor->m_conductorRightHandMat = pictures("right", 4);

        leftAnim = &leftPivot->addComponent<platform::AnimationPlayer>();
        leftAnim->playAutomatically = false;
        for (const char* name :
             {"handleft_idle", "handleft_returnToIdle", "handleft_startPointing", "handleft_continuePointing",
              "handleft_startChooseTicket", "handleft_continueChooseTicket", "handleft_startStarTicket"})
            leftAnim->addClip(clip(name));
        leftPivot->addComponent<handleftEventHandler>();
        rightAnim = &rightPivot->addComponent<platform::AnimationPlayer>();
        rightAnim->playAutomatically = false;
        for (const char* name : {"handright_idle", "handright_returnToIdle", "handright_startWhistle"})
            rightAnim->addClip(clip(name));
        rightPivot->addComponent<handrightEventHandler>();
    }

    // A one-second clip that turns its pivot a little, looping for the rest clips.
    static platform::AnimationClip clip(const std::string& name) {
        platform::AnimationClip c;
        c.name = name;
        c.length = 1;
        c.wrapMode = name.ends_with("_idle") ? platform::WrapMode::Loop : platform::WrapMode::Once;
        c.curves.push_back({.path = "", .eulerRotation = {{0, {0, 0, 0}}, {1, {0, 10, 0}}}});
        return c;
    }
    MovingConductor::MaterialList pictures(const std::string& prefix, int n) {
        MovingConductor::MaterialList list;
        for (int i = 0; i < n; ++i) {
            auto m = std::make_shared<platform::Material>();
            m->name = prefix + std::to_string(i);
            list.push_back(m);
        }
        return list;
    }
    platform::GameObject* part(const char* name, platform::GameObject* parent) {
        auto& o = world.createObject(name, parent);
        o.addComponent<platform::MeshRenderer>();
        return &o;
    }
    // The name of the picture a part shows ("" for none).
    static std::string showing(platform::GameObject* o) {
        auto m = o->getComponent<platform::MeshRenderer>()->sharedMaterial();
        return m ? m->name : "";
    }
    platform::GameObject* figure = nullptr;
    MovingConductor* conductor = nullptr;
    platform::GameObject* body = nullptr;
    platform::GameObject* leftPivot = nullptr;
    platform::GameObject* leftHand = nullptr;
    platform::GameObject* rightPivot = nullptr;
    platform::GameObject* rightHand = nullptr;
    platform::AnimationPlayer* leftAnim = nullptr;
    platform::AnimationPlayer* rightAnim = nullptr;
};
