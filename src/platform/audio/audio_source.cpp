/*
 * Plays a scene component's clips through one mixer source, which is created by the first play or
 * one-shot. Volume and loop are kept here, copied to the source when it is made and again on each
 * change. Enabling may start the clip, and disabling stops everything. Later mixer calls first
 * check that the mixer still exists.
 */
#include "platform/audio/audio_source.h"

#include "platform/game_object.h"
#include "platform/scene/registry.h"
#include "platform/world.h"

#include <algorithm>

namespace platform {

AudioSource::~AudioSource() {
    if (Mixer* mx = mixer(); mx && m_id != Mixer::kNoSource) mx->destroySource(m_id);
}

Mixer* AudioSource::mixer() const {
    // A default weak_ptr counts as expired, so this is also null before the first source is made.
    return m_mixerAlive.expired() ? nullptr : m_mixer;
}

Mixer::SourceId AudioSource::ensureSource() {
    // With m_mixer set, creation is not tried again: if the mixer had no free source, or has since
    // gone, the component stays silent.
    if (m_id == Mixer::kNoSource && !m_mixer) {
        m_mixer = &world().mixer();
        m_mixerAlive = m_mixer->lifetime();
        m_id = m_mixer->createSource();
        m_mixer->setVolume(m_id, m_volume);
        m_mixer->setLoop(m_id, m_loop);
    }
    return mixer() ? m_id : Mixer::kNoSource;
}

// Counts the audio sources that come before this one: after one source and one other component,
// the result is 1.
int AudioSource::channel() const {
    int n = 0;
    for (const auto& c : gameObject().components()) {
        if (c.get() == this) return n;
        if (dynamic_cast<const AudioSource*>(c.get())) ++n;
    }
    return n;
}

void AudioSource::trace(const char* op, const AudioClip* played, float volumeScale) {
    Trace* t = world().actionTrace();
    if (!t) return;
    nlohmann::json f = {{"object", gameObject().name()}, {"channel", channel()}, {"op", op}};
    if (played) {
        f["clip"] = played->name();
        f["seconds"] = played->lengthSeconds();
    }
    // A negative scale means no volume to report; zero is still written.
    if (volumeScale >= 0) f["volume"] = volumeScale;
    // Of the ops passed here only "play" starts with p, so one-shots never report a loop.
    if (played && op[0] == 'p' && m_loop) f["loop"] = true;
    t->emit("audio", std::move(f));
}

void AudioSource::play() {
    if (!isActiveAndEnabled()) return;
    trace("play", clip.get(), -1);
    // A null clip is passed on too: the mixer then cuts the main voice and leaves the one-shots
    // sounding.
    if (const auto id = ensureSource()) m_mixer->play(id, clip, m_volume, m_loop);
}

void AudioSource::playOneShot(AudioClipPtr oneShot, float volumeScale) {
    if (!isActiveAndEnabled() || !oneShot) return;
    // Traced before the move below, which gives the clip away.
    trace("oneShot", oneShot.get(), volumeScale);
    if (const auto id = ensureSource()) m_mixer->playOneShot(id, std::move(oneShot), volumeScale);
}

void AudioSource::stop() {
    // Only the trace depends on the active state; the mixer is told to stop regardless, as
    // onDisable comes through here too.
    if (isActiveAndEnabled()) trace("stop", nullptr, -1);
    if (Mixer* mx = mixer(); mx && m_id != Mixer::kNoSource) mx->stop(m_id);
}

bool AudioSource::isPlaying() const {
    const Mixer* mx = mixer();
    return mx && m_id != Mixer::kNoSource && mx->isPlaying(m_id);
}

void AudioSource::setVolume(float volume) {
    m_volume = volume >= 0.0f ? std::min(volume, 1.0f) : 0.0f; // NaN -> 0
    // Without a source yet, the value waits in m_volume until ensureSource applies it.
    if (Mixer* mx = mixer(); mx && m_id != Mixer::kNoSource) mx->setVolume(m_id, m_volume);
}

void AudioSource::setLoop(bool loop) {
    m_loop = loop;
    if (Mixer* mx = mixer(); mx && m_id != Mixer::kNoSource) mx->setLoop(m_id, m_loop);
}

void AudioSource::onEnable() {
    if (playOnAwake && clip) play();
}

void AudioSource::onDisable() {
    stop();
}

std::span<const Callable> AudioSource::callables() const {
    // Static because the returned span points into it after the call ends.
    static const Callable table[] = {
        method<&AudioSource::play>("play"),
        method<&AudioSource::stop>("stop"),
        method<&AudioSource::setVolume>("setVolume"),
    };
    return table;
}

// The scene sets: "clip" (an audio asset path without extension, or null), "volume", "loop",
// "playOnAwake".
namespace {
const Registration<AudioSource> kReg{"AudioSource",
                                     {
                                         field("clip", &AudioSource::clip),
                                         property("volume", &AudioSource::volume, &AudioSource::setVolume),
                                         property("loop", &AudioSource::loop, &AudioSource::setLoop),
                                         field("playOnAwake", &AudioSource::playOnAwake),
                                     }};
} // namespace

} // namespace platform
