/*
 * Plays and fades the audio sources of its own object by index, and moves the volume of one more
 * source on another object. awake() fills the static channel list and start() finds the other
 * object, so both must run before the calls take effect. An index out of range is ignored and
 * leaves no trace event.
 */
#include "audio/soundHandler.h"

#include "platform/audio/audio_source.h"
#include "platform/scene/registry.h"
#include "platform/tween/tweens.h"
#include "platform/world.h"

// Does not own the sources; each awake() replaces the whole list.
std::vector<platform::AudioSource*> soundHandler::m_audios;

namespace {
constexpr float kTrain2On = 0.25f;
constexpr float kTrain2Low = 0.15f;
constexpr float kTrain2Off = 0.0f;
} // namespace

void soundHandler::resetStatics() {
    m_audios.clear();
}

void soundHandler::awake() {
    m_audios = gameObject().getComponents<platform::AudioSource>();
}

void soundHandler::start() {
    // Without the object or its source the volume stays at its initial 0, and later fades run
    // without a sound.
    train2go = world().find("traintravel2");
    if (auto* source = train2go ? train2go->getComponent<platform::AudioSource>() : nullptr)
        train2Volume = source->volume();
}

void soundHandler::play(int aAudioId) {
    if (aAudioId < 0 || aAudioId >= static_cast<int>(m_audios.size())) return;
    world().trace().emit("sound", {{"op", "play"}, {"channel", aAudioId}});
    m_audios[aAudioId]->play();
}

void soundHandler::volumeTo(int aID, float vol, float time) {
    if (aID < 0 || aID >= static_cast<int>(m_audios.size())) return;
    world().trace().emit("sound", {{"op", "fade"}, {"channel", aID}, {"to", vol}, {"seconds", time}});
    world().tweens().volumeTo(*m_audios[aID], vol, {.time = time, .ease = platform::Ease::Linear});
}

void soundHandler::volumeToTrain2ON(float time) {
    volumeToTrain2To(kTrain2On, time);
}
void soundHandler::volumeToTrain2LOW(float time) {
    volumeToTrain2To(kTrain2Low, time);
}
void soundHandler::volumeToTrain2OFF(float time) {
    volumeToTrain2To(kTrain2Off, time);
}

// Tweens a number rather than the source: each step calls volumeToTrain2Update() by name. From
// 0.25 to 0.15 over 4 s, the volume is 0.20 after 2 s.
void soundHandler::volumeToTrain2To(float target, float time) {
    world().trace().emit("sound", {{"op", "train2"}, {"to", target}, {"seconds", time}});
    world().tweens().value(
        gameObject(), train2Volume, target,
        {.time = time, .ease = platform::Ease::Linear, .onUpdate = "volumeToTrain2Update"});
}

void soundHandler::volumeToTrain2Update(float t2vol) {
    if (auto* source = train2go ? train2go->getComponent<platform::AudioSource>() : nullptr)
        source->setVolume(t2vol);
    // Stored even when there is no source, as the next fade starts from here.
    train2Volume = t2vol;
}

std::span<const platform::Callable> soundHandler::callables() const {
    // The last entry must keep the name given as `onUpdate` in volumeToTrain2To(), or the fade
    // steps would not find their method.
    static const platform::Callable table[] = {
        platform::method<&soundHandler::play>("play"),
        platform::method<&soundHandler::volumeToTrain2ON>("volumeToTrain2ON"),
        platform::method<&soundHandler::volumeToTrain2LOW>("volumeToTrain2LOW"),
        platform::method<&soundHandler::volumeToTrain2OFF>("volumeToTrain2OFF"),
        platform::method<&soundHandler::volumeToTrain2Update>("volumeToTrain2Update"),
    };
    return table;
}

namespace {
const platform::Registration<soundHandler> kReg{
    "soundHandler", {}, {.objects = {"traintravel2"}, .calls = {platform::sendsOwn("volumeToTrain2Update")}}};
const platform::StaticReset kReset{&soundHandler::resetStatics};
} // namespace
