#include "input/spinnertouchinput.h"

#include "platform/scene/registry.h"

#include "flow/spinnerHandler.h"
#include "input/swipehandler.h"
#include "platform/input/input.h"
#include "platform/world.h"

namespace {

using Dir = swipeHandlerEventArgs::ESwipeDirection;
using Area = spinnertouchinput::ETouchBeginArea;

} // namespace

void spinnertouchinput::awake() {
    fitSplitPoint();
}

void spinnertouchinput::fitSplitPoint() {
    // The split point, left of the screen's centre, where the wheel sits (integer divisions).
    // The screen it was made for is kept: a window that opens after the scene loads, a resize
    // or a switch to fullscreen makes it again before the next swipe is judged.
    const auto& input = world().input();
    if (input.screenWidth() == m_splitWidth && input.screenHeight() == m_splitHeight) return;
    m_splitWidth = input.screenWidth();
    m_splitHeight = input.screenHeight();
    m_midX = m_splitWidth / 3 + m_splitWidth / 13;
    m_midY = m_splitHeight / 2;
}

void spinnertouchinput::start() {
    if (auto* wheel = world().find("spinCylinder")) m_spinnerHandler = wheel->getComponent<spinnerHandler>();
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
