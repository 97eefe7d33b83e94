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
#include "platform/actions.h"
#include "platform/physics/collider.h"
#include "platform/ref.h"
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
    platform::Ref<soundHandlerConductor>(soundHandlerConductor::Instance())
        .call<&soundHandlerConductor::playConductor>(line, 0.5f);
}

// The four tickets, red, green, blue, yellow: the order of the spread and of the fades.
using Tickets = std::array<platform::Ref<platform::GameObject>, 4>;

Tickets ticketsOf(platform::GameObject* red, platform::GameObject* green, platform::GameObject* blue,
                  platform::GameObject* yellow) {
    return {platform::Ref<platform::GameObject>(red, "object \"lappuRed\""),
            platform::Ref<platform::GameObject>(green, "object \"lappuGreen\""),
            platform::Ref<platform::GameObject>(blue, "object \"lappuBlue\""),
            platform::Ref<platform::GameObject>(yellow, "object \"lappuYellow\"")};
}

void setColliders(const Tickets& tickets, bool on) {
    for (const auto& ticket : tickets)
        platform::setEnabled(ticket.get<platform::Collider>(), on);
}

// The sparkles of a ticket are the particle system among its children. A ticket without one
// works as well, without the sparkle.
void setSparkles(const Tickets& tickets, bool on) {
    for (const auto& ticket : tickets)
        if (auto* ps =
                ticket.get() ? ticket.get()->getComponentInChildren<platform::ParticleSystem>() : nullptr)
            ps->setEmission(on);
}

platform::Ref<stationScroller> stationNamed(platform::World& w, const char* name) {
    return platform::lookup(w, name).get<stationScroller>();
}

// The conductor's left hand takes entry `entry` of its material list.
void leftHandMaterial(const platform::Ref<MovingConductor>& conductor, int entry) {
    if (MovingConductor* c = conductor.orLog("left-hand material"))
        platform::setMaterial(
            platform::Ref<platform::GameObject>(c->m_conductorLeftHand, "the conductor's left hand")
                .get<platform::MeshRenderer>(),
            c->m_conductorLeftHandMat, entry);
}

} // namespace

platform::Routine spinnerHandler::startSpecialSector() {
    platform::World& w = world();
    const platform::Ref<MovingConductor> conductor = m_movingConductorScript;
    const platform::Ref<soundHandler> sounds = m_soundHandler;
    const platform::Ref<MovingWindow> window = m_movingWindowScript;
    const Tickets tickets = ticketsOf(m_lappuRed, m_lappuGreen, m_lappuBlue, m_lappuYellow);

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
    conductor.call<&MovingConductor::changeBodyToThree>();
    conductor.call<&MovingConductor::startPointing>();
    co_await platform::wait(2.0);

    conductor.call<&MovingConductor::returnIdleLeft>();
    co_await platform::wait(1.0);

    conductor.call<&MovingConductor::moveLeftHandOut>();
    conductor.call<&MovingConductor::startChooseTicket>();
    leftHandMaterial(conductor, 4);
    co_await platform::wait(2.0);

    conductor.call<&MovingConductor::changeBodyToOne>();
    conductor.call<&MovingConductor::hideConductor>();
    conductor.call<&MovingConductor::returnIdleLeft>();
    conductor.call<&MovingConductor::moveLeftHandIn>();
    co_await platform::wait(0.5);

    sounds.call<&soundHandler::volumeTo>(4, 0.05f, 2.0f);
    window.call<&MovingWindow::showWindow>();
    leftHandMaterial(conductor, 0);
    co_await platform::wait(2.0);

    if (specialNR == ESleepingDriver) {
        // The driver sleeps: no speed, no shake, and the wheel stays where it is.
        ++dontRepeatSleep;
        conductor.call<&MovingConductor::changeBodyToTwo>();
        conductor.call<&MovingConductor::showConductor>();
        co_await platform::wait(1.0);

        say(soundHandlerConductor::ESleep);
        leftHandMaterial(conductor, 4);
        conductor.call<&MovingConductor::moveLeftHandOut>();
        conductor.call<&MovingConductor::startChooseTicket>();
        co_await platform::wait(3.5);

        conductor.call<&MovingConductor::moveLeftHandIn>();
        conductor.call<&MovingConductor::returnIdleLeft>();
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
    platform::Ref<MovingSpinner>(m_movingSpinnerScript).call<&MovingSpinner::hideSpinner>();
    sounds.call<&soundHandler::volumeTo>(1, 0.5f, 2.0f);
    sounds.call<&soundHandler::play>(0);
    co_await platform::wait(1.0);

    // The window has been in place for 3 s: the shake may take over its position.
    if (MovingWindow* wnd = window.orLog("shake")) wnd->shake = true;
    sounds.call<&soundHandler::volumeToTrain2ON>(2.0f);
    co_await platform::wait(1.5);

    if (specialNR == ETickets) {
        conductor.call<&MovingConductor::showConductor>();
        conductor.call<&MovingConductor::idleConductor>();
        co_await platform::wait(1.5);

        conductor.call<&MovingConductor::changeBodyToOne>();
        co_await platform::wait(0.5);

        say(soundHandlerConductor::EChoose);
        conductor.call<&MovingConductor::changeBodyToThree>();
        co_await platform::wait(1.0);

        leftHandMaterial(conductor, 5);
        conductor.call<&MovingConductor::moveLeftHandFront>();
        sounds.call<&soundHandler::volumeToTrain2LOW>(4.0f);
        co_await platform::wait(1.5);

        co_await platform::wait(1.8);

        conductor.call<&MovingConductor::moveLeftHandIn>();
        conductor.call<&MovingConductor::idleConductor>();
        conductor.call<&MovingConductor::changeBodyToThree>();
        co_await platform::wait(0.6);

        leftHandMaterial(conductor, 0);
        conductor.call<&MovingConductor::changeBodyToOne>();
        co_await platform::wait(0.6);

        conductor.call<&MovingConductor::idleConductor>();
        conductor.call<&MovingConductor::changeBodyToThree>();
        co_await platform::wait(2.1);

        // The tickets appear and fly to their places; they cannot be tapped on the way.
        leftHandMaterial(conductor, 4);
        conductor.call<&MovingConductor::moveLeftHandOut>();
        conductor.call<&MovingConductor::startChooseTicket>();
        for (const auto& ticket : tickets)
            w.tweens().fadeTo(ticket, 1.0f, {.time = 1.0f, .ease = platform::Ease::Linear});
        for (size_t i = 0; i < tickets.size(); ++i)
            w.tweens().moveTo(
                tickets[i], kTicketSpread[i],
                {.time = 1.0f, .ease = platform::Ease::CubicOut, .space = platform::Space::World});
        co_await platform::wait(1.0);

        conductor.call<&MovingConductor::changeBodyToOne>();
        setColliders(tickets, true);
        setSparkles(tickets, true);
        co_return; // a tap on a ticket starts the ending
    }

    if (specialNR == EFullSpeedRide) {
        conductor.call<&MovingConductor::showConductor>();
        conductor.call<&MovingConductor::idleConductor>();
        co_await platform::wait(2.0);

        sounds.call<&soundHandler::play>(0);
        co_await platform::wait(0.125);

        sounds.call<&soundHandler::play>(0);
        conductor.call<&MovingConductor::changeBodyToTwo>();
        sounds.call<&soundHandler::volumeTo>(1, 0.75f, 2.0f);
        co_await platform::wait(0.4);

        conductor.call<&MovingConductor::changeBodyToOne>();
        co_await platform::wait(0.5);

        say(soundHandlerConductor::EFullSpeed);
        conductor.call<&MovingConductor::changeBodyToThree>();
        co_await platform::wait(2.5);

        conductor.call<&MovingConductor::changeBodyToOne>();
        stationNamed(w, "RedStation").call<&stationScroller::startScrolling>();
        sounds.call<&soundHandler::volumeToTrain2LOW>(4.0f);
        co_await platform::wait(0.5);

        say(soundHandlerConductor::EFullSpeedTapStop);
        conductor.call<&MovingConductor::changeBodyToOne>();
        co_await platform::wait(0.1);

        conductor.call<&MovingConductor::startPointing>();
        co_await platform::wait(3.0);

        conductor.call<&MovingConductor::returnIdleLeft>();
        platform::setEnabled(platform::lookup(w, "RedStation").get<platform::Collider>(), true);
        co_return; // a tap on the passing station starts the ending
    }

    // The surprise station.
    conductor.call<&MovingConductor::showConductor>();
    conductor.call<&MovingConductor::idleConductor>();
    co_await platform::wait(1.5);

    conductor.call<&MovingConductor::changeBodyToOne>();
    co_await platform::wait(0.5);

    startRoutine(specialEnding(EStationDrawn, w.random().range(0, 4)));
}

platform::Routine spinnerHandler::specialEnding(int endNR, int myStationNR) {
    platform::World& w = world();
    const platform::Ref<MovingConductor> conductor = m_movingConductorScript;
    const platform::Ref<soundHandler> sounds = m_soundHandler;
    const Tickets tickets = ticketsOf(m_lappuRed, m_lappuGreen, m_lappuBlue, m_lappuYellow);
    const ColourLines* lines = linesOf(myStationNR);
    w.trace().emit("ending", {{"ending", endNR}, {"colour", myStationNR}});

    if (endNR == ETicketTapped) {
        // The tickets go: no more taps, no sparkles, and they fade out.
        setColliders(tickets, false);
        setSparkles(tickets, false);
        for (const auto& ticket : tickets)
            w.tweens().fadeTo(ticket, 0.0f, {.time = 0.4f, .ease = platform::Ease::Linear});
        conductor.call<&MovingConductor::moveLeftHandIn>();
        conductor.call<&MovingConductor::returnIdleLeft>();
        co_await platform::wait(0.38);

        leftHandMaterial(conductor, 0);
        conductor.call<&MovingConductor::startWhistle>();
        co_await platform::wait(0.35);
    } else {
        conductor.call<&MovingConductor::startWhistle>();
        co_await platform::wait(0.35);
    }

    conductor.call<&MovingConductor::changeBodyToTwo>();
    co_await platform::wait(0.25);

    sounds.call<&soundHandler::play>(2);
    co_await platform::wait(1.2);

    conductor.call<&MovingConductor::returnIdleRight>();
    conductor.call<&MovingConductor::changeBodyToOne>();
    co_await platform::wait(0.8);

    conductor.call<&MovingConductor::changeBodyToThree>();
    if (lines) say(lines->announcement);
    sounds.call<&soundHandler::volumeToTrain2OFF>(4.5f);
    co_await platform::wait(2.0);

    // The train slows down; unless the tapped passing station is already on its way in, the
    // station of the colour arrives.
    conductor.call<&MovingConductor::changeBodyToOne>();
    sounds.call<&soundHandler::volumeTo>(1, 0.0f, 2.0f);
    if (endNR == EStationTapped) {
        slowDownBackground2x();
    } else {
        slowDownBackground();
        stationNamed(w, "RedStationSpawn").call<&stationScroller::spawnStation>(myStationNR);
    }
    co_await platform::wait(3.5);

    if (lines) say(lines->departure);
    platform::Ref<MovingWindow>(m_movingWindowScript).call<&MovingWindow::stopWindowShake>();
    platform::setEmission(platform::Ref<platform::GameObject>(m_particleLappu, "object \"PSlappustar\"")
                              .get<platform::ParticleSystem>(),
                          true);
    conductor.call<&MovingConductor::changeBodyToThree>();
    conductor.call<&MovingConductor::moveLeftHandOut>();
    leftHandMaterial(conductor, 6);
    conductor.call<&MovingConductor::startChooseTicket>();
    co_await platform::wait(1.5);

    // The pop-up takes taps now; the tickets wait, all on the red ticket's place, for the next
    // ticket episode.
    conductor.call<&MovingConductor::changeBodyToOne>();
    platform::setEnabled(platform::Ref<platform::GameObject>(m_popUpOk, "object \"popUpConfirmation\"")
                             .get<platform::Collider>(),
                         true);
    for (const auto& ticket : {tickets[0], tickets[2], tickets[1], tickets[3]}) {
        platform::setPosition(ticket, lappuOrigPos);
        if (auto* t = ticket.get()) t->transform().setRotation(lappuOrigRot);
    }
}
