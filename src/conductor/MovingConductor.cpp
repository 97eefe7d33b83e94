/*
 * Plays the figure's moves, poses and pictures by starting tweens, cross-fades and material swaps
 * on objects that start() finds by name. The animationIdling flag on the wheel's spinnerHandler
 * ties the gestures together: startPointing(), startChooseTicket() and startWhistle() lower it,
 * idleConductor() raises it, and stopAllSpeechCoroutine() sends the hands back only while it is
 * down. awake() must have run before the whole-figure methods, and start() before the hand and
 * body ones.
 */
#include "conductor/MovingConductor.h"

#include "platform/scene/registry.h"

#include "audio/soundHandlerConductor.h"
#include "flow/spinnerHandler.h"
#include "platform/actions.h"
#include "platform/animation/animation_player.h"
#include "platform/render/mesh_renderer.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

#include <string>

namespace {

constexpr float kHandMoveSeconds = 0.5f;

// A part of the figure as the set-up found it, named for the log when it is missing.
platform::Ref<platform::GameObject> part(platform::GameObject* object, std::string_view name) {
    return {object, "object \"" + std::string(name) + "\""};
}

platform::TweenOptions localCubicOut(float seconds) {
    return {.time = seconds, .ease = platform::Ease::CubicOut, .space = platform::Space::Local};
}

} // namespace

std::span<const platform::Callable> MovingConductor::callables() const {
    // The table is static because the returned span only points into it; a local array would be
    // gone when the caller reads it. The strings are what by-name calls use, such as the
    // "idleCondLoop" that invokeRepeating() is given, so renaming a method means keeping its
    // string or changing those calls too.
    static const platform::Callable table[] = {
        platform::method<&MovingConductor::welcomeConductor>("welcomeConductor"),
        platform::method<&MovingConductor::showConductor>("showConductor"),
        platform::method<&MovingConductor::hideConductor>("hideConductor"),
        platform::method<&MovingConductor::bodyRotateDiagR>("bodyRotateDiagR"),
        platform::method<&MovingConductor::bodyRotateUp>("bodyRotateUp"),
        platform::method<&MovingConductor::changeBodyToOne>("changeBodyToOne"),
        platform::method<&MovingConductor::changeBodyToTwo>("changeBodyToTwo"),
        platform::method<&MovingConductor::changeBodyToThree>("changeBodyToThree"),
        platform::method<&MovingConductor::idleConductor>("idleConductor"),
        platform::method<&MovingConductor::returnIdleLeft>("returnIdleLeft"),
        platform::method<&MovingConductor::returnIdleRight>("returnIdleRight"),
        platform::method<&MovingConductor::startPointing>("startPointing"),
        platform::method<&MovingConductor::startChooseTicket>("startChooseTicket"),
        platform::method<&MovingConductor::moveLeftHandFront>("moveLeftHandFront"),
        platform::method<&MovingConductor::startWhistle>("startWhistle"),
        platform::method<&MovingConductor::moveLeftHandOut>("moveLeftHandOut"),
        platform::method<&MovingConductor::moveLeftHandIn>("moveLeftHandIn"),
        platform::method<&MovingConductor::moveRightHandOut>("moveRightHandOut"),
        platform::method<&MovingConductor::moveRightHandIn>("moveRightHandIn"),
        platform::method<&MovingConductor::startConductorIdleLoop>("startConductorIdleLoop"),
        platform::method<&MovingConductor::stopConductorIdleLoop>("stopConductorIdleLoop"),
        platform::method<&MovingConductor::stopAllSpeechCoroutine>("stopAllSpeechCoroutine"),
        platform::method<&MovingConductor::idleCondLoop>("idleCondLoop"),
    };
    return table;
}

void MovingConductor::awake() {
    // moveFigure(), turnFigure() and initConductor() dereference this pointer, so it is set in
    // awake(), ahead of any start() that may call them.
    m_conductor = &gameObject();
}

void MovingConductor::start() {
    platform::World& w = world();
    if (auto* wheel = w.find("spinCylinder")) m_spinnerHandler = wheel->getComponent<spinnerHandler>();

    // These look-ups replace whatever the scene data put into the same fields. A pointer left null
    // is handed on with its name through part().
    m_conductorLeftHand = w.find("c_handleft");
    m_conductorLeftHandPivot = w.find("handleft_pivot");
    m_conductorRightHand = w.find("c_handright");
    m_conductorRightHandPivot = w.find("handright_pivot");
    m_conductorBody = w.find("c_body");

    showMaterial(m_conductorLeftHand, "c_handleft", m_conductorLeftHandMat, 0);
    // The right hand starts on entry 3, so its list needs at least four entries, while the left
    // hand and the body start on entry 0.
    showMaterial(m_conductorRightHand, "c_handright", m_conductorRightHandMat, 3);
    showMaterial(m_conductorBody, "c_body", m_conductorBodyMat, 0);

    // Comes last because it needs the pivots and the spinnerHandler found above; run earlier, it
    // could not raise animationIdling.
    idleConductor();
}

void MovingConductor::showMaterial(platform::GameObject* target, std::string_view name,
                                   const MaterialList& list, int index) {
    platform::setMaterial(part(target, name).get<platform::MeshRenderer>(), list, index);
}

// ---- whole figure ----------------------------------------------------------------------------

void MovingConductor::moveFigure(const platform::Vec3& to, float seconds) {
    world().tweens().moveTo(*m_conductor, to, localCubicOut(seconds));
}

void MovingConductor::turnFigure(const platform::Vec3& to, float seconds) {
    world().tweens().rotateTo(*m_conductor, to, localCubicOut(seconds));
}

void MovingConductor::welcomeConductor() {
    moveFigure(m_centerScreenPos, 1.5f);
    turnFigure(m_rotUp, 1.0f);
}

void MovingConductor::showConductor() {
    moveFigure(m_onScreenPos, 1.0f);
    turnFigure(m_rotUp, 1.0f);
}

void MovingConductor::hideConductor() {
    moveFigure(m_offScreenPos, 1.5f);
    turnFigure(m_rotUp, 2.0f); // the turn outlasts the move
}

void MovingConductor::bodyRotateDiagR() {
    // The lean is 7 degrees about x: 277 here against 270 in the upright pose.
    turnFigure(m_rotRightDiag, 1.0f);
}

void MovingConductor::bodyRotateUp() {
    turnFigure(m_rotUp, 1.0f);
}

void MovingConductor::initConductor(platform::Vec3 pos, platform::Vec3 scale) {
    // The post is only stored: the figure stays where it is until showConductor() or
    // refitConductor() takes it there. The scale, in contrast, changes at once.
    m_onScreenPos = pos;
    m_conductor->transform().setLocalScale(scale);
}

void MovingConductor::refitConductor(platform::Vec3 pos, platform::Vec3 scale) {
    // Tested before initConductor() overwrites the old post, since afterwards there would be
    // nothing to compare with. Each axis may be off by less than 0.0001: with the post at x 0.14,
    // a figure at 0.14005 counts as standing there and one at 0.1402 does not. A figure elsewhere,
    // at the centre for example, keeps its place.
    const bool atPost =
        glm::all(glm::lessThan(glm::abs(transform().localPosition() - m_onScreenPos), platform::Vec3(1e-4f)));
    initConductor(pos, scale);
    if (atPost) transform().setLocalPosition(m_onScreenPos);
}

platform::Routine MovingConductor::bodyReset() {
    // spin() starts this routine after it has stopped the running tweens, so the turn below is not
    // caught by that stop and brings a figure halted in mid-lean upright.
    co_await platform::wait(0.5f);
    bodyRotateUp();
}

// ---- body pictures ---------------------------------------------------------------------------

void MovingConductor::changeBodyToOne() {
    showMaterial(m_conductorBody, "c_body", m_conductorBodyMat, 0);
}

void MovingConductor::changeBodyToTwo() {
    showMaterial(m_conductorBody, "c_body", m_conductorBodyMat, 1);
}

void MovingConductor::changeBodyToThree() {
    showMaterial(m_conductorBody, "c_body", m_conductorBodyMat, 2);
}

// ---- hands -----------------------------------------------------------------------------------

void MovingConductor::crossFade(platform::GameObject* pivot, std::string_view name, std::string_view clip) {
    platform::crossFade(part(pivot, name).get<platform::AnimationPlayer>(), clip);
}

void MovingConductor::movePivot(platform::GameObject* pivot, std::string_view name,
                                const platform::Vec3& to) {
    world().tweens().moveTo(part(pivot, name), to, localCubicOut(kHandMoveSeconds));
}

void MovingConductor::setAnimationIdling(bool idle) {
    // The flag lives on the director; without one there is nobody to tell.
    if (m_spinnerHandler) m_spinnerHandler->animationIdling = idle;
}

void MovingConductor::idleConductor() {
    crossFade(m_conductorLeftHandPivot, "handleft_pivot", "handleft_idle");
    crossFade(m_conductorRightHandPivot, "handright_pivot", "handright_idle");
    // A raised flag tells spin() and stopAllSpeechCoroutine() that there is no gesture to undo.
    setAnimationIdling(true);
}

void MovingConductor::returnIdleLeft() {
    // The flag is left as it is, because the hand is still on its way back; in the idle loop
    // idleConductor() raises it one tick later.
    crossFade(m_conductorLeftHandPivot, "handleft_pivot", "handleft_returnToIdle");
}

void MovingConductor::returnIdleRight() {
    crossFade(m_conductorRightHandPivot, "handright_pivot", "handright_returnToIdle");
}

void MovingConductor::startPointing() {
    crossFade(m_conductorLeftHandPivot, "handleft_pivot", "handleft_startPointing");
    setAnimationIdling(false);
}

void MovingConductor::startChooseTicket() {
    crossFade(m_conductorLeftHandPivot, "handleft_pivot", "handleft_startChooseTicket");
    setAnimationIdling(false);
}

void MovingConductor::moveLeftHandFront() {
    crossFade(m_conductorLeftHandPivot, "handleft_pivot", "handleft_startStarTicket");
}

void MovingConductor::startWhistle() {
    // The pivot jumps to the whistle's place without a tween. returnIdleRight() and
    // idleConductor() change only the clip, so neither brings it back.
    platform::setLocalPosition(part(m_conductorRightHandPivot, "handright_pivot"), kRightHandWhistle);
    crossFade(m_conductorRightHandPivot, "handright_pivot", "handright_startWhistle");
    setAnimationIdling(false);
}

void MovingConductor::moveLeftHandOut() {
    // Shifts the pivot by 0.01 along x, from -0.035 at rest to -0.045; y and z are the same in
    // both places.
    movePivot(m_conductorLeftHandPivot, "handleft_pivot", kLeftHandOut);
}

void MovingConductor::moveLeftHandIn() {
    movePivot(m_conductorLeftHandPivot, "handleft_pivot", kLeftHandRest);
}

// No caller in the game; they take the right hand to the left hand's places.
void MovingConductor::moveRightHandOut() {
    movePivot(m_conductorRightHandPivot, "handright_pivot", kLeftHandOut);
}

void MovingConductor::moveRightHandIn() {
    movePivot(m_conductorRightHandPivot, "handright_pivot", kLeftHandRest);
}

// ---- idle loop -------------------------------------------------------------------------------

void MovingConductor::startConductorIdleLoop() {
    // A delay of 0 makes the first tick read count 0, so a count in idleCondLoop() is also the
    // number of seconds since the loop began.
    invokeRepeating("idleCondLoop", 0, 1.0f);
}

void MovingConductor::stopConductorIdleLoop() {
    if (auto* voice = soundHandlerConductor::Instance()) voice->stopConductor();
    // Without this the next loop would resume in the middle of the cycle. A stop between counts 3
    // and 7 leaves the left hand's gesture unfinished and the flag down; spin() deals with that by
    // calling stopAllSpeechCoroutine() next.
    idleCondTimer = 0;
    cancelInvoke("idleCondLoop");
}

void MovingConductor::idleCondLoop() {
    // The count is read before it is raised, so the reset at 19 makes the next tick read 0 again.
    // That gives a cycle of 20 ticks, with the pointing at 3, 23 and 43 seconds.
    const std::int32_t t = idleCondTimer++;
    switch (t) {
    case 3:
        if (auto* voice = soundHandlerConductor::Instance())
            voice->playConductor(soundHandlerConductor::ESpin, 0.5f);
        // Pointing does not depend on the voice: with no sound handler the gesture still plays,
        // silently.
        startPointing();
        break;
    case 6:
        returnIdleLeft();
        break;
    case 7:
        idleConductor();
        break;
    case 19:
        idleCondTimer = 0;
        platform::log("IDLE RESET TO 0!");
        break;
    default:
        break;
    }
}

void MovingConductor::stopAllSpeechCoroutine() {
    // This reaches the tweens of other objects too, not just the figure's. A caller that wants a
    // new tween has to start it after this call, as spin() does with the wheel's turn.
    world().tweens().stopAll();
    // With no spinnerHandler the state of the hands is unknown, so they are left as they are.
    if (m_spinnerHandler && !m_spinnerHandler->animationIdling) {
        returnIdleLeft();
        returnIdleRight();
    }
}

namespace {
const platform::Registration<MovingConductor> kReg{
    "MovingConductor",
    {
        platform::field("m_conductorBody", &MovingConductor::m_conductorBody),
        platform::field("m_conductorLeftHand", &MovingConductor::m_conductorLeftHand),
        platform::field("m_conductorLeftHandPivot", &MovingConductor::m_conductorLeftHandPivot),
        platform::field("m_conductorRightHand", &MovingConductor::m_conductorRightHand),
        platform::field("m_conductorRightHandPivot", &MovingConductor::m_conductorRightHandPivot),
        platform::field("m_conductorBodyMat", &MovingConductor::m_conductorBodyMat),
        platform::field("m_conductorLeftHandMat", &MovingConductor::m_conductorLeftHandMat),
        platform::field("m_conductorRightHandMat", &MovingConductor::m_conductorRightHandMat),
    },
    {.objects = {"spinCylinder", "c_handleft", "handleft_pivot", "c_handright", "handright_pivot", "c_body"},
     .clips = {{"handleft_pivot", "handleft_idle"},
               {"handleft_pivot", "handleft_returnToIdle"},
               {"handleft_pivot", "handleft_startPointing"},
               {"handleft_pivot", "handleft_startChooseTicket"},
               {"handleft_pivot", "handleft_startStarTicket"},
               {"handright_pivot", "handright_idle"},
               {"handright_pivot", "handright_returnToIdle"},
               {"handright_pivot", "handright_startWhistle"}},
     .calls = {platform::sendsOwn("idleCondLoop")}}};
} // namespace
