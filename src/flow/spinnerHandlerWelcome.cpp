// The director's opening and closing sequences: the welcome after the start button, the
// leave-train close of every special sector, and fitting the conductor to the screen's shape.
// Each block of actions ends with its wait, as the step tables read.
#include "flow/spinnerHandler.h"

#include "audio/soundHandler.h"
#include "audio/soundHandlerConductor.h"
#include "conductor/MovingConductor.h"
#include "flow/MovingSpinner.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"
#include "scenery/MovingWindow.h"
#include "scenery/stationScroller.h"

#include <cmath>

namespace {

void traceStart(const char* name) {
    if (platform::World* w = platform::World::current()) w->trace().emit("routine", {{"name", name}});
}

// The screen-shape table, tested from the top: the first row whose threshold the aspect
// reaches applies. The last row takes every narrower screen.
constexpr spinnerHandler::ScreenShape kScreenShapes[] = {
    {1.7, "16:9", 0.14f, -0.06f, 1.0f},    {1.63, "5:3", 0.13f, -0.062f, 0.95f},
    {1.57, "16:10", 0.12f, -0.064f, 0.9f}, {1.5, "3:2", 0.11f, -0.066f, 0.85f},
    {1.3, "4:3", 0.10f, -0.068f, 0.8f},    {1.2, "5:4", 0.09f, -0.07f, 0.75f},
    {0.7, "3:4", 0.08f, -0.072f, 0.7f},    {0.65, "2:3", 0.07f, -0.074f, 0.65f},
    {0.62, "10:16", 0.06f, -0.076f, 0.6f}, {0.59, "3:5", 0.05f, -0.078f, 0.55f},
    {0.55, "9:16", 0.04f, -0.08f, 0.5f},   {0.0, "smaller portrait than ever", 0.03f, -0.08f, 0.2f},
};

} // namespace

const spinnerHandler::ScreenShape& spinnerHandler::screenShape(double aspect) {
    // A non-finite aspect (a screen without a size) counts as narrower than any row.
    if (std::isfinite(aspect))
        for (const ScreenShape& row : kScreenShapes)
            if (aspect >= row.threshold) return row;
    return kScreenShapes[std::size(kScreenShapes) - 1];
}

platform::Routine spinnerHandler::welcomeConductor() {
    traceStart("welcomeConductor");
    platform::World& w = world();
    const auto slide = [&w](const char* name, platform::Vec3 to, platform::Ease ease) {
        if (auto* o = w.find(name))
            w.tweens().moveTo(*o, to, {.time = 2.0f, .ease = ease, .space = platform::Space::Local});
    };
    slide("button_start_outside", {0, -15, 0}, platform::Ease::SineInOut);
    slide("drumvalktext", {0, 15, 0}, platform::Ease::BackIn);
    co_await platform::wait(2.0f);

    // The screen's shape first: the conductor's post and size are set before it moves.
    startRoutine(aspectRatioCheck());
    if (m_movingConductorScript) m_movingConductorScript->welcomeConductor();
    co_await platform::wait(1.0f);

    if (auto* voice = soundHandlerConductor::Instance())
        voice->playConductor(soundHandlerConductor::EWelcome, 0.5f);
    if (m_movingConductorScript) m_movingConductorScript->changeBodyToThree();
    if (m_soundHandler) m_soundHandler->volumeTo(1, 0, 7.0f);
    co_await platform::wait(2.0f);

    if (m_movingConductorScript) m_movingConductorScript->changeBodyToOne();
    co_await platform::wait(1.0f);

    if (m_movingConductorScript) m_movingConductorScript->changeBodyToThree();
    co_await platform::wait(6.5f);

    if (m_movingConductorScript) m_movingConductorScript->changeBodyToOne();
    if (m_movingSpinnerScript) m_movingSpinnerScript->showSpinner();
    if (m_movingConductorScript) m_movingConductorScript->showConductor();
    co_await platform::wait(3.0f);

    spinning = false;
    if (m_movingConductorScript) m_movingConductorScript->startConductorIdleLoop();
}

platform::Routine spinnerHandler::leaveTrain(bool driversleeping) {
    traceStart("leaveTrain");
    if (!driversleeping) {
        if (auto* spawn = world().find("RedStationSpawn"))
            if (auto* station = spawn->getComponent<stationScroller>()) station->stationMoveAway();
        if (m_movingSpinnerScript) m_movingSpinnerScript->showSpinner();
    }
    if (m_movingConductorScript) m_movingConductorScript->hideConductor();
    co_await platform::wait(0.5f);

    if (m_soundHandler) m_soundHandler->volumeTo(4, 0.5f, 2.0f);
    if (m_movingWindowScript) m_movingWindowScript->hideWindow();
    co_await platform::wait(2.5f);

    if (MovingConductor* c = m_movingConductorScript) {
        MovingConductor::showMaterial(c->m_conductorLeftHand, c->m_conductorLeftHandMat, 0,
                                      "m_conductorLeftHandMat");
        c->moveLeftHandIn();
        c->changeBodyToOne();
        c->showConductor();
        c->idleConductor();
    }
    co_await platform::wait(0.5f);

    spinning = false;
    if (m_movingConductorScript) m_movingConductorScript->startConductorIdleLoop();
}

platform::Routine spinnerHandler::aspectRatioCheck() {
    traceStart("aspectRatioCheck");
    auto* camera = m_mainCamera ? m_mainCamera->getComponent<platform::Camera>() : nullptr;
    const float aspect = camera ? camera->aspect() : NAN;
    const ScreenShape& row = screenShape(aspect);
    platform::log(row.label);
    if (m_movingConductorScript)
        m_movingConductorScript->initConductor({row.x, row.y, 0.2f}, {row.s, row.s, row.s});
    platform::log("camera aspect ratio:   " + platform::formatFloat(aspect));
    co_await platform::nextFrame();
}
