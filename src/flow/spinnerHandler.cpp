#include "flow/spinnerHandler.h"

#include "platform/scene/registry.h"

#include "audio/soundHandler.h"
#include "audio/soundHandlerConductor.h"
#include "conductor/MovingConductor.h"
#include "flow/MovingSpinner.h"
#include "platform/log.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"
#include "scenery/MovingWindow.h"
#include "scenery/bgScroller.h"
#include "scenery/bgScrollerCloudTiled.h"
#include "scenery/bgScrollerTerrain.h"

TracedFlag spinnerHandler::spinning{"spinning"};

void spinnerHandler::resetStatics() {
    spinning.reset(false);
}

std::span<const platform::Callable> spinnerHandler::callables() const {
    static const platform::Callable table[] = {
        platform::method<&spinnerHandler::determineRotation>("determineRotation"),
    };
    return table;
}

void spinnerHandler::start() {
    platform::World& w = world();
    if (auto* o = w.find("soundHandler")) m_soundHandler = o->getComponent<soundHandler>();
    if (auto* voice = soundHandlerConductor::Instance()) voice->Instantiate();

    m_spinCylinder = w.find("spinCylinder");
    m_mainCamera = w.find("Main Camera");
    m_conductor = w.find("Conductor");
    m_popUpOk = w.find("popUpConfirmation");

    if (auto* o = w.find("junaikkuna")) m_movingWindowScript = o->getComponent<MovingWindow>();
    m_movingConductorScript = m_conductor ? m_conductor->getComponent<MovingConductor>() : nullptr;
    m_movingSpinnerScript = m_spinCylinder ? m_spinCylinder->getComponentInParent<MovingSpinner>() : nullptr;

    m_particleLappu = w.find("PSlappustar");

    m_bgScrollers = w.findObjectsOfType<bgScroller>();
    m_bgScrollersCloud = w.findObjectsOfType<bgScrollerCloudTiled>();
    m_bgScrollersTerrain = w.findObjectsOfType<bgScrollerTerrain>();

    m_lappuRed = w.find("lappuRed");
    m_lappuGreen = w.find("lappuGreen");
    m_lappuBlue = w.find("lappuBlue");
    m_lappuYellow = w.find("lappuYellow");
    if (m_lappuRed) {
        lappuOrigPos = m_lappuRed->transform().position();
        lappuOrigRot = m_lappuRed->transform().rotation();
    }

    if (m_soundHandler) m_soundHandler->volumeTo(1, 0.2f, 2.0f);
    spinning = true;
}

void spinnerHandler::update() {}

bool spinnerHandler::pointerHit(platform::GameObject*&, platform::Vec3&) const {
    return false;
}

void spinnerHandler::checkGUIHitTargetDOWN(platform::GameObject*, platform::Vec3) {}

void spinnerHandler::checkGUIHitTargetUP(platform::GameObject*, platform::Vec3) {}

void spinnerHandler::spin(float powerDir) {
    world().trace().emit("spin", {{"power", powerDir}});
    spinning = true;
    if (m_movingConductorScript) {
        m_movingConductorScript->stopConductorIdleLoop();
        m_movingConductorScript->stopAllSpeechCoroutine(); // every running tween stops here
        if (!animationIdling) {
            m_movingConductorScript->returnIdleLeft();
            m_movingConductorScript->changeBodyToOne();
            startRoutine(m_movingConductorScript->bodyReset());
        }
    }
    if (m_spinCylinder)
        world().tweens().rotateBy(*m_spinCylinder, {0, 0, powerDir},
                                  {.time = 2.5f,
                                   .ease = platform::Ease::CubicOut,
                                   .space = platform::Space::Local,
                                   .onComplete = "determineRotation",
                                   .onCompleteTarget = &gameObject()});
}

std::string_view spinnerHandler::restingSector(float angleZ) {
    const float z = platform::wrapDegrees(angleZ);
    if (z < 63) return "special";
    if (z < 115) return "2";
    if (z < 175) return "3";
    if (z < 235) return "4";
    if (z < 295) return "5";
    if (z < 350) return "6";
    return "special";
}

void spinnerHandler::determineRotation() {
    const float z = platform::wrapDegrees(transform().eulerAngles().z);
    const std::string_view outcome = restingSector(z);
    world().trace().emit("rest", {{"angle", z}, {"outcome", outcome}});
    if (outcome == "special") {
        platform::log(platform::formatFloat(z) + " = SPECIAL AREA !  ! ! !");
        startRoutine(startSpecialSector());
        world().tweens().rotateTo(
            gameObject(), {0, 0, 20},
            {.time = 1.0f, .ease = platform::Ease::CubicInOut, .space = platform::Space::Local});
        return;
    }
    platform::log(outcome);
    startRoutine(startNormalSector(std::string(outcome)));
}

void spinnerHandler::speedUpBackground() {
    for (auto* s : m_bgScrollers)
        startRoutine(s->speedUp());
    for (auto* s : m_bgScrollersCloud)
        startRoutine(s->speedUp());
    for (auto* s : m_bgScrollersTerrain)
        startRoutine(s->speedUp());
}

void spinnerHandler::speedUpBackground2x() {
    for (auto* s : m_bgScrollers)
        startRoutine(s->speedUp2x());
    for (auto* s : m_bgScrollersCloud)
        startRoutine(s->speedUp2x());
    for (auto* s : m_bgScrollersTerrain)
        startRoutine(s->speedUp2x());
}

void spinnerHandler::slowDownBackground() {
    for (auto* s : m_bgScrollers)
        startRoutine(s->slowDown());
    for (auto* s : m_bgScrollersCloud)
        startRoutine(s->slowDown());
    for (auto* s : m_bgScrollersTerrain)
        startRoutine(s->slowDown());
}

void spinnerHandler::slowDownBackground2x() {
    for (auto* s : m_bgScrollers)
        startRoutine(s->slowDown2x());
    for (auto* s : m_bgScrollersCloud)
        startRoutine(s->slowDown2x());
    for (auto* s : m_bgScrollersTerrain)
        startRoutine(s->slowDown2x());
}

namespace {
const platform::Registration<spinnerHandler> kReg{
    "spinnerHandler",
    {
        platform::field("doSpecial", &spinnerHandler::doSpecial),
        platform::field("animationIdling", &spinnerHandler::animationIdling),
        platform::field("m_conductor", &spinnerHandler::m_conductor),
    },
    {.objects = {"soundHandler", "spinCylinder", "Main Camera", "Conductor", "popUpConfirmation",
                 "junaikkuna", "PSlappustar", "lappuRed", "lappuGreen", "lappuBlue", "lappuYellow",
                 "button_start_inside", "LanguageButton", "RedStation"},
     .tags = {"scrollingBgs"},
     .clips = {{"button_start_inside", "startbutton_down"}, {"button_start_inside", "startbutton_up"}},
     .assets = {"Textures/asema_green", "Textures/asema_red", "Textures/asema_blue",
                "Textures/asema_yellow"}}};
const platform::StaticReset kReset{&spinnerHandler::resetStatics};
} // namespace
