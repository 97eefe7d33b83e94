// The director's special sector: the introduction and its four episodes (the sleeping driver,
// the tickets, the full-speed ride with the passing station, the surprise station), and the
// ending at a coloured station. Each block of actions ends with its wait; taps are the
// director's own business (checkGUIHitTargetUP), which starts the ending for a ticket or the
// passing station and the leave-train sequence for the pop-up.
#include "flow/spinnerHandler.h"

#include "audio/soundHandler.h"
#include "audio/soundHandlerConductor.h"
#include "conductor/MovingConductor.h"
#include "flow/MovingSpinner.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"
#include "scenery/MovingWindow.h"
#include "scenery/stationScroller.h"

#include <array>
#include <cstdint>

namespace {

using Voice = soundHandlerConductor::ECondAudioId;

void traceStart(const char* name) {
    if (platform::World* w = platform::World::current()) w->trace().emit("routine", {{"name", name}});
}

// The episodes, as drawn.
enum Episode : int { ESleepingDriver = 1, ETickets = 2, EFullSpeedRide = 3, ESurpriseStation = 4 };
// The endings: a ticket was tapped, the passing station was tapped, a station was drawn.
enum Ending : int { ETicketTapped = 2, EStationTapped = 3, EStationDrawn = 4 };

// Where the tickets fly to when they are offered (world space), in the order red, green,
// blue, yellow.
constexpr platform::Vec3 kTicketSpread[] = {
    {-0.1f, 0.04f, -7.78f}, {0.01f, 0.04f, -7.78f}, {-0.1f, -0.03f, -7.78f}, {0.01f, -0.03f, -7.78f}};

// The announcement and the departure line of each colour number.
struct ColourLines {
    Voice announcement;
    Voice departure;
};
constexpr ColourLines kColourLines[] = {
    {soundHandlerConductor::EGreen, soundHandlerConductor::EGreenMove},
    {soundHandlerConductor::ERed, soundHandlerConductor::ERedMove},
    {soundHandlerConductor::EBlue, soundHandlerConductor::EBlueMove},
    {soundHandlerConductor::EYellow, soundHandlerConductor::EYellowMove},
};
const ColourLines* linesOf(int colour) {
    return colour >= 0 && colour < 4 ? &kColourLines[colour] : nullptr;
}

void say(Voice line) {
    if (auto* voice = soundHandlerConductor::Instance()) voice->playConductor(line, 0.5f);
}

void setCollider(platform::GameObject* obj, bool on) {
    if (!obj) return;
    if (auto* c = obj->getComponent<platform::Collider>()) c->setEnabled(on);
}

// The sparkles of a ticket: the particle system among its children.
void setSparkles(platform::GameObject* ticket, bool on) {
    if (!ticket) return;
    if (auto* ps = ticket->getComponentInChildren<platform::ParticleSystem>()) ps->setEmission(on);
}

stationScroller* stationNamed(platform::World& w, const char* name) {
    auto* obj = w.find(name);
    return obj ? obj->getComponent<stationScroller>() : nullptr;
}

// The conductor's left hand takes entry `entry` of its material list.
void leftHandMaterial(MovingConductor* conductor, size_t entry) {
    if (!conductor || !conductor->m_conductorLeftHand) return;
    if (entry >= conductor->m_conductorLeftHandMat.size()) return;
    if (auto* r = conductor->m_conductorLeftHand->getComponent<platform::MeshRenderer>())
        r->setMaterial(conductor->m_conductorLeftHandMat[entry]);
}

} // namespace

platform::Routine spinnerHandler::startSpecialSector() {
    traceStart("startSpecialSector");
    platform::World& w = world();
    MovingConductor* conductor = m_movingConductorScript;
    const std::array<platform::GameObject*, 4> tickets{m_lappuRed, m_lappuGreen, m_lappuBlue, m_lappuYellow};

    // The common introduction: the conductor steps out of view and the window comes in.
    std::int32_t specialNR = 0;
    if (dontRepeatSleep == 1) {
        w.log().write("No sleeping twice in a row! Great!");
        specialNR = w.random().range(2, 5);
        dontRepeatSleep = 0;
    } else {
        specialNR = w.random().range(1, 5);
    }
    w.trace().emit("episode", {{"special", specialNR}});
    say(soundHandlerConductor::EEnter);
    if (conductor) {
        conductor->changeBodyToThree();
        conductor->startPointing();
    }
    co_await platform::wait(2.0);

    if (conductor) conductor->returnIdleLeft();
    co_await platform::wait(1.0);

    if (conductor) {
        conductor->moveLeftHandOut();
        conductor->startChooseTicket();
    }
    leftHandMaterial(conductor, 4);
    co_await platform::wait(2.0);

    if (conductor) {
        conductor->changeBodyToOne();
        conductor->hideConductor();
        conductor->returnIdleLeft();
        conductor->moveLeftHandIn();
    }
    co_await platform::wait(0.5);

    if (m_soundHandler) m_soundHandler->volumeTo(4, 0.05f, 2.0f);
    if (m_movingWindowScript) m_movingWindowScript->showWindow();
    leftHandMaterial(conductor, 0);
    co_await platform::wait(2.0);

    if (specialNR == ESleepingDriver) {
        // The driver sleeps: no speed, no shake, and the wheel stays where it is.
        ++dontRepeatSleep;
        if (conductor) {
            conductor->changeBodyToTwo();
            conductor->showConductor();
        }
        co_await platform::wait(1.0);

        say(soundHandlerConductor::ESleep);
        leftHandMaterial(conductor, 4);
        if (conductor) {
            conductor->moveLeftHandOut();
            conductor->startChooseTicket();
        }
        co_await platform::wait(3.5);

        if (conductor) {
            conductor->moveLeftHandIn();
            conductor->returnIdleLeft();
        }
        co_await platform::wait(0.5);

        leftHandMaterial(conductor, 0);
        co_await platform::wait(5.0);

        startRoutine(leaveTrain(true));
        co_return;
    }

    if (specialNR == EFullSpeedRide)
        speedUpBackground2x();
    else
        speedUpBackground();
    if (m_movingSpinnerScript) m_movingSpinnerScript->hideSpinner();
    if (m_soundHandler) {
        m_soundHandler->volumeTo(1, 0.5f, 2.0f);
        m_soundHandler->play(0);
    }
    co_await platform::wait(1.0);

    // The window has been in place for 3 s: the shake may take over its position.
    if (m_movingWindowScript) m_movingWindowScript->shake = true;
    if (m_soundHandler) m_soundHandler->volumeToTrain2ON(2.0f);
    co_await platform::wait(1.5);

    if (specialNR == ETickets) {
        if (conductor) {
            conductor->showConductor();
            conductor->idleConductor();
        }
        co_await platform::wait(1.5);

        if (conductor) conductor->changeBodyToOne();
        co_await platform::wait(0.5);

        say(soundHandlerConductor::EChoose);
        if (conductor) conductor->changeBodyToThree();
        co_await platform::wait(1.0);

        leftHandMaterial(conductor, 5);
        if (conductor) conductor->moveLeftHandFront();
        if (m_soundHandler) m_soundHandler->volumeToTrain2LOW(4.0f);
        co_await platform::wait(1.5);

        co_await platform::wait(1.8);

        if (conductor) {
            conductor->moveLeftHandIn();
            conductor->idleConductor();
            conductor->changeBodyToThree();
        }
        co_await platform::wait(0.6);

        leftHandMaterial(conductor, 0);
        if (conductor) conductor->changeBodyToOne();
        co_await platform::wait(0.6);

        if (conductor) {
            conductor->idleConductor();
            conductor->changeBodyToThree();
        }
        co_await platform::wait(2.1);

        // The tickets appear and fly to their places; they cannot be tapped on the way.
        leftHandMaterial(conductor, 4);
        if (conductor) {
            conductor->moveLeftHandOut();
            conductor->startChooseTicket();
        }
        for (platform::GameObject* ticket : tickets)
            if (ticket) w.tweens().fadeTo(*ticket, 1.0f, {.time = 1.0f, .ease = platform::Ease::Linear});
        for (size_t i = 0; i < tickets.size(); ++i)
            if (tickets[i])
                w.tweens().moveTo(
                    *tickets[i], kTicketSpread[i],
                    {.time = 1.0f, .ease = platform::Ease::CubicOut, .space = platform::Space::World});
        co_await platform::wait(1.0);

        if (conductor) conductor->changeBodyToOne();
        for (platform::GameObject* ticket : tickets)
            setCollider(ticket, true);
        for (platform::GameObject* ticket : tickets)
            setSparkles(ticket, true);
        co_return; // a tap on a ticket starts the ending
    }

    if (specialNR == EFullSpeedRide) {
        if (conductor) {
            conductor->showConductor();
            conductor->idleConductor();
        }
        co_await platform::wait(2.0);

        if (m_soundHandler) m_soundHandler->play(0);
        co_await platform::wait(0.125);

        if (m_soundHandler) {
            m_soundHandler->play(0);
            m_soundHandler->volumeTo(1, 0.75f, 2.0f);
        }
        if (conductor) conductor->changeBodyToTwo();
        co_await platform::wait(0.4);

        if (conductor) conductor->changeBodyToOne();
        co_await platform::wait(0.5);

        say(soundHandlerConductor::EFullSpeed);
        if (conductor) conductor->changeBodyToThree();
        co_await platform::wait(2.5);

        if (conductor) conductor->changeBodyToOne();
        if (auto* passing = stationNamed(w, "RedStation")) passing->startScrolling();
        if (m_soundHandler) m_soundHandler->volumeToTrain2LOW(4.0f);
        co_await platform::wait(0.5);

        say(soundHandlerConductor::EFullSpeedTapStop);
        if (conductor) conductor->changeBodyToOne();
        co_await platform::wait(0.1);

        if (conductor) conductor->startPointing();
        co_await platform::wait(3.0);

        if (conductor) conductor->returnIdleLeft();
        setCollider(w.find("RedStation"), true);
        co_return; // a tap on the passing station starts the ending
    }

    // The surprise station.
    if (conductor) {
        conductor->showConductor();
        conductor->idleConductor();
    }
    co_await platform::wait(1.5);

    if (conductor) conductor->changeBodyToOne();
    co_await platform::wait(0.5);

    startRoutine(specialEnding(EStationDrawn, w.random().range(0, 4)));
}

platform::Routine spinnerHandler::specialEnding(int endNR, int myStationNR) {
    traceStart("specialEnding");
    platform::World& w = world();
    MovingConductor* conductor = m_movingConductorScript;
    const std::array<platform::GameObject*, 4> tickets{m_lappuRed, m_lappuGreen, m_lappuBlue, m_lappuYellow};
    const ColourLines* lines = linesOf(myStationNR);
    w.trace().emit("ending", {{"ending", endNR}, {"colour", myStationNR}});

    if (endNR == ETicketTapped) {
        // The tickets go: no more taps, no sparkles, and they fade out.
        for (platform::GameObject* ticket : tickets)
            setCollider(ticket, false);
        for (platform::GameObject* ticket : tickets)
            setSparkles(ticket, false);
        for (platform::GameObject* ticket : tickets)
            if (ticket) w.tweens().fadeTo(*ticket, 0.0f, {.time = 0.4f, .ease = platform::Ease::Linear});
        if (conductor) {
            conductor->moveLeftHandIn();
            conductor->returnIdleLeft();
        }
        co_await platform::wait(0.38);

        leftHandMaterial(conductor, 0);
        if (conductor) conductor->startWhistle();
        co_await platform::wait(0.35);
    } else {
        if (conductor) conductor->startWhistle();
        co_await platform::wait(0.35);
    }

    if (conductor) conductor->changeBodyToTwo();
    co_await platform::wait(0.25);

    if (m_soundHandler) m_soundHandler->play(2);
    co_await platform::wait(1.2);

    if (conductor) {
        conductor->returnIdleRight();
        conductor->changeBodyToOne();
    }
    co_await platform::wait(0.8);

    if (conductor) conductor->changeBodyToThree();
    if (lines) say(lines->announcement);
    if (m_soundHandler) m_soundHandler->volumeToTrain2OFF(4.5f);
    co_await platform::wait(2.0);

    // The train slows down; unless the tapped passing station is already on its way in, the
    // station of the colour arrives.
    if (conductor) conductor->changeBodyToOne();
    if (m_soundHandler) m_soundHandler->volumeTo(1, 0.0f, 2.0f);
    if (endNR == EStationTapped) {
        slowDownBackground2x();
    } else {
        slowDownBackground();
        if (auto* arriving = stationNamed(w, "RedStationSpawn")) arriving->spawnStation(myStationNR);
    }
    co_await platform::wait(3.5);

    if (lines) say(lines->departure);
    if (m_movingWindowScript) m_movingWindowScript->stopWindowShake();
    if (m_particleLappu)
        if (auto* ps = m_particleLappu->getComponent<platform::ParticleSystem>()) ps->setEmission(true);
    if (conductor) {
        conductor->changeBodyToThree();
        conductor->moveLeftHandOut();
    }
    leftHandMaterial(conductor, 6);
    if (conductor) conductor->startChooseTicket();
    co_await platform::wait(1.5);

    // The pop-up takes taps now; the tickets wait, all on the red ticket's place, for the next
    // ticket episode.
    if (conductor) conductor->changeBodyToOne();
    setCollider(m_popUpOk, true);
    for (platform::GameObject* ticket : {m_lappuRed, m_lappuBlue, m_lappuGreen, m_lappuYellow}) {
        if (!ticket) continue;
        ticket->transform().setPosition(lappuOrigPos);
        ticket->transform().setRotation(lappuOrigRot);
    }
}
