/*
 * Carries out engine actions on targets that may be absent. An action asks its Ref for the pointer
 * through orLog(), which logs a line when the target is missing, and forwards the call only when
 * it got one. Where a second thing can be missing, such as a list entry, a texture or a sound, it
 * is tested after the target, because the log line for it names the target's object. No state is
 * kept between calls.
 */
#include "platform/actions.h"

#include "platform/animation/animation_player.h"
#include "platform/audio/audio_source.h"
#include "platform/game_object.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/particle_system.h"
#include "platform/render/ui_text.h"

namespace platform {

namespace {

// "setMaterial on \"c_handleft\"": the action, and where it was going to happen.
std::string on(std::string_view action, const Component& target) {
    std::string s(action);
    s += " on ";
    s += detail::quotedName(target.gameObject());
    return s;
}

// Adds the clip to the action, as in play "idle", so that the line for a missing player tells
// which clip was not played. The string is built on each call, also when the player is there.
std::string withName(std::string_view action, std::string_view name) {
    std::string s(action);
    s += " \"";
    s += name;
    s += '"';
    return s;
}

} // namespace

void setActive(const Ref<GameObject>& object, bool on) {
    if (GameObject* o = object.orLog(on ? "activate" : "deactivate")) o->setActive(on);
}

// The method name serves as the action in the log line. A missing object gives 0, which a caller
// cannot tell from an object on which no component took the call.
int sendMessage(const Ref<GameObject>& object, std::string_view method, const CallArg& argument) {
    if (GameObject* o = object.orLog(method)) return o->sendMessage(method, argument);
    return 0;
}

void setPosition(const Ref<GameObject>& object, const Vec3& position) {
    if (GameObject* o = object.orLog("setPosition")) o->transform().setPosition(position);
}
void setLocalPosition(const Ref<GameObject>& object, const Vec3& position) {
    if (GameObject* o = object.orLog("setLocalPosition")) o->transform().setLocalPosition(position);
}
void setEulerAngles(const Ref<GameObject>& object, const Vec3& degrees) {
    if (GameObject* o = object.orLog("setEulerAngles")) o->transform().setEulerAngles(degrees);
}
void setLocalEulerAngles(const Ref<GameObject>& object, const Vec3& degrees) {
    if (GameObject* o = object.orLog("setLocalEulerAngles")) o->transform().setLocalEulerAngles(degrees);
}
void setLocalScale(const Ref<GameObject>& object, const Vec3& scale) {
    if (GameObject* o = object.orLog("setLocalScale")) o->transform().setLocalScale(scale);
}

// An empty material is passed on to the renderer as it is; only the list form below stops at an
// empty entry.
void setMaterial(const Ref<MeshRenderer>& renderer, std::shared_ptr<Material> material) {
    if (MeshRenderer* r = renderer.orLog("setMaterial")) r->setMaterial(std::move(material));
}

void setMaterial(const Ref<MeshRenderer>& renderer, const std::vector<std::shared_ptr<Material>>& materials,
                 int index) {
    MeshRenderer* r = renderer.orLog("setMaterial");
    if (!r) return;
    // The Ref stands for the entry itself, so a bad index and an empty entry are both caught and
    // logged by the one test that follows.
    const Ref<Material> entry = at(materials, index);
    if (!entry.orLog(on("setMaterial", *r))) return;
    // Reached only with an index inside the list, so the cast never sees a negative number. The
    // pointer is taken from the list because the renderer is handed a shared one.
    r->setMaterial(materials[static_cast<std::size_t>(index)]);
}

void setMainTexture(const Ref<MeshRenderer>& renderer, std::shared_ptr<Texture> texture) {
    MeshRenderer* r = renderer.orLog("setMainTexture");
    if (!r) return;
    // Tested after the renderer, since on() needs a live component to name its object.
    if (!texture) {
        logMissing("texture", on("setMainTexture", *r));
        return;
    }
    r->setMainTexture(std::move(texture));
}

bool play(const Ref<AnimationPlayer>& player, std::string_view clip) {
    AnimationPlayer* p = player.orLog(withName("play", clip));
    // False covers both a missing player and a play() that the player itself turned down; the
    // other two clip actions answer alike.
    return p && p->play(clip);
}
bool crossFade(const Ref<AnimationPlayer>& player, std::string_view clip) {
    AnimationPlayer* p = player.orLog(withName("crossFade", clip));
    return p && p->crossFade(clip);
}
bool crossFadeQueued(const Ref<AnimationPlayer>& player, std::string_view clip) {
    AnimationPlayer* p = player.orLog(withName("crossFadeQueued", clip));
    return p && p->crossFadeQueued(clip);
}
bool isPlaying(const Ref<AnimationPlayer>& player, std::string_view clip) {
    // Tests the Ref directly instead of through orLog(), so a caller may poll a missing player
    // each frame without filling the log.
    return player && player.get()->isPlaying(clip);
}

void setEmission(const Ref<ParticleSystem>& particles, bool on) {
    if (ParticleSystem* p = particles.orLog(on ? "emission on" : "emission off")) p->setEmission(on);
}

void setText(const Ref<UIText>& label, std::string text) {
    if (UIText* l = label.orLog("setText")) l->setText(std::move(text));
}
void setColor(const Ref<UIText>& label, const Vec4& colour) {
    if (UIText* l = label.orLog("setColor")) l->setColor(colour);
}

void play(const Ref<AudioSource>& source) {
    if (AudioSource* s = source.orLog("play")) s->play();
}
void playOneShot(const Ref<AudioSource>& source, std::shared_ptr<const AudioClip> clip, float volumeScale) {
    AudioSource* s = source.orLog("playOneShot");
    if (!s) return;
    // A missing sound ends the call before the source is touched, so whatever it is playing goes
    // on.
    if (!clip) {
        logMissing("audio clip", on("playOneShot", *s));
        return;
    }
    s->playOneShot(std::move(clip), volumeScale);
}
void stop(const Ref<AudioSource>& source) {
    if (AudioSource* s = source.orLog("stop")) s->stop();
}

} // namespace platform
