#include "platform/audio/mixer.h"

#include "platform/audio/spsc_ring.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <deque>
#include <unordered_map>
#include <vector>

namespace platform {
namespace {

enum class CommandType : std::uint8_t { Play, OneShot, Stop, Reset };

// Game thread -> render thread. The clip's samples stay alive while the game thread holds the
// clip for the token (until the render thread's Finished notice for it arrives).
struct Command {
    CommandType type;
    std::uint8_t channels; // of the clip: 1 or 2
    std::uint32_t slot;
    std::uint32_t token;
    const std::int16_t* data;
    std::size_t frames;
    float scale;
};

// Render thread -> game thread: the voice of this token no longer sounds or reads its clip.
struct Finished {
    std::uint32_t token;
};

constexpr std::uint32_t kNoVoice = 0xFFFFFFFFu;

std::uint8_t channelsOf(const AudioClip& clip) {
    return std::uint8_t(clip.channels() == 2 ? 2 : 1);
}

// Adds n frames of 16-bit samples of C channels to interleaved stereo `o`, at gain base + dg * k
// for frame k. Each sample becomes a float (exactly: s / 32768) before the gain multiplies it,
// so the sum is the same to the bit as mixing float samples of the same values.
template <int C>
void addFrames(const std::int16_t* __restrict in, float* __restrict o, int n, float base, float dg) {
    if (dg == 0.0f) {
        for (int k = 0; k < n; ++k) {
            const float l = AudioClip::toFloat(in[C * k]);
            const float r = C == 2 ? AudioClip::toFloat(in[C * k + 1]) : l;
            o[2 * k] += l * base;
            o[2 * k + 1] += r * base;
        }
    } else {
        for (int k = 0; k < n; ++k) {
            const float g = base + dg * float(k);
            const float l = AudioClip::toFloat(in[C * k]);
            const float r = C == 2 ? AudioClip::toFloat(in[C * k + 1]) : l;
            o[2 * k] += l * g;
            o[2 * k + 1] += r * g;
        }
    }
}

float sanitize(float v, float lo, float hi) {
    if (!(v >= lo)) return lo; // also NaN
    return v > hi ? hi : v;
}

} // namespace

struct Mixer::Impl {
    // ---- shared between the threads ----
    SpscRing<Command, kCommandCapacity> commands;
    SpscRing<Finished, 256> finished;
    std::array<std::atomic<float>, kMaxSources> volumes;
    std::array<std::atomic<bool>, kMaxSources> loops;
    std::atomic<float> master{1.0f};
    std::atomic<bool> mute{false};
    std::atomic<bool> pause{false};
    std::atomic<std::uint32_t> fadeFrames{Mixer::kDefaultFadeFrames};
    std::atomic<std::uint64_t> rendered{0};
    std::atomic<std::size_t> droppedVoices{0};

    // ---- game thread only ----
    struct SourceSlot {
        std::uint16_t generation = 1;
        bool used = false;
        std::uint32_t mainToken = 0; // the main voice's token while it counts as playing
        std::uint32_t playing = 0;   // live tokens not stopped
    };
    struct Live {
        AudioClipPtr clip;
        std::uint32_t slot;
        bool stopped;
    };
    std::vector<SourceSlot> slots = std::vector<SourceSlot>(kMaxSources);
    std::vector<std::uint32_t> freeSlots;
    std::unordered_map<std::uint32_t, Live> live;
    std::deque<Command> overflow; // commands that found the ring full, in order
    std::uint32_t nextToken = 1;
    std::size_t droppedCommands = 0;

    // ---- render thread only ----
    struct Voice {
        std::uint32_t token = 0;
        std::uint32_t slot = 0;
        const std::int16_t* data = nullptr; // interleaved when stereo
        std::size_t frames = 0;
        std::uint32_t channels = 1;
        std::size_t pos = 0;
        std::uint64_t serial = 0; // start order, to find the oldest one-shot
        float scale = 1.0f;
        bool main = false;
        bool active = false;
        // Frames of the fade still to go (of `fade`): of the fade-in, or, once released, of the
        // fade-out.
        std::uint32_t fade = 0;
        std::uint32_t ramp = 0;
        // A released voice has left its source: it fades out from `held`, the gain it had when
        // it was cut, whatever the source does next, and then ends.
        bool released = false;
        float held = 0.0f;
        bool notifyPending = false; // finished, but the notice has not fitted in the ring yet
    };
    struct SourceMix {
        float gain = 1.0f;       // volume applied at the end of the last block
        float target = 1.0f;     // volume for the end of this block
        std::uint64_t stamp = 0; // block in which `target` was read
        std::uint32_t mainVoice = kNoVoice;
        std::uint32_t voices = 0;
    };
    std::array<Voice, kMaxVoices> voices{};
    // Voices from this index up are free (neither sounding nor holding a notice back), so the
    // per-block loops stop here: a new voice takes the lowest free place, so the used ones
    // stay together at the bottom.
    std::uint32_t voiceEnd = 0;
    std::uint32_t noticesHeld = 0; // voices whose notice waits for room in the ring
    std::vector<SourceMix> mix = std::vector<SourceMix>(kMaxSources);
    float masterApplied = 1.0f;
    std::uint64_t block = 0;
    std::uint64_t voiceSerial = 0;

    Impl() {
        for (auto& v : volumes)
            v.store(1.0f, std::memory_order_relaxed);
        for (auto& l : loops)
            l.store(false, std::memory_order_relaxed);
        freeSlots.reserve(kMaxSources);
        for (std::uint32_t i = kMaxSources; i-- > 0;)
            freeSlots.push_back(i);
        live.reserve(kMaxVoices * 2);
    }

    // -- game thread helpers --

    static std::uint32_t slotOf(SourceId id) { return (id & 0xFFFFu) - 1u; }

    SourceSlot* find(SourceId id) {
        if (id == kNoSource) return nullptr;
        const std::uint32_t s = slotOf(id);
        if (s >= kMaxSources) return nullptr;
        SourceSlot& slot = slots[s];
        if (!slot.used || slot.generation != (id >> 16)) return nullptr;
        return &slot;
    }

    void flush() {
        while (!overflow.empty() && commands.push(overflow.front()))
            overflow.pop_front();
    }

    bool send(const Command& c) {
        flush();
        if (overflow.empty() && commands.push(c)) return true;
        if (overflow.size() < kOverflowCapacity) {
            overflow.push_back(c);
            return true;
        }
        ++droppedCommands;
        return false;
    }

    void drainFinished() {
        Finished f;
        while (finished.pop(f)) {
            auto it = live.find(f.token);
            if (it == live.end()) continue;
            if (!it->second.stopped) {
                SourceSlot& slot = slots[it->second.slot];
                --slot.playing;
                if (slot.mainToken == f.token) slot.mainToken = 0;
            }
            live.erase(it);
        }
    }

    void markStopped(std::uint32_t token) {
        auto it = live.find(token);
        if (it == live.end() || it->second.stopped) return;
        it->second.stopped = true;
        --slots[it->second.slot].playing;
    }

    void markAllStopped(std::uint32_t s) {
        for (auto& [token, l] : live)
            if (l.slot == s && !l.stopped) {
                l.stopped = true;
                --slots[s].playing;
            }
        slots[s].mainToken = 0;
    }

    std::uint32_t newToken() {
        std::uint32_t t = nextToken++;
        if (nextToken == 0) nextToken = 1;
        return t;
    }

    // -- render thread helpers --

    void notify(Voice& v) {
        v.active = false;
        v.notifyPending = !finished.push(Finished{v.token});
    }

    // The source no longer counts voice `index` among its voices.
    void detach(std::uint32_t index) {
        SourceMix& src = mix[voices[index].slot];
        if (src.mainVoice == index) src.mainVoice = kNoVoice;
        --src.voices;
    }

    // Takes the voice from its source (which may start another at once) and lets it fade out.
    void releaseVoice(std::uint32_t index) {
        Voice& v = voices[index];
        if (v.released) return;
        detach(index);
        const SourceMix& src = mix[v.slot];
        // Cut during its fade-in: the fade-out starts from where the fade-in had come to.
        const float env = v.fade == 0 ? 1.0f : 1.0f - float(v.ramp) / float(v.fade);
        v.held = src.gain * v.scale * env;
        v.released = true;
        v.ramp = v.fade;
        if (v.fade == 0) endVoice(index);
    }

    void endVoice(std::uint32_t index) {
        Voice& v = voices[index];
        if (!v.released) detach(index); // a released voice has left its source already
        notify(v);
        if (v.notifyPending) ++noticesHeld; // beginBlock sends it when there is room
    }

    std::uint32_t freeVoice() const {
        for (std::uint32_t i = 0; i < kMaxVoices; ++i)
            if (!voices[i].active && !voices[i].notifyPending) return i;
        return kNoVoice;
    }

    std::uint32_t fadingVoice() const {
        for (std::uint32_t i = 0; i < kMaxVoices; ++i)
            if (voices[i].active && voices[i].released) return i;
        return kNoVoice;
    }

    std::uint32_t oldestOneShot() const {
        std::uint32_t best = kNoVoice;
        for (std::uint32_t i = 0; i < kMaxVoices; ++i)
            if (voices[i].active && !voices[i].main &&
                (best == kNoVoice || voices[i].serial < voices[best].serial))
                best = i;
        return best;
    }

    void refuse(std::uint32_t token) {
        droppedVoices.fetch_add(1, std::memory_order_relaxed);
        Voice tmp;
        tmp.token = token;
        // With no voice to park it in, a notice that does not fit is lost; the game thread then
        // keeps the token (and its clip) until the source is stopped or destroyed. The ring holds
        // far more notices than the pool has voices, so this needs a game thread that never reads.
        notify(tmp);
    }

    void start(const Command& c) {
        SourceMix& src = mix[c.slot];
        const bool main = c.type == CommandType::Play;
        if (main && src.mainVoice != kNoVoice) releaseVoice(src.mainVoice);
        if (!c.data) return; // a play without a clip only cuts the main voice
        std::uint32_t index = freeVoice();
        if (const std::uint32_t fading = index == kNoVoice ? fadingVoice() : kNoVoice; fading != kNoVoice) {
            // A voice fading out after a cut is the first to make room.
            endVoice(fading);
            index = freeVoice();
        }
        if (index == kNoVoice && main) {
            index = oldestOneShot();
            if (index != kNoVoice) endVoice(index);
            index = freeVoice();
        }
        if (index == kNoVoice) return refuse(c.token);
        if (src.voices == 0) {
            // A silent source starts at its present volume rather than ramping from an old one.
            src.gain = src.target = volumes[c.slot].load(std::memory_order_relaxed);
            src.stamp = block;
        }
        Voice& v = voices[index];
        v = Voice{};
        v.token = c.token;
        v.slot = c.slot;
        v.data = c.data;
        v.frames = c.frames;
        v.channels = c.channels;
        v.serial = ++voiceSerial;
        v.scale = c.scale;
        v.main = main;
        v.active = true;
        ++src.voices;
        v.fade = v.ramp = fadeFrames.load(std::memory_order_relaxed);
        if (main) src.mainVoice = index;
        voiceEnd = std::max(voiceEnd, index + 1);
    }

    void stopSource(std::uint32_t s) {
        for (std::uint32_t i = 0; i < voiceEnd; ++i)
            if (voices[i].active && voices[i].slot == s) releaseVoice(i);
    }

    void trimVoiceEnd() {
        while (voiceEnd > 0 && !voices[voiceEnd - 1].active && !voices[voiceEnd - 1].notifyPending)
            --voiceEnd;
    }

    void apply(const Command& c) {
        switch (c.type) {
        case CommandType::Play:
        case CommandType::OneShot:
            start(c);
            break;
        case CommandType::Stop:
            stopSource(c.slot);
            break;
        case CommandType::Reset:
            stopSource(c.slot);
            mix[c.slot].gain = mix[c.slot].target = 1.0f;
            break;
        }
    }

    // The start of every block: the notices that did not fit last time go first, so that their
    // voices can be reused, then the commands that came in.
    void beginBlock() {
        ++block;
        for (std::uint32_t i = 0; noticesHeld > 0 && i < voiceEnd; ++i)
            if (voices[i].notifyPending && finished.push(Finished{voices[i].token})) {
                voices[i].notifyPending = false;
                --noticesHeld;
            }
        Command c;
        while (commands.pop(c))
            apply(c);
        trimVoiceEnd();
    }

    // Steps every active voice through one block: its source's volume for the block is read
    // once, step(voice, source, loop) moves it on and says whether it still sounds, and the
    // block's end volumes become the next block's start volumes.
    template <class Step> void stepVoices(Step&& step) {
        for (std::uint32_t i = 0; i < voiceEnd; ++i) {
            Voice& v = voices[i];
            if (!v.active) continue;
            SourceMix& src = mix[v.slot];
            if (!v.released && src.stamp != block) {
                src.target = volumes[v.slot].load(std::memory_order_relaxed);
                src.stamp = block;
            }
            const bool loop = v.main && loops[v.slot].load(std::memory_order_relaxed);
            if (!step(v, src, loop)) endVoice(i);
        }
        for (std::uint32_t i = 0; i < voiceEnd; ++i)
            if (voices[i].active && !voices[i].released)
                mix[voices[i].slot].gain = mix[voices[i].slot].target;
        trimVoiceEnd();
    }

    // Moves voice `v` on by `frames` frames as mixVoice does, without reading its samples.
    static bool skipVoice(Voice& v, std::size_t frames, bool loop) {
        if (v.frames == 0) return false;
        if (v.ramp > 0) {
            const std::uint32_t n = std::uint32_t(std::min<std::size_t>(v.ramp, frames));
            v.ramp -= n;
            if (v.released && v.ramp == 0) {
                v.pos = v.frames; // a voice cut short reads no further
                return false;
            }
        }
        const std::size_t end = v.pos + frames;
        if (end >= v.frames && !loop) {
            v.pos = v.frames;
            return false;
        }
        v.pos = end < v.frames ? end : end % v.frames; // the division only for a short looping clip
        return true;
    }

    // Adds `frames` frames of voice `v` to `out`, with a gain going linearly from g0 to g1.
    // Returns false when a voice that does not loop has reached the end of its clip.
    static bool mixVoice(Voice& v, float* out, std::size_t frames, float g0, float g1, bool loop) {
        if (v.frames == 0) return false;
        const float dg = (g1 - g0) / float(frames);
        std::size_t i = 0;
        // The fade, frame by frame: a few milliseconds at the start and at the cut of a voice.
        for (; i < frames && v.ramp > 0; ++i) {
            --v.ramp;
            const float env =
                v.released ? float(v.ramp) / float(v.fade) : 1.0f - float(v.ramp) / float(v.fade);
            const float g = (dg == 0.0f ? g0 : g0 + dg * float(i)) * env;
            const std::int16_t* in = v.data + v.channels * v.pos;
            const float l = AudioClip::toFloat(in[0]);
            const float r = v.channels == 2 ? AudioClip::toFloat(in[1]) : l;
            out[2 * i] += l * g;
            out[2 * i + 1] += r * g;
            if (++v.pos >= v.frames) {
                if (!loop) return false;
                v.pos = 0;
            }
            if (v.released && v.ramp == 0) return false;
        }
        if (v.released) return true; // the block ended before the fade-out did
        while (i < frames) {
            const std::size_t n = std::min(frames - i, v.frames - v.pos);
            const std::int16_t* in = v.data + v.channels * v.pos;
            float* o = out + 2 * i;
            const float base = dg == 0.0f ? g0 : g0 + dg * float(i);
            // Blocks are far below 2^31 frames; int converts fastest.
            if (v.channels == 2)
                addFrames<2>(in, o, int(n), base, dg);
            else
                addFrames<1>(in, o, int(n), base, dg);
            i += n;
            v.pos += n;
            if (v.pos >= v.frames) {
                if (!loop) return false;
                v.pos = 0;
            }
        }
        return true;
    }
};

Mixer::Mixer() : m(std::make_unique<Impl>()) {}
Mixer::~Mixer() = default;

// ---- game thread ---------------------------------------------------------------------------

Mixer::SourceId Mixer::createSource() {
    if (m->freeSlots.empty()) return kNoSource;
    const std::uint32_t s = m->freeSlots.back();
    m->freeSlots.pop_back();
    Impl::SourceSlot& slot = m->slots[s];
    slot.used = true;
    slot.mainToken = 0;
    slot.playing = 0;
    m->volumes[s].store(1.0f, std::memory_order_relaxed);
    m->loops[s].store(false, std::memory_order_relaxed);
    m->send(Command{CommandType::Reset, 1, s, 0, nullptr, 0, 0.0f});
    return (SourceId(slot.generation) << 16) | (s + 1);
}

void Mixer::destroySource(SourceId id) {
    Impl::SourceSlot* slot = m->find(id);
    if (!slot) return;
    const std::uint32_t s = Impl::slotOf(id);
    m->markAllStopped(s);
    m->send(Command{CommandType::Reset, 1, s, 0, nullptr, 0, 0.0f});
    slot->used = false;
    slot->generation = std::uint16_t(slot->generation == 0xFFFF ? 1 : slot->generation + 1);
    m->freeSlots.push_back(s);
}

bool Mixer::isValid(SourceId id) const {
    return m->find(id) != nullptr;
}

void Mixer::play(SourceId id, AudioClipPtr clip, float volume, bool loop) {
    Impl::SourceSlot* slot = m->find(id);
    if (!slot) return;
    m->drainFinished();
    const std::uint32_t s = Impl::slotOf(id);
    m->volumes[s].store(sanitize(volume, 0.0f, 1.0f), std::memory_order_relaxed);
    m->loops[s].store(loop, std::memory_order_relaxed);
    if (slot->mainToken) m->markStopped(slot->mainToken);
    slot->mainToken = 0;
    if (!clip || clip->frameCount() == 0) {
        // Nothing to play; still cut the main voice, as a restart would.
        m->send(Command{CommandType::Play, 1, s, 0, nullptr, 0, 1.0f});
        return;
    }
    const std::uint32_t token = m->newToken();
    if (!m->send(
            Command{CommandType::Play, channelsOf(*clip), s, token, clip->data(), clip->frameCount(), 1.0f}))
        return;
    m->live.emplace(token, Impl::Live{std::move(clip), s, false});
    slot->mainToken = token;
    ++slot->playing;
}

void Mixer::playOneShot(SourceId id, AudioClipPtr clip, float volumeScale) {
    Impl::SourceSlot* slot = m->find(id);
    if (!slot || !clip || clip->frameCount() == 0) return;
    m->drainFinished();
    const std::uint32_t s = Impl::slotOf(id);
    const std::uint32_t token = m->newToken();
    const float scale = sanitize(volumeScale, 0.0f, 1e6f);
    if (!m->send(Command{CommandType::OneShot, channelsOf(*clip), s, token, clip->data(), clip->frameCount(),
                         scale}))
        return;
    m->live.emplace(token, Impl::Live{std::move(clip), s, false});
    ++slot->playing;
}

void Mixer::stop(SourceId id) {
    if (!m->find(id)) return;
    const std::uint32_t s = Impl::slotOf(id);
    m->drainFinished();
    m->markAllStopped(s);
    m->send(Command{CommandType::Stop, 1, s, 0, nullptr, 0, 0.0f});
}

bool Mixer::isPlaying(SourceId id) const {
    const Impl::SourceSlot* slot = m->find(id);
    if (!slot) return false;
    m->drainFinished();
    return slot->playing > 0;
}

void Mixer::setVolume(SourceId id, float volume) {
    if (!m->find(id)) return;
    m->volumes[Impl::slotOf(id)].store(sanitize(volume, 0.0f, 1.0f), std::memory_order_relaxed);
}

float Mixer::volume(SourceId id) const {
    if (!m->find(id)) return 0.0f;
    return m->volumes[Impl::slotOf(id)].load(std::memory_order_relaxed);
}

void Mixer::setLoop(SourceId id, bool loop) {
    if (!m->find(id)) return;
    m->loops[Impl::slotOf(id)].store(loop, std::memory_order_relaxed);
}

bool Mixer::loop(SourceId id) const {
    if (!m->find(id)) return false;
    return m->loops[Impl::slotOf(id)].load(std::memory_order_relaxed);
}

void Mixer::setMasterGain(float gain) {
    m->master.store(sanitize(gain, 0.0f, 1e6f), std::memory_order_relaxed);
}
float Mixer::masterGain() const {
    return m->master.load(std::memory_order_relaxed);
}
void Mixer::setMuted(bool muted) {
    m->mute.store(muted, std::memory_order_relaxed);
}
bool Mixer::muted() const {
    return m->mute.load(std::memory_order_relaxed);
}
void Mixer::setPaused(bool paused) {
    m->pause.store(paused, std::memory_order_relaxed);
}
bool Mixer::paused() const {
    return m->pause.load(std::memory_order_relaxed);
}
void Mixer::setFadeFrames(std::uint32_t frames) {
    m->fadeFrames.store(frames, std::memory_order_relaxed);
}

void Mixer::update() {
    m->flush();
    m->drainFinished();
}

std::uint64_t Mixer::renderedFrames() const {
    return m->rendered.load(std::memory_order_acquire);
}
std::size_t Mixer::droppedCommands() const {
    return m->droppedCommands;
}
std::size_t Mixer::droppedVoices() const {
    return m->droppedVoices.load(std::memory_order_relaxed);
}

// ---- render thread -------------------------------------------------------------------------

void Mixer::render(float* out, std::size_t frames) {
    Impl& im = *m;
    im.beginBlock();
    std::fill(out, out + frames * kChannels, 0.0f);
    if (frames == 0) return;
    if (im.pause.load(std::memory_order_relaxed)) {
        im.rendered.fetch_add(frames, std::memory_order_release);
        return;
    }

    const float master0 = im.masterApplied;
    const float master1 =
        im.mute.load(std::memory_order_relaxed) ? 0.0f : im.master.load(std::memory_order_relaxed);

    im.stepVoices([&](Impl::Voice& v, const Impl::SourceMix& src, bool loop) {
        if (v.released) return Impl::mixVoice(v, out, frames, v.held * master0, v.held * master1, loop);
        return Impl::mixVoice(v, out, frames, src.gain * master0 * v.scale, src.target * master1 * v.scale,
                              loop);
    });
    im.masterApplied = master1;

    for (std::size_t k = 0; k < frames * kChannels; ++k)
        out[k] = std::clamp(out[k], -1.0f, 1.0f);
    im.rendered.fetch_add(frames, std::memory_order_release);
}

void Mixer::advance(std::size_t frames) {
    Impl& im = *m;
    im.beginBlock();
    if (frames == 0) return;
    if (im.pause.load(std::memory_order_relaxed)) {
        im.rendered.fetch_add(frames, std::memory_order_release);
        return;
    }
    im.masterApplied =
        im.mute.load(std::memory_order_relaxed) ? 0.0f : im.master.load(std::memory_order_relaxed);
    im.stepVoices(
        [&](Impl::Voice& v, const Impl::SourceMix&, bool loop) { return Impl::skipVoice(v, frames, loop); });
    im.rendered.fetch_add(frames, std::memory_order_release);
}

} // namespace platform
