/*
 * Directs the game: start() looks up the scene objects it drives, update() turns mouse presses and
 * releases into hits, and checkGUIHitTargetUP() picks the routine to begin from the name of the
 * object hit. A spin closes its own loop: spin() quiets the conductor and starts the wheel's
 * tween, the tween calls determineRotation() by name when it completes, and restingSector() turns
 * the angle into the outcome that decides which routine follows. Look-ups may leave pointers null,
 * so they are tested before use here.
 */
#include "flow/spinnerHandler.h"

#include "platform/scene/registry.h"

#include "audio/soundHandler.h"
#include "audio/soundHandlerConductor.h"
#include "conductor/MovingConductor.h"
#include "flow/MovingSpinner.h"
#include "platform/animation/animation_player.h"
#include "platform/input/input.h"
#include "platform/log.h"
#include "platform/physics/collider.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/pointer_hit.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"
#include "scenery/MovingWindow.h"
#include "scenery/ScrollingLayer.h"
#include "scenery/bgScroller.h"
#include "scenery/bgScrollerCloudTiled.h"
#include "scenery/bgScrollerTerrain.h"
#include "scenery/stationScroller.h"

namespace {

// The director's rays reach this far into the scene.
constexpr float kRayLength = 100;

void disableCollider(platform::GameObject& obj) {
    // Only the collider is switched off; the object itself stays active. An object without a
    // collider is left alone.
    if (auto* c = obj.getComponent<platform::Collider>()) c->setEnabled(false);
}

} // namespace

TracedFlag spinnerHandler::spinning{"spinning"};

void spinnerHandler::resetStatics() {
    // The flag is static, so its value would otherwise outlast the director that set it. reset()
    // changes it without a trace event, which a plain assignment would write.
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
    // The slide script may sit on the wheel itself or on an object above it, hence the search
    // through the parents.
    m_movingSpinnerScript = m_spinCylinder ? m_spinCylinder->getComponentInParent<MovingSpinner>() : nullptr;

    m_particleLappu = w.find("PSlappustar");

    m_rampedLayers.clear();
    const std::size_t bg = gatherLayers<bgScroller>();
    const std::size_t clouds = gatherLayers<bgScrollerCloudTiled>();
    const std::size_t terrain = gatherLayers<bgScrollerTerrain>();
    // Taken only after all three gathers, because a push_back can move the vector's storage and
    // leave an earlier span dangling; the same holds for anything added later. The gather order
    // fixes the slices: with 2 bg, 3 cloud and 1 terrain layers they cover entries 0-1, 2-4 and 5.
    const std::span<ScrollingLayer* const> layers(m_rampedLayers);
    m_bgScrollers = layers.first(bg);
    m_bgScrollersCloud = layers.subspan(bg, clouds);
    m_bgScrollersTerrain = layers.last(terrain);

    m_lappuRed = w.find("lappuRed");
    m_lappuGreen = w.find("lappuGreen");
    m_lappuBlue = w.find("lappuBlue");
    m_lappuYellow = w.find("lappuYellow");
    if (m_lappuRed) {
        // The red ticket alone supplies the stored place and turn, both in world space. Without it
        // the two fields keep their earlier values.
        lappuOrigPos = m_lappuRed->transform().position();
        lappuOrigRot = m_lappuRed->transform().rotation();
    }

    if (m_soundHandler) m_soundHandler->volumeTo(1, 0.2f, 2.0f);
    spinning = true;
}

void spinnerHandler::update() {
    // A phone turned or a window resized mid-game: the conductor is fitted to the new shape.
    if (std::isfinite(m_fittedAspect) && cameraAspect() != m_fittedAspect) startRoutine(aspectRatioCheck());
    const platform::Input& input = world().input();
    platform::GameObject* hitObject = nullptr;
    platform::Vec3 hitPoint{0, 0, 0};
    // The press is handled before the release. When both fall in one frame, "startbutton_down" is
    // therefore started before the release asks whether it is playing. The ray's hit is looked at
    // only on a press or release.
    if (input.getMouseButtonDown(0) && pointerHit(hitObject, hitPoint)) {
        world().trace().emit("press", {{"object", hitObject->name()}});
        checkGUIHitTargetDOWN(hitObject, hitPoint);
    }
    if (input.getMouseButtonUp(0) && pointerHit(hitObject, hitPoint)) {
        world().trace().emit("tap", {{"object", hitObject->name()}});
        checkGUIHitTargetUP(hitObject, hitPoint);
    }
}

bool spinnerHandler::pointerHit(platform::GameObject*& object, platform::Vec3& point) const {
    // The world's one look for the frame: the main camera's ray, through trigger areas to the
    // solid colliders that take taps.
    const platform::PointerHit& hit = world().pointerHit();
    // On false the two out parameters are left untouched, so callers may use them only after true.
    if (!hit.within(kRayLength) || !hit.ray.gameObject) return false;
    object = hit.ray.gameObject;
    point = hit.ray.point;
    return true;
}

void spinnerHandler::checkGUIHitTargetDOWN(platform::GameObject* aObj, platform::Vec3) {
    if (!aObj || aObj->name() != "button_start_inside") return;
    if (auto* anim = aObj->getComponent<platform::AnimationPlayer>()) anim->play("startbutton_down");
}

void spinnerHandler::checkGUIHitTargetUP(platform::GameObject* aObj, platform::Vec3) {
    if (!aObj) return;
    platform::World& w = world();
    const std::string& name = aObj->name();

    // Whether the press-in is still playing, read before the button is sent back out.
    auto* pressed = name == "button_start_inside" ? aObj->getComponent<platform::AnimationPlayer>() : nullptr;
    const bool pressInPlaying = pressed && pressed->isPlaying("startbutton_down");

    // Any release over a collider sends the start button back out.
    if (auto* button = w.find("button_start_inside"))
        if (auto* anim = button->getComponent<platform::AnimationPlayer>()) anim->crossFade("startbutton_up");

    // The release counts only while the press-in clip is still playing. If it has ended, the
    // button just goes back out, its collider stays on and it can be pressed again.
    if (pressInPlaying) {
        if (m_soundHandler) m_soundHandler->play(0);
        disableCollider(*aObj); // the button works once
        startRoutine(welcomeConductor());
        if (auto* flag = w.find("LanguageButton")) flag->setActive(false);
    }

    if (name == "popUpConfirmation") {
        // Switched off before the routine starts, so that a second tap cannot start leaveTrain()
        // again.
        disableCollider(*aObj);
        startRoutine(leaveTrain(false));
        if (m_particleLappu)
            if (auto* ps = m_particleLappu->getComponent<platform::ParticleSystem>()) ps->setEmission(false);
        for (platform::GameObject* layer : w.findAllWithTag("scrollingBgs")) {
            // These two layers stay where they are while the other tagged ones slide away.
            if (layer->name() == "bg" || layer->name() == "bg 1") continue;
            // The target is relative to the layer's present local place: one at x -2 ends at x 5.
            w.tweens().moveTo(
                *layer, layer->transform().localPosition() + platform::Vec3{7, 0, 0},
                {.time = 5.5f, .ease = platform::Ease::CubicOut, .space = platform::Space::Local});
        }
    }

    if (name == "RedStation") {
        // The colour is read first: a station showing none of the four pictures could never
        // bring an ending, so it is left cycling and tappable rather than stopped for good.
        auto* renderer = aObj->getComponent<platform::MeshRenderer>();
        auto material = renderer ? renderer->sharedMaterial() : nullptr;
        const std::string texture = material && material->mainTexture ? material->mainTexture->name : "";
        const int colour = stationColour(texture);
        if (colour < 0) {
            w.log().write("The tapped station \"" + name + "\" shows no station picture (" +
                          (texture.empty() ? std::string("none") : "\"" + texture + "\"") +
                          "); no ending starts");
            return;
        }
        if (auto* station = aObj->getComponent<stationScroller>())
            startRoutine(station->clickedMovingStation());
        // One tap is enough for an ending; with the collider off, further taps on this station do
        // not start a second one.
        disableCollider(*aObj);
        startRoutine(specialEnding(3, colour));
        return;
    }

    // Green is index 0, so the test has to be >= 0; a plain truth test would lose the green
    // ticket. Names that are not tickets give -1 and end here.
    if (const int colour = ticketColour(name); colour >= 0) startRoutine(specialEnding(2, colour));
}

int spinnerHandler::ticketColour(std::string_view objectName) {
    // The order is shared with stationColour(): green 0, red 1, blue 2, yellow 3. Both indices go
    // to specialEnding() as its second argument, so a change of order has to be made in both
    // tables.
    static constexpr std::string_view names[] = {"lappuGreen", "lappuRed", "lappuBlue", "lappuYellow"};
    for (int i = 0; i < 4; ++i)
        if (objectName == names[i]) return i;
    return -1;
}

int spinnerHandler::stationColour(std::string_view textureName) {
    static constexpr std::string_view names[] = {"asema_green", "asema_red", "asema_blue", "asema_yellow"};
    for (int i = 0; i < 4; ++i)
        if (textureName == names[i]) return i;
    return -1;
}

void spinnerHandler::spin(float powerDir) {
    world().trace().emit("spin", {{"power", powerDir}});
    spinning = true;
    if (m_movingConductorScript) {
        // The idle loop goes first, so that no later tick can start a new pointing gesture while
        // the wheel turns.
        m_movingConductorScript->stopConductorIdleLoop();
        m_movingConductorScript->stopAllSpeechCoroutine(); // every running tween stops here
        if (!animationIdling) {
            m_movingConductorScript->returnIdleLeft();
            m_movingConductorScript->changeBodyToOne();
            startRoutine(m_movingConductorScript->bodyReset());
        }
    }
    // Has to follow stopAllSpeechCoroutine(), which would stop this tween as well. powerDir is
    // added to the wheel's present turn, not a target angle. The completion call finds
    // determineRotation() through the callables() table; without a wheel there is no tween and so
    // no such call.
    if (m_spinCylinder)
        world().tweens().rotateBy(*m_spinCylinder, {0, 0, powerDir},
                                  {.time = 2.5f,
                                   .ease = platform::Ease::CubicOut,
                                   .space = platform::Space::Local,
                                   .onComplete = "determineRotation",
                                   .onCompleteTarget = &gameObject()});
}

// Each limit belongs to the sector above it: 62.9 is "special" and 63 is "2". The special sector
// runs across zero, so 355 and 10 both land in it, which is why it appears at both ends. The views
// point at literals and stay valid after the return.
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
    // Reads this object's own angle, which is the wheel's: MovingConductor::start() looks this
    // component up on "spinCylinder".
    const float z = platform::wrapDegrees(transform().eulerAngles().z);
    const std::string_view outcome = restingSector(z);
    world().trace().emit("rest", {{"angle", z}, {"outcome", outcome}});
    if (outcome == "special") {
        platform::log(platform::formatFloat(z) + " = SPECIAL AREA !  ! ! !");
        startRoutine(startSpecialSector());
        // Eases the wheel to 20 degrees, which lies inside the special sector. This tween names no
        // completion call, so it does not lead to another determineRotation().
        world().tweens().rotateTo(
            gameObject(), {0, 0, 20},
            {.time = 1.0f, .ease = platform::Ease::CubicInOut, .space = platform::Space::Local});
        return;
    }
    platform::log(outcome);
    startRoutine(startNormalSector(std::string(outcome)));
}

template <class Kind> std::size_t spinnerHandler::gatherLayers() {
    // The difference gives the count of this kind alone: with 2 layers already listed and 3 found,
    // it returns 3. The list holds plain pointers and owns none of the layers.
    const std::size_t before = m_rampedLayers.size();
    world().forEachOfType<Kind>([&](Kind& layer) { m_rampedLayers.push_back(&layer); });
    return m_rampedLayers.size() - before;
}

void spinnerHandler::rampLayers(platform::Routine (ScrollingLayer::*ramp)()) {
    // Each layer runs the ramp as a routine of its own. Only layers that start() gathered take
    // part, and an empty list does nothing.
    for (ScrollingLayer* layer : m_rampedLayers)
        startRoutine((layer->*ramp)());
}

void spinnerHandler::speedUpBackground() {
    rampLayers(&ScrollingLayer::speedUp);
}

void spinnerHandler::speedUpBackground2x() {
    rampLayers(&ScrollingLayer::speedUp2x);
}

void spinnerHandler::slowDownBackground() {
    rampLayers(&ScrollingLayer::slowDown);
}

void spinnerHandler::slowDownBackground2x() {
    rampLayers(&ScrollingLayer::slowDown2x);
}

namespace {
// The lists repeat names that the code above uses as strings, and the four station pictures match
// the table in stationColour(), so a rename touches both places.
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
     .assets = {"Textures/asema_green", "Textures/asema_red", "Textures/asema_blue", "Textures/asema_yellow"},
     .calls = {platform::sendsOwn("determineRotation")}}};
const platform::StaticReset kReset{&spinnerHandler::resetStatics};
} // namespace
