// The director's opening and closing sequences: the welcome after the start button, the
// leave-train close of every special sector, and fitting the conductor to the screen's shape.
// Each block of actions ends with its wait, as the step tables read.
#include "flow/spinnerHandler.h"

#include "audio/soundHandler.h"
#include "audio/soundHandlerConductor.h"
#include "conductor/MovingConductor.h"
#include "flow/MovingSpinner.h"
#include "platform/actions.h"
#include "platform/log.h"
#include "platform/render/camera.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"
#include "scenery/MovingWindow.h"
#include "scenery/stationScroller.h"

#include <cmath>

namespace {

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

void say(soundHandlerConductor::ECondAudioId line) {
    if (auto* voice = soundHandlerConductor::Instance()) voice->playConductor(line, 0.5f);
}

} // namespace

const spinnerHandler::ScreenShape& spinnerHandler::screenShape(double aspect) {
    // A non-finite aspect (a screen without a size) counts as narrower than any row.
    if (std::isfinite(aspect))
        for (const ScreenShape& row : kScreenShapes)
            if (aspect >= row.threshold) return row;
    return kScreenShapes[std::size(kScreenShapes) - 1];
}

platform::Routine spinnerHandler::welcomeConductor() {
    platform::World& w = world();
    const platform::Ref<MovingConductor> conductor = m_movingConductorScript;
    w.tweens().moveTo(platform::lookup(w, "button_start_outside"), {0, -15, 0},
                      {.time = 2.0f, .ease = platform::Ease::SineInOut, .space = platform::Space::Local});
    w.tweens().moveTo(platform::lookup(w, "drumvalktext"), {0, 15, 0},
                      {.time = 2.0f, .ease = platform::Ease::BackIn, .space = platform::Space::Local});
    co_await platform::wait(2.0f);

    // The screen's shape first: the conductor's post and size are set before it moves.
    startRoutine(aspectRatioCheck());
    conductor.call<&MovingConductor::welcomeConductor>();
    co_await platform::wait(1.0f);

    say(soundHandlerConductor::EWelcome);
    conductor.call<&MovingConductor::changeBodyToThree>();
    platform::Ref<soundHandler>(m_soundHandler).call<&soundHandler::volumeTo>(1, 0.0f, 7.0f);
    co_await platform::wait(2.0f);

    conductor.call<&MovingConductor::changeBodyToOne>();
    co_await platform::wait(1.0f);

    conductor.call<&MovingConductor::changeBodyToThree>();
    co_await platform::wait(6.5f);

    conductor.call<&MovingConductor::changeBodyToOne>();
    platform::Ref<MovingSpinner>(m_movingSpinnerScript).call<&MovingSpinner::showSpinner>();
    conductor.call<&MovingConductor::showConductor>();
    co_await platform::wait(3.0f);

    spinning = false;
    conductor.call<&MovingConductor::startConductorIdleLoop>();
}

platform::Routine spinnerHandler::leaveTrain(bool driversleeping) {
    const platform::Ref<MovingConductor> conductor = m_movingConductorScript;
    if (!driversleeping) {
        platform::lookup(world(), "RedStationSpawn")
            .get<stationScroller>()
            .call<&stationScroller::stationMoveAway>();
        platform::Ref<MovingSpinner>(m_movingSpinnerScript).call<&MovingSpinner::showSpinner>();
    }
    conductor.call<&MovingConductor::hideConductor>();
    co_await platform::wait(0.5f);

    platform::Ref<soundHandler>(m_soundHandler).call<&soundHandler::volumeTo>(4, 0.5f, 2.0f);
    platform::Ref<MovingWindow>(m_movingWindowScript).call<&MovingWindow::hideWindow>();
    co_await platform::wait(2.5f);

    if (MovingConductor* c = conductor.get())
        MovingConductor::showMaterial(c->m_conductorLeftHand, "c_handleft", c->m_conductorLeftHandMat, 0);
    conductor.call<&MovingConductor::moveLeftHandIn>();
    conductor.call<&MovingConductor::changeBodyToOne>();
    conductor.call<&MovingConductor::showConductor>();
    conductor.call<&MovingConductor::idleConductor>();
    co_await platform::wait(0.5f);

    spinning = false;
    conductor.call<&MovingConductor::startConductorIdleLoop>();
}

float spinnerHandler::cameraAspect() const {
    // Asked every frame: a plain look at the camera object, which logs nothing when it is missing.
    const platform::Camera* camera = m_mainCamera ? m_mainCamera->getComponent<platform::Camera>() : nullptr;
    return camera ? camera->aspect() : NAN;
}

platform::Routine spinnerHandler::aspectRatioCheck() {
    // Without a camera there is no aspect: the last row, as for the narrowest screens.
    const float aspect = cameraAspect();
    const bool refit = std::isfinite(m_fittedAspect);
    m_fittedAspect = aspect;
    const ScreenShape& row = screenShape(aspect);
    platform::log(row.label);
    const platform::Ref<MovingConductor> conductor = m_movingConductorScript;
    const platform::Vec3 post{row.x, row.y, 0.2f}, scale{row.s, row.s, row.s};
    // The welcome's fit sets the post before the conductor first goes there; a later one also
    // brings a conductor standing at his post to the new one.
    if (refit)
        conductor.call<&MovingConductor::refitConductor>(post, scale);
    else
        conductor.call<&MovingConductor::initConductor>(post, scale);
    platform::log("camera aspect ratio:   " + platform::formatFloat(aspect));
    co_await platform::nextFrame();
}
