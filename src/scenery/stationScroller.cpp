/*
 * Runs a passing station by the clock and an arriving one by tweens. While scrolling is on, update
 * works out the offset within a pass, and a drop in that offset marks the next pass and the next
 * colour. Selecting a colour links the two: it makes update hide the passing station at that
 * point, and stationWait bring in the arriving one in the same colour.
 */
#include "scenery/stationScroller.h"

#include "platform/render/mesh_renderer.h"
#include "platform/scene/registry.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// Where the passing station starts and the arriving one waits, comes to rest and leaves to.
constexpr platform::Vec3 kPassingStart{-14, -2, -1};
constexpr platform::Vec3 kArrivingStart{-20, -2, -1};
constexpr platform::Vec3 kArrivingGone{15, -2, -1};
// The passing station's speed while it cycles.
constexpr float kPassingSpeed = 20;
// From the tap on the passing station to the arriving station's entrance.
constexpr double kArrivalDelay = 5.9;

} // namespace

void stationScroller::awake() {
    m_bgScrollers.clear();
    applyColour(gameObject(), 3); // yellow until the first pass
    m_stationEndPos = {0, -2, -1};
}

void stationScroller::start() {
    m_startPosition = transform().position();
    m_selectedStionId = -1;
}

void stationScroller::update() {
    if (!m_doScroll) return;
    if (!(tileSizeX > 0)) return; // a pass of no length has no offset to find
    const double p = world().time().time * scrollSpeed;
    // With a speed of 20 and a tile of 30, 4 s give p 80, two whole passes are taken off and x is
    // 20. The clamp holds the value in range after the rounding to float.
    const float x =
        std::clamp(static_cast<float>(p - std::floor(p / tileSizeX) * tileSizeX), 0.0f, tileSizeX);
    transform().setPosition(m_startPosition + platform::Vec3{x, 0, 0});
    // At a positive speed the offset grows until it starts again, so 29 followed by 1 means a new
    // pass.
    if (x < m_lastPos) {
        auto* renderer = gameObject().getComponent<platform::MeshRenderer>();
        if (m_selectedStionId >= 0) {
            if (renderer) renderer->setEnabled(false);
            scrollSpeed = 0;
        }
        applyColour(gameObject(), m_nextStation);
        m_nextStation = (m_nextStation + 1) % 4;
    }
    m_lastPos = x;
}

// Undoes what a selected pass leaves behind: the hidden renderer, the zero speed and the
// selection. With the selection at -1, an arrival still waiting in clickedMovingStation does
// nothing when its time comes.
void stationScroller::startScrolling() {
    if (auto* station = world().find("RedStation")) {
        station->transform().setPosition(kPassingStart);
        if (auto* renderer = station->getComponent<platform::MeshRenderer>()) renderer->setEnabled(true);
    }
    m_doScroll = true;
    m_selectedStionId = -1;
    scrollSpeed = kPassingSpeed;
}

// The clock runs on meanwhile, so a later startScrolling takes up the offset of that moment, not
// the one left here.
void stationScroller::stopScrolling() {
    m_doScroll = false;
}

void stationScroller::spawnStation(int id) {
    m_selectedStionId = id;
    stationWait();
}

void stationScroller::stationWait() {
    if (m_selectedStionId < 0) return;
    platform::GameObject* station = world().find("RedStationSpawn");
    if (!station) return;
    station->transform().setPosition(kArrivingStart);
    applyColour(*station, m_selectedStionId);
    world().tweens().moveTo(*station, m_stationEndPos,
                            {.time = 3.5f, .ease = platform::Ease::SineOut, .space = platform::Space::Local});
}

void stationScroller::stationMoveAway() {
    if (auto* station = world().find("RedStationSpawn"))
        world().tweens().moveTo(
            *station, kArrivingGone,
            {.time = 4.0f, .ease = platform::Ease::CubicOut, .space = platform::Space::Local});
}

platform::Routine stationScroller::clickedMovingStation() {
    // The colour showing is the one before the next: 3 when the next is 0.
    m_selectedStionId = m_nextStation - 1 < 0 ? 3 : m_nextStation - 1;
    // The selection is set before this wait, so update can end the pass while the arrival is still
    // due.
    co_await platform::wait(kArrivalDelay);

    stationWait();
}

void stationScroller::applyColour(platform::GameObject& station, std::int32_t colour) {
    auto* renderer = station.getComponent<platform::MeshRenderer>();
    if (!renderer) return;
    // The range is tested before the index, so -1, or 4 in a list of four, never reads the list.
    // An empty entry counts as missing too.
    if (colour < 0 || colour >= static_cast<std::int32_t>(stationColors.size()) || !stationColors[colour]) {
        world().log().write("stationScroller on \"" + gameObject().name() + "\": no station colour " +
                            std::to_string(colour) + " among its " + std::to_string(stationColors.size()) +
                            "; the station keeps its colour");
        return;
    }
    renderer->setMaterial(stationColors[colour]);
}

namespace {
const platform::Registration<stationScroller> kReg{
    "stationScroller",
    {
        platform::field("stationColors", &stationScroller::stationColors),
        platform::field("scrollSpeed", &stationScroller::scrollSpeed),
        platform::field("tileSizeX", &stationScroller::tileSizeX),
        platform::field("stationPrefap", &stationScroller::stationPrefap),
    },
    {.objects = {"RedStation", "RedStationSpawn"}}};
} // namespace
