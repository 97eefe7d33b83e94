#include "platform/animation/animation_player.h"

#include "platform/animation/animation_curve.h"
#include "platform/animation/animation_events.h"
#include "platform/animation/animation_system.h"
#include "platform/animation/pass_time.h"
#include "platform/dispatch.h"
#include "platform/game_object.h"
#include "platform/ref.h"
#include "platform/world.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform {

namespace {
// Lies before any queue time, so a loop that has not finished a pass never counts as complete, and
// the shift in onEnable() leaves it unchanged.
constexpr double kNever = -std::numeric_limits<double>::infinity();

// A negative, NaN or infinite length becomes 0, an immediate switch, so weightAt() only divides by
// a usable number.
float sanitiseFade(float length) {
    return std::isfinite(length) && length > 0 ? length : 0.0f;
}
} // namespace

// Returns before anything is built when no trace is being taken. The loop and queued entries
// appear only when true.
void AnimationPlayer::traceClip(const char* op, const AnimationClip& c) {
    Trace* t = world().actionTrace();
    if (!t) return;
    nlohmann::json f = {{"object", gameObject().name()}, {"op", op}, {"clip", c.name}, {"length", c.length}};
    if (c.wrapMode == WrapMode::Loop) f["loop"] = true;
    if (dequeuing_) f["queued"] = true;
    t->emit("clip", std::move(f));
}

void AnimationPlayer::logMissingClip(std::string_view name, std::string_view action) const {
    std::string what = "clip \"";
    what += name;
    what += "\" on ";
    what += detail::quotedName(gameObject());
    logMissing(what, action);
}

struct AnimationPlayer::State {
    std::shared_ptr<const AnimationClip> clip;
    std::vector<int> targets; // per curve: index into targets_, or -1 while not found
    bool resolved = false;
    bool playing = false;
    bool lastPose = false;   // a once clip that ended this frame: shows its end pose, then stops
    float lastWeight = 0;    // its weight when it ended
    double origin = 0;       // game clock at which the clip's time was 0
    double eventsTo = 0;     // clip time up to which events have fired
    bool firstStep = true;   // events at eventsTo are still due
    double passEnd = kNever; // game clock of the latest end of a pass of a looping clip
    // The weight runs from fadeFrom to fadeTarget over fadeLength seconds; a length of 0 means it
    // is at the target already. A target of 0 marks a clip on its way out, which fireEvents(),
    // completed() and crossFade() all test.
    float fadeFrom = 0, fadeTarget = 0, fadeLength = 0;
    double fadeStart = 0;
    std::uint32_t serial = 0; // counts starts, so that calls made by events notice a restart
    bool ownTargets = false;  // each found curve moves a transform no other curve of it moves
};

// One target's sums while blending; `remain` is the weight not yet taken by a higher layer.
struct AnimationPlayer::Accum {
    // The sums of one property. A vector sits in x, y and z, a quaternion in x, y, z, w order. A
    // channel that is not marked used is left unwritten, so a clip without scale keys does not
    // touch the scale.
    struct Channel {
        glm::vec4 sum{0};
        float layerWeight = 0;
        float remain = 1;
        bool used = false;
    };
    Channel position, rotation, scale;
};

AnimationPlayer::AnimationPlayer() = default;
// Nothing to undo: a removed player has left the system in onDisable, and when the world
// ends its animation system goes before the objects do.
AnimationPlayer::~AnimationPlayer() = default;

std::size_t AnimationPlayer::clipCount() const {
    return states_.size();
}

const AnimationClip& AnimationPlayer::clipAt(std::size_t i) const {
    return *states_.at(i).clip;
}

// While the player is disabled the clock stands at pausedAt_, so a clip started then is recorded
// in paused time and shifted along with the rest in onEnable(). A negative pausedAt_ means not
// paused.
double AnimationPlayer::clockNow() const {
    if (pausedAt_ >= 0) return pausedAt_;
    return world().time().time;
}

int AnimationPlayer::find(std::string_view name) const {
    for (std::size_t i = 0; i < states_.size(); ++i)
        if (states_[i].clip->name == name) return static_cast<int>(i);
    return -1;
}

void AnimationPlayer::addClip(AnimationClip clip) {
    // Tidied before it is shared as const, because sampling and the event visit both count on keys
    // and events in time order.
    tidy(clip);
    State s;
    s.clip = std::make_shared<const AnimationClip>(std::move(clip));
    const int existing = find(s.clip->name);
    if (existing >= 0) {
        // A replaced clip starts out stopped. The higher serial lets a visit of the old clip's
        // events see that its state is no longer the same.
        s.serial = states_[existing].serial + 1;
        // The index is kept, so a queue entry for this name now plays the new clip.
        states_[existing] = std::move(s);
    } else {
        states_.push_back(std::move(s));
    }
    // Room for every clip at once, so that blend() fills the list without allocating during a
    // frame.
    active_.reserve(states_.size());
}

bool AnimationPlayer::hasClip(std::string_view name) const {
    return find(name) >= 0;
}

const AnimationClip* AnimationPlayer::clip(std::string_view name) const {
    const int i = find(name);
    return i >= 0 ? states_[i].clip.get() : nullptr;
}

// Puts the clip at time 0 with its first events due. The fade fields are not touched, so the
// caller has to set them next.
void AnimationPlayer::startState(State& s, double now) {
    s.playing = true;
    s.lastPose = false;
    s.origin = now;
    s.eventsTo = 0;
    s.firstStep = true;
    s.passEnd = kNever;
    ++s.serial;
    // Clips with a curve target still missing look again at each start, which finds objects added
    // to the scene since.
    if (!s.resolved) resolve(s);
}

// A stopped clip weighs 0 whatever its fade fields say. For a fade from 1 to 0 over 0.4 seconds,
// 0.1 seconds in gives f = 0.25 and a weight of 0.75.
float AnimationPlayer::weightAt(const State& s, double now) const {
    if (!s.playing) return 0;
    if (s.fadeLength <= 0) return s.fadeTarget;
    const double f = std::clamp((now - s.fadeStart) / s.fadeLength, 0.0, 1.0);
    return s.fadeFrom + (s.fadeTarget - s.fadeFrom) * static_cast<float>(f);
}

void AnimationPlayer::fadeTo(State& s, float target, float length, double now) {
    // Read before the other fields change, so that a fade broken off at 0.75 goes on from 0.75
    // instead of jumping.
    s.fadeFrom = weightAt(s, now);
    s.fadeTarget = target;
    s.fadeStart = now;
    s.fadeLength = length;
    // An immediate fade-out is a stop; there is nothing left to blend.
    if (length <= 0 && target <= 0) s.playing = false;
}

bool AnimationPlayer::play(std::string_view name) {
    const int i = find(name);
    if (i < 0) {
        logMissingClip(name, "play");
        return false;
    }
    const double now = clockNow();
    State& s = states_[i];
    // Only clips of the same layer are cut off. Other layers play on, and the queue is left as it
    // is.
    for (State& o : states_)
        if (&o != &s && o.clip->layer == s.clip->layer) o.playing = false;
    traceClip("play", *s.clip);
    // Restarts from time 0 even when this clip is already playing, unlike crossFade().
    startState(s, now);
    s.fadeFrom = s.fadeTarget = 1;
    s.fadeLength = 0;
    return true;
}

bool AnimationPlayer::crossFade(std::string_view name, float fadeLength) {
    const int i = find(name);
    if (i < 0) {
        logMissingClip(name, "crossFade");
        return false;
    }
    const double now = clockNow();
    const float length = sanitiseFade(fadeLength);
    State& s = states_[i];
    traceClip("crossFade", *s.clip);
    // Clips already fading out are passed over, so a second cross-fade does not stretch their
    // fade.
    for (State& o : states_)
        if (&o != &s && o.playing && o.clip->layer == s.clip->layer && o.fadeTarget > 0)
            fadeTo(o, 0, length, now);
    // A clip that is still playing keeps its time and only has its weight raised; just a stopped
    // one starts from the beginning.
    if (!s.playing) {
        startState(s, now);
        // The fields may still hold full weight from an earlier play. Clearing them makes
        // weightAt() give 0, which the fadeTo() below takes as its starting weight.
        s.fadeTarget = 0; // fades in from nothing
        s.fadeLength = 0;
    }
    // A clip already at or heading for full weight is left alone, so repeated calls do not restart
    // its fade.
    if (s.fadeTarget < 1) fadeTo(s, 1, length, now);
    return true;
}

bool AnimationPlayer::crossFadeQueued(std::string_view name, float fadeLength) {
    const int i = find(name);
    if (i < 0) {
        logMissingClip(name, "crossFadeQueued");
        return false;
    }
    traceClip("crossFadeQueued", *states_[i].clip);
    // The time of queuing is kept because a looping clip has to finish a pass after that moment
    // before it gives way.
    queue_.push_back({static_cast<std::size_t>(i), sanitiseFade(fadeLength), clockNow()});
    // With nothing playing, the clip starts in this call rather than at the next step.
    runQueue(clockNow());
    return true;
}

bool AnimationPlayer::completed(const State& s, double now, double since) const {
    if (!s.playing || s.fadeTarget <= 0) return true; // stopped, or on its way out
    const AnimationClip& c = *s.clip;
    switch (c.wrapMode) {
    case WrapMode::Once:
        return false; // it stops at its end
    case WrapMode::Clamp:
        return now - s.origin >= c.length;
    case WrapMode::Loop:
        // For a 2 second loop started at 10 and a clip queued at 13, the last pass end is 12,
        // which is too early; at 14 a pass ends after the queuing and the loop gives way. A loop
        // of zero length has no pass to wait for.
        return !(c.length > 0) || s.passEnd > since;
    }
    return true;
}

// Entries start strictly in order, and the first waits for the clips of all layers, not just its
// own.
void AnimationPlayer::runQueue(double now) {
    while (!queue_.empty()) {
        const Queued q = queue_.front();
        for (const State& s : states_)
            if (!completed(s, now, q.since)) return;
        // Taken out before the fade starts; q is a copy, so it stays usable.
        queue_.erase(queue_.begin());
        if (q.state >= states_.size()) continue;
        State& s = states_[q.state];
        // A loop queued behind itself runs on without a break. Any other clip is marked stopped
        // first, so that crossFade() starts it again from time 0; a clamped clip holding its end
        // would otherwise just stay there.
        const bool keepGoing = s.playing && s.clip->wrapMode == WrapMode::Loop;
        if (!keepGoing) {
            s.playing = false;
            s.fadeTarget = 0;
        }
        dequeuing_ = true; // traced as the start of a queued fade
        crossFade(s.clip->name, q.fadeLength);
        dequeuing_ = false;
    }
}

bool AnimationPlayer::isPlaying(std::string_view name) const {
    const int i = find(name);
    return i >= 0 && states_[i].playing;
}

bool AnimationPlayer::isPlaying() const {
    return std::any_of(states_.begin(), states_.end(), [](const State& s) { return s.playing; });
}

// The transforms stay where the last blend left them; no starting pose is restored.
void AnimationPlayer::stop() {
    for (State& s : states_) {
        s.playing = false;
        s.lastPose = false;
    }
    queue_.clear();
}

void AnimationPlayer::stop(std::string_view name) {
    const int i = find(name);
    if (i < 0) return;
    states_[i].playing = false;
    states_[i].lastPose = false;
    // Queued starts of this clip go too, or it would begin again by itself. Entries for other
    // clips stay.
    std::erase_if(queue_, [&](const Queued& q) { return q.state == static_cast<std::size_t>(i); });
}

float AnimationPlayer::weight(std::string_view name) const {
    const int i = find(name);
    return i >= 0 ? weightAt(states_[i], clockNow()) : 0.0f;
}

// Not wrapped: a 2 second loop started 5 seconds ago gives 5. A stopped clip gives 0.
double AnimationPlayer::time(std::string_view name) const {
    const int i = find(name);
    return i >= 0 && states_[i].playing ? clockNow() - states_[i].origin : 0.0;
}

// --- targets -------------------------------------------------------------------------------

namespace {
// Depth first: everything below the first child is searched before the second child, which decides
// between objects of the same name.
GameObject* findDescendant(const GameObject& from, std::string_view name) {
    for (GameObject* ch : from.children()) {
        if (ch->name() == name) return ch;
        if (GameObject* deeper = findDescendant(*ch, name)) return deeper;
    }
    return nullptr;
}
} // namespace

// Each part of the path is tried as a direct child and then anywhere below, so "arm/hand" also
// finds a hand deeper inside the arm. Empty parts are skipped, and an empty path gives the
// player's own transform.
Transform* AnimationPlayer::findTarget(std::string_view path) const {
    const GameObject* at = &gameObject();
    while (!path.empty()) {
        const std::size_t cut = path.find('/');
        const std::string_view part = path.substr(0, cut);
        path = cut == std::string_view::npos ? std::string_view{} : path.substr(cut + 1);
        if (part.empty()) continue;
        const GameObject* next = at->findChild(part);
        if (!next) next = findDescendant(*at, part);
        if (!next) return nullptr;
        at = next;
    }
    return &const_cast<GameObject*>(at)->transform();
}

// Translates each curve's path into an index into targets_, shared by all clips that move the same
// transform. Curves without a target keep -1 and are skipped when blending.
void AnimationPlayer::resolve(State& s) {
    const auto& curves = s.clip->curves;
    s.targets.assign(curves.size(), -1);
    s.resolved = true;
    for (std::size_t c = 0; c < curves.size(); ++c) {
        Transform* t = findTarget(curves[c].path);
        if (!t) {
            s.resolved = false; // looked for again at the next start
            continue;
        }
        auto it = std::find(targets_.begin(), targets_.end(), t);
        if (it == targets_.end()) {
            targets_.push_back(t);
            // Grows together with targets_, since blend() uses one index for both.
            accum_.emplace_back();
            it = targets_.end() - 1;
        }
        s.targets[c] = static_cast<int>(it - targets_.begin());
    }
    // Two different paths can lead to one transform, such as "arm" and "body/arm". Such a clip has
    // to go through the sums in blend(), because blendAlone() writes each curve straight to its
    // transform.
    s.ownTargets = true;
    for (std::size_t c = 0; c < s.targets.size(); ++c)
        for (std::size_t d = c + 1; d < s.targets.size(); ++d)
            if (s.targets[c] >= 0 && s.targets[c] == s.targets[d]) s.ownTargets = false;
}

// --- one frame -------------------------------------------------------------------------------

bool AnimationPlayer::fireEvents(std::size_t index, double now) {
    State& s = states_[index];
    const double from = s.eventsTo;
    const double to = now - s.origin;
    const bool first = s.firstStep;
    // Written before any method is called: an event may restart this clip, and writing afterwards
    // would overwrite the fresh start. It may also add a clip and move the states, so s is not
    // used once the visit begins.
    s.eventsTo = to;
    s.firstStep = false;
    // The event time has moved on already, so events passed in silence do not fire late if the
    // clip is faded in again.
    if (s.fadeTarget <= 0 || s.clip->events.empty()) return true; // fading out: its events stay silent
    const std::shared_ptr<const AnimationClip> clip = s.clip;     // kept alive while its events run
    const std::uint32_t serial = s.serial;
    bool alive = true;
    visitPassedEvents(*clip, from, to, first, [&](const AnimationEvent& e) {
        dispatch(gameObject(), e.function, e.argument, CallVia::AnimationEvent, clip->name);
        if (!isActiveAndEnabled()) {
            alive = false; // removed, disabled or deactivated by the call
            return false;
        }
        // The call may have restarted, stopped or faded out this clip.
        const State& again = states_[index];
        return again.serial == serial && again.playing && again.fadeTarget > 0;
    });
    // False tells advance() to give up the whole step, not just this clip.
    return alive;
}

void AnimationPlayer::advance(double now) {
    // Events first, in clip order; they may start, stop or add clips.
    for (std::size_t i = 0; i < states_.size(); ++i) {
        // Looked up anew each round because events can add clips. A clip that an event starts is
        // still reached in this step if it comes later in the list; an earlier one waits for the
        // next.
        State& s = states_[i];
        if (!s.playing) continue;
        const AnimationClip& c = *s.clip;
        const double t = now - s.origin;
        if (c.wrapMode == WrapMode::Loop && c.length > 0) {
            const double passes = std::floor(t / c.length);
            // With origin 10, length 2 and the clock at 15, two passes are complete and the latest
            // ended at 14. Set before the events, so that runQueue() finds it up to date.
            if (passes >= 1) s.passEnd = s.origin + passes * c.length;
        }
        if (!fireEvents(i, now)) return;
    }
    // Once clips that reached their end show it one last time; finished fade-outs stop.
    for (State& s : states_) {
        if (!s.playing) continue;
        // Comes after the events, so one placed exactly at the clip's end still fires before the
        // clip stops.
        if (s.clip->wrapMode == WrapMode::Once && now - s.origin >= s.clip->length) {
            // Has to be read while the clip still counts as playing; afterwards weightAt() gives
            // 0.
            s.lastWeight = weightAt(s, now);
            s.playing = false;
            s.lastPose = true;
        } else if (s.fadeTarget <= 0 && weightAt(s, now) <= 0) {
            s.playing = false;
        }
    }
    // Runs once the ended clips are marked stopped and before the blend, so a queued clip takes
    // over in the same step with no gap between them.
    runQueue(now);
    blend(now);
}

// The frame's pose: the playing clips, highest layer first, each layer taking its share of
// the weight the layers above it left, and what remains keeping the transform's present value.
void AnimationPlayer::blend(double now) {
    if (!collectActive(now)) return;
    sortActiveByLayer();
    if (active_.size() == 1 && states_[active_[0]].ownTargets) {
        const State& s = states_[active_[0]];
        blendAlone(s, blendWeight(s, now), localTime(s, now));
    } else {
        blendLayers(now);
        applySums();
    }
    for (State& s : states_)
        s.lastPose = false;
}

float AnimationPlayer::blendWeight(const State& s, double now) const {
    return s.lastPose ? s.lastWeight : weightAt(s, now);
}

float AnimationPlayer::localTime(const State& s, double now) const {
    const AnimationClip& c = *s.clip;
    if (!(c.length > 0)) return 0.0f;
    const double t = s.lastPose ? c.length : now - s.origin;
    if (c.wrapMode == WrapMode::Loop) return static_cast<float>(timeInPass(t, static_cast<double>(c.length)));
    return static_cast<float>(std::min(t, static_cast<double>(c.length)));
}

bool AnimationPlayer::collectActive(double now) {
    active_.clear();
    for (std::size_t i = 0; i < states_.size(); ++i) {
        State& s = states_[i];
        const float w = blendWeight(s, now);
        if ((s.playing || s.lastPose) && w > 0 && !s.clip->curves.empty()) {
            if (!s.resolved && s.targets.empty()) resolve(s);
            active_.push_back(i);
        } else {
            s.lastPose = false;
        }
    }
    return !active_.empty();
}

void AnimationPlayer::sortActiveByLayer() {
    // Highest layer first, clip order within a layer. A handful of clips: an insertion sort,
    // which unlike std::stable_sort needs no buffer.
    for (std::size_t k = 1; k < active_.size(); ++k)
        for (std::size_t j = k;
             j > 0 && states_[active_[j - 1]].clip->layer < states_[active_[j]].clip->layer; --j)
            std::swap(active_[j - 1], active_[j]);
}

void AnimationPlayer::blendLayers(double now) {
    for (Accum& a : accum_)
        a = Accum{};
    for (std::size_t groupStart = 0; groupStart < active_.size();) {
        const int layer = states_[active_[groupStart]].clip->layer;
        std::size_t groupEnd = groupStart;
        while (groupEnd < active_.size() && states_[active_[groupEnd]].clip->layer == layer)
            ++groupEnd;
        addLayerWeights(groupStart, groupEnd, now);
        addLayerShares(groupStart, groupEnd, now);
        passRemainDown();
        groupStart = groupEnd;
    }
}

// The layer's weight per target and channel: the sum of its clips' weights.
void AnimationPlayer::addLayerWeights(std::size_t from, std::size_t to, double now) {
    for (std::size_t k = from; k < to; ++k) {
        const State& s = states_[active_[k]];
        const float w = blendWeight(s, now);
        for (std::size_t c = 0; c < s.targets.size(); ++c) {
            if (s.targets[c] < 0) continue;
            const TransformCurves& curves = s.clip->curves[c];
            Accum& a = accum_[s.targets[c]];
            if (!curves.position.empty()) a.position.layerWeight += w;
            if (hasRotation(curves)) a.rotation.layerWeight += w;
            if (!curves.scale.empty()) a.scale.layerWeight += w;
        }
    }
}

// Each clip's sampled pose, by its share of what the higher layers left.
void AnimationPlayer::addLayerShares(std::size_t from, std::size_t to, double now) {
    const auto add = [](Accum::Channel& ch, float w, const glm::vec4& v) {
        const float share = w / ch.layerWeight * std::min(ch.layerWeight, 1.0f) * ch.remain;
        ch.sum += v * share;
        ch.used = true;
    };
    for (std::size_t k = from; k < to; ++k) {
        const State& s = states_[active_[k]];
        const float w = blendWeight(s, now);
        const float t = localTime(s, now);
        for (std::size_t c = 0; c < s.targets.size(); ++c) {
            if (s.targets[c] < 0) continue;
            const TransformCurves& curves = s.clip->curves[c];
            Accum& a = accum_[s.targets[c]];
            if (!curves.position.empty()) add(a.position, w, glm::vec4(sample(curves.position, t), 0));
            if (!curves.scale.empty()) add(a.scale, w, glm::vec4(sample(curves.scale, t), 0));
            if (hasRotation(curves)) {
                Quat q = sampleRotation(curves, t);
                if (glm::dot(q, targets_[s.targets[c]]->localRotation()) < 0) q = -q;
                add(a.rotation, w, glm::vec4(q.x, q.y, q.z, q.w));
            }
        }
    }
}

// What a layer took is gone for the layers below it.
void AnimationPlayer::passRemainDown() {
    for (Accum& a : accum_)
        for (Accum::Channel* ch : {&a.position, &a.rotation, &a.scale}) {
            ch->remain -= std::min(ch->layerWeight, 1.0f) * ch->remain;
            ch->layerWeight = 0;
        }
}

// The sums onto the transforms, each channel keeping the present value by the weight that remains.
void AnimationPlayer::applySums() {
    for (std::size_t i = 0; i < targets_.size(); ++i) {
        Transform& t = *targets_[i];
        const Accum& a = accum_[i];
        if (a.position.used)
            t.setLocalPosition(Vec3(a.position.sum) + t.localPosition() * std::max(a.position.remain, 0.0f));
        if (a.scale.used)
            t.setLocalScale(Vec3(a.scale.sum) + t.localScale() * std::max(a.scale.remain, 0.0f));
        if (a.rotation.used) {
            const Quat cur = t.localRotation();
            const float r = std::max(a.rotation.remain, 0.0f);
            const glm::vec4 v = a.rotation.sum + glm::vec4(cur.x, cur.y, cur.z, cur.w) * r;
            t.setLocalRotation(glm::normalize(Quat{v.w, v.x, v.y, v.z}));
        }
    }
}

// The usual frame: one clip playing, no two of its curves on one transform. The sums above then
// hold one term each; this takes the same steps in the same order, without the sums, so the
// poses are the same to the bit.
void AnimationPlayer::blendAlone(const State& s, float w, float time) {
    const float lw = 0.0f + w;                                           // the layer's weight
    // A weight of 0.25 gives a share of 0.25 and keeps 0.75 of the pose; at full weight nothing of
    // it is kept.
    const float share = w / lw * std::min(lw, 1.0f) * 1.0f;              // all of it is left to take
    const float keep = std::max(1.0f - std::min(lw, 1.0f) * 1.0f, 0.0f); // what stays of the pose
    const glm::vec4 zero{0};
    for (std::size_t c = 0; c < s.targets.size(); ++c) {
        if (s.targets[c] < 0) continue;
        const TransformCurves& curves = s.clip->curves[c];
        Transform& t = *targets_[s.targets[c]];
        const bool moves = !curves.position.empty(), scales = !curves.scale.empty();
        const bool turns = hasRotation(curves);
        glm::vec4 position = zero, scale = zero, rotation = zero;
        // Added to zero rather than assigned, as the sums in blend() do; this turns a -0 into 0
        // there and here alike.
        if (moves) position += glm::vec4(sample(curves.position, time), 0) * share;
        if (scales) scale += glm::vec4(sample(curves.scale, time), 0) * share;
        if (turns) {
            Quat q = sampleRotation(curves, time);
            // The same choice of sign as in blend(), and it has to stay the same for the two ways
            // to agree.
            if (glm::dot(q, t.localRotation()) < 0) q = -q;
            rotation += glm::vec4(q.x, q.y, q.z, q.w) * share;
        }
        if (moves) t.setLocalPosition(Vec3(position) + t.localPosition() * keep);
        if (scales) t.setLocalScale(Vec3(scale) + t.localScale() * keep);
        if (turns) {
            const Quat cur = t.localRotation();
            const glm::vec4 v = rotation + glm::vec4(cur.x, cur.y, cur.z, cur.w) * keep;
            t.setLocalRotation(glm::normalize(Quat{v.w, v.x, v.y, v.z}));
        }
    }
}

// --- life cycle ------------------------------------------------------------------------------

void AnimationPlayer::onEnable() {
    if (pausedAt_ >= 0) {
        // Paused at 20 and enabled at 25, a clip with origin 18 moves to 23 and is still 2 seconds
        // in. Fades, pass ends and queue times need the same shift, or a fade would jump and a
        // queued clip start at the wrong moment.
        const double shift = world().time().time - pausedAt_;
        for (State& s : states_) {
            s.origin += shift;
            s.fadeStart += shift;
            s.passEnd += shift;
        }
        for (Queued& q : queue_)
            q.since += shift;
        // Makes clockNow() follow the game clock again, so it comes after the shift.
        pausedAt_ = -1;
    }
    system_ = &world().animation();
    system_->add(*this);
}

void AnimationPlayer::onDisable() {
    // From here on clockNow() stands still, and the states and the queue are kept for the next
    // onEnable().
    pausedAt_ = world().time().time;
    if (system_) system_->remove(*this);
    system_ = nullptr;
}

void AnimationPlayer::start() {
    // A clip already started by other code is not cut off by the default one.
    if (playAutomatically && !defaultClip.empty() && !isPlaying()) play(defaultClip);
}

// The methods that can be called by name, for example from an animation event. The table is
// static, so the returned span stays valid after the call.
std::span<const Callable> AnimationPlayer::callables() const {
    static const Callable table[] = {
        method<&AnimationPlayer::playByName>("play"),
        method<&AnimationPlayer::crossFadeByName>("crossFade"),
        method<&AnimationPlayer::stopAll>("stop"),
    };
    return table;
}

} // namespace platform
