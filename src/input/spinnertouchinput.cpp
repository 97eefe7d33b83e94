#include "input/spinnertouchinput.h"

#include "platform/scene/registry.h"

#include "flow/spinnerHandler.h"
#include "input/swipehandler.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/world.h"

#include <cmath>

namespace {

using Dir = swipeHandlerEventArgs::ESwipeDirection;
using Area = spinnertouchinput::ETouchBeginArea;

} // namespace

void spinnertouchinput::awake() {
    fitSplitPoint();
}

void spinnertouchinput::fitSplitPoint() {
    // The split point, left of the screen's centre, where the wheel sits (integer divisions),
    // made for the screen of this moment: a window that opens after the scene loads, a resize
    // or a switch to fullscreen.
    const auto& input = world().input();
    m_midX = input.screenWidth() / 3 + input.screenWidth() / 13;
    m_midY = input.screenHeight() / 2;
    // The split point stands for the wheel's centre. Where a screen's framing shows the wheel
    // away from it (a tall screen held upright shows it well left of it), a swipe just beside
    // the hub would turn the wheel against the finger: the centre the camera shows it at is
    // taken instead.
    if (auto centre = wheelCentreOnScreen()) {
        m_midX = static_cast<std::int32_t>(std::floor(centre->x));
        m_midY = static_cast<std::int32_t>(std::floor(centre->y));
    }
}

std::optional<platform::Vec2> spinnertouchinput::wheelCentreOnScreen() {
    if (!m_wheel) return std::nullopt;
    platform::Camera* camera = platform::Camera::main(world());
    if (!camera) return std::nullopt;
    const platform::Vec3 p = camera->worldToScreenPoint(m_wheel->transform().position());
    const platform::Vec2 size = camera->screenSize();
    // In front of the camera and on the screen; otherwise nothing shows where it is.
    if (!(p.z > 0) || !(p.x >= 0 && p.x <= size.x) || !(p.y >= 0 && p.y <= size.y)) return std::nullopt;
    return platform::Vec2{p.x, p.y};
}

void spinnertouchinput::start() {
    m_wheel = world().find("spinCylinder");
    if (m_wheel) m_spinnerHandler = m_wheel->getComponent<spinnerHandler>();
}

void spinnertouchinput::onEnable() {
    m_swiped = swipehandler::swiped.connect<&spinnertouchinput::swipeEventHandler>(*this);
}

void spinnertouchinput::onDisable() {
    m_swiped.disconnect();
}

spinnertouchinput::ETouchBeginArea spinnertouchinput::getTouchBegArea(platform::Vec2 aPos) const {
    if (aPos.y > static_cast<float>(m_midY))
        return aPos.x > static_cast<float>(m_midX) ? ETopRight : ETopLeft;
    return aPos.x > static_cast<float>(m_midX) ? EBottomRight : EBottomLeft;
}

spinnertouchinput::ESpinnerSwipeDir spinnertouchinput::turnSense(ETouchBeginArea area, Dir direction) {
    // One row per direction; columns top-left, top-right, bottom-left, bottom-right. In each
    // quadrant the directions that run clockwise around the split point are ECW.
    struct Row {
        Dir direction;
        ESpinnerSwipeDir sense[4];
    };
    static constexpr Row table[] = {
        {swipeHandlerEventArgs::EUp, {ECW, ECCW, ECW, ECCW}},
        {swipeHandlerEventArgs::EDown, {ECCW, ECW, ECCW, ECW}},
        {swipeHandlerEventArgs::ELeft, {ECCW, ECCW, ECW, ECW}},
        {swipeHandlerEventArgs::ERight, {ECW, ECW, ECCW, ECCW}},
        {swipeHandlerEventArgs::EUpLeft, {ECW, ECCW, ECW, ECCW}},
        {swipeHandlerEventArgs::EUpRight, {ECW, ECW, ECW, ECCW}},
        {swipeHandlerEventArgs::EDownLeft, {ECCW, ECCW, ECCW, ECW}},
        {swipeHandlerEventArgs::EDownRight, {ECCW, ECW, ECCW, ECW}},
    };
    int column = -1;
    switch (area) {
    case ETopLeft:
        column = 0;
        break;
    case ETopRight:
        column = 1;
        break;
    case EBottomLeft:
        column = 2;
        break;
    case EBottomRight:
        column = 3;
        break;
    default:
        return ECCW;
    }
    for (const Row& row : table)
        if (row.direction == direction) return row.sense[column];
    return ECCW; // no swipe or an unknown direction
}

void spinnertouchinput::swipeEventHandler(platform::Component*, const swipeHandlerEventArgs& e) {
    fitSplitPoint();
    const ESpinnerSwipeDir sense = turnSense(getTouchBegArea(e.begPosition), e.direction);
    const float sign = sense == ECW ? -1.0f : 1.0f;
    if (e.force > 3.0f && m_spinnerHandler) m_spinnerHandler->spin(e.force * 60.0f * sign);
}

namespace {
const platform::Registration<spinnertouchinput> kReg{"spinnertouchinput", {}, {.objects = {"spinCylinder"}}};
} // namespace
