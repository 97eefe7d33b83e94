// The director's numbered sector sequence. The special sector and its ending are in
// spinnerHandlerEpisodes.cpp; the welcome, leave-train and screen-shape sequences in
// spinnerHandlerWelcome.cpp. The engine traces each routine's start and end.
#include "flow/spinnerHandler.h"

#include "audio/soundHandlerConductor.h"
#include "conductor/MovingConductor.h"
#include "platform/ref.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

platform::Routine spinnerHandler::startNormalSector(std::string steps) {
    // The step count's voice line and the angle at which its sector settles under the pointer.
    struct Sector {
        const char* steps;
        soundHandlerConductor::ECondAudioId line;
        float angle;
    };
    static constexpr Sector sectors[] = {
        {"2", soundHandlerConductor::ESteps2, 80},  {"3", soundHandlerConductor::ESteps3, 140},
        {"4", soundHandlerConductor::ESteps4, 200}, {"5", soundHandlerConductor::ESteps5, 260},
        {"6", soundHandlerConductor::ESteps6, 320},
    };

    platform::Ref<MovingConductor>(m_movingConductorScript).call<&MovingConductor::startPointing>();
    for (const Sector& s : sectors) {
        if (steps != s.steps) continue;
        if (auto* voice = soundHandlerConductor::Instance()) voice->playConductor(s.line, 0.5f);
        world().tweens().rotateTo(
            gameObject(), {0, 0, s.angle},
            {.time = 1.0f, .ease = platform::Ease::CubicInOut, .space = platform::Space::Local});
    }
    co_await platform::wait(2.0f);

    spinning = false;
}
