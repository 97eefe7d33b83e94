// The animation player: a component that plays named clips on its object and its children,
// blends them while they fade, and fires their events by name.
//
//   auto& hand = pivot.addComponent<AnimationPlayer>();
//   hand.addClip(std::move(idleClip));
//   hand.play("handleft_idle");                 // at once, at full weight
//   hand.crossFade("handleft_startPointing");   // fades it in over 0.3 s, its layer's others out
//   hand.crossFadeQueued("handleft_idle");      // the same, once the playing clips are done
//   if (hand.isPlaying("startbutton_down")) ...
//
// Rules:
// - Time runs on the game clock from the moment a clip starts: a clip started in a frame's
//   update shows its first pose in that frame. Players step after the tweens (the world's
//   frame order), and the player pauses while its object is inactive or it is disabled.
// - play(clip) restarts the clip from its beginning at full weight and stops the other clips
//   of its layer at once. crossFade(clip) fades the clip in and the other playing clips of its
//   layer out, starting at once; a clip that is already playing keeps its time, else it starts
//   from its beginning.
// - crossFadeQueued(clip) waits until every clip now playing (other than those fading out) has
//   completed, then cross-fades to the clip, from its beginning. A once clip completes when it
//   stops at its end, a clamped clip when it reaches its end, a looping clip at the end of a
//   pass. Queued fades run one after the other; stop() drops them.
// - Weighted blending: within a layer, clips mix by their weights; a layer whose weights add
//   up to less than one leaves the rest to the layers below it, and what remains of the weight
//   keeps the transform's present value. So a clip fading in from nothing moves the object
//   from where it stands; a clip at full weight alone sets it exactly.
// - Only playing clips write, and only the properties they have curves for: a stopped player
//   leaves the transform to tweens and code.
// - Events fire once per pass of their clip, in time order, also when a long step jumps over
//   them. Events of a clip that is fading out do not fire: a cross-fade hands the object to the
//   new clip, and the old clip's chained calls would fight it. Events call
//   gameObject().sendMessage(function, argument); a name nobody knows does nothing but say so
//   once (dispatch.h).
// - With the trace on, play, crossFade and crossFadeQueued are `clip` events (a queued fade
//   again, with "queued", when it starts) and each event fired is an `anim-event`.
// - A clip name the player lacks leaves everything as it was (the call returns false) and logs
//   one line: missing clip "handleft_idle" on "handleft_pivot" (crossFade).
#pragma once

#include "platform/animation/animation_clip.h"
#include "platform/component.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Transform;
class AnimationSystem;

class AnimationPlayer : public Component {
  public:
    static constexpr float kCrossFadeTime = 0.3f;

    AnimationPlayer();
    ~AnimationPlayer() override;

    // Played from start() when set and playAutomatically is on (scene fields).
    std::string defaultClip;
    bool playAutomatically = true;

    // Adds a clip (tidied, see animation_curve.h); one of the same name is replaced and stopped.
    void addClip(AnimationClip clip);
    bool hasClip(std::string_view name) const;
    const AnimationClip* clip(std::string_view name) const;
    std::size_t clipCount() const;
    // The clips in the order they were added (for tools); i below clipCount().
    const AnimationClip& clipAt(std::size_t i) const;

    bool play(std::string_view name);
    bool crossFade(std::string_view name, float fadeLength = kCrossFadeTime);
    bool crossFadeQueued(std::string_view name, float fadeLength = kCrossFadeTime);
    bool isPlaying(std::string_view name) const;
    bool isPlaying() const;
    // Stops every clip at once (each property stays where it was) and drops queued fades.
    void stop();
    void stop(std::string_view name);

    // The clip's blend weight (0 when not playing) and its time in seconds since it started.
    float weight(std::string_view name) const;
    double time(std::string_view name) const;

    // One frame, from the animation system.
    void advance(double now);

    void onEnable() override;
    void onDisable() override;
    void start() override;
    std::span<const Callable> callables() const override;

  private:
    friend class AnimationSystem;
    struct State;
    struct Queued {
        std::size_t state;
        float fadeLength;
        double since; // game clock when it was queued
    };
    struct Accum;

    int find(std::string_view name) const;
    void logMissingClip(std::string_view name, std::string_view action) const;
    void traceClip(const char* op, const AnimationClip& clip);
    // The game clock, or the moment the player paused while it is paused.
    double clockNow() const;
    void startState(State& s, double now);
    void fadeTo(State& s, float target, float length, double now);
    float weightAt(const State& s, double now) const;
    bool completed(const State& s, double now, double since) const;
    bool fireEvents(std::size_t index, double now); // false when this player went away
    void runQueue(double now);
    // The frame's pose, in steps: the playing clips with weight and curves, highest layer
    // first; then either the one clip alone, or the layers' sums and their application.
    void blend(double now);
    float blendWeight(const State& s, double now) const; // a clip's weight in this frame
    float localTime(const State& s, double now) const;   // the time in the clip it shows
    bool collectActive(double now);                      // false: no clip to show
    void sortActiveByLayer();
    void blendAlone(const State& s, float weight, float time);
    void blendLayers(double now);
    void addLayerWeights(std::size_t from, std::size_t to, double now);
    void addLayerShares(std::size_t from, std::size_t to, double now);
    void passRemainDown();
    void applySums();
    void resolve(State& s);
    Transform* findTarget(std::string_view path) const;

    bool playByName(std::string name) { return play(name); }
    bool crossFadeByName(std::string name) { return crossFade(name); }
    void stopAll() { stop(); }

    std::vector<State> states_;
    std::vector<Queued> queue_;
    std::vector<Transform*> targets_; // the transforms the clips move
    std::vector<Accum> accum_;        // one per target, reused every frame
    std::vector<std::size_t> active_; // playing states, by layer, reused every frame
    AnimationSystem* system_ = nullptr;
    std::size_t systemIndex_ = 0;
    double pausedAt_ = -1;
    bool dequeuing_ = false;
};

} // namespace platform
