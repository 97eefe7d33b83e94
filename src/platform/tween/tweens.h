// The scene's tweens: timed moves of an object's position or rotation, of a renderer's
// opacity, of an audio source's volume, or of a plain value handed to a method by name.
// The world owns one Tweens and advances it once per frame, after the step routines.
//
//   auto& tw = world.tweens();
//   tw.moveTo(window, {0, 0, 0.5f}, {.time = 1.5f, .ease = Ease::CubicOut, .space = Space::Local});
//   tw.rotateBy(wheel, {0, 0, power}, {.time = 2.5f, .ease = Ease::CubicOut,
//                                      .onComplete = "determineRotation"});
//   tw.value(obj, 1, 0, {.time = 3, .onUpdate = "speedTween"});  // speedTween(float) each step
//   tw.stopAll();                                                  // everything stays put
//   tw.moveTo(m_window, {0, 0, 0.5f});   // a Ref (ref.h) or pointer that may be missing
//
// Rules:
// - Progress is measured on the game clock: a tween started at clock T is at its end in the
//   first frame whose clock is at or after T + time (the same rule as routine waits), lands
//   exactly on its target there and runs its completion call in that frame.
// - The start value is read when the tween starts. "By" kinds add their amount to it. A tween
//   started during a frame's update writes its start value in that frame's tween step.
// - Tweens run whether or not their object is active.
// - Zero or negative times end at once, inside the starting call: the property is set to its
//   target, the update call (value tweens) gets the final value, then the completion call runs.
// - Not-a-number targets or amounts are ignored: nothing starts and the returned id is empty.
// - Several tweens may act on one object. Every frame they step in the order they were
//   started, so when two write the same property the later-started one wins; an older tween
//   that outlives a newer one takes the property back once the newer one has ended.
// - stopAll() stops every running tween: each property stays where it was, no completion call
//   runs. Tweens started afterwards (even within the same frame) run normally.
// - A tween whose component has been removed ends quietly, without its completion call. A
//   completion or update name that no component knows does nothing.
// - Each kind also takes its object as a Ref (or a plain pointer): a missing one starts
//   nothing, logs `missing object "junaikkuna" (moveTo)` and returns an empty id. A fade of an
//   object without a renderer logs the same way.
// - Storage is pooled: once the pool has grown to the number of tweens running at once,
//   starting and ending tweens allocates nothing (method names up to 47 characters).
#pragma once

#include "platform/math.h"
#include "platform/ref.h"
#include "platform/tween/tween_options.h"
#include "platform/tween/tween_property.h"

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class World;
class GameObject;
class AudioSource;
class Trace;

class Tweens {
  public:
    explicit Tweens(World& world);
    ~Tweens();
    Tweens(const Tweens&) = delete;
    Tweens& operator=(const Tweens&) = delete;

    // Position to a target, or by an amount added to where it starts (in the given space).
    TweenId moveTo(GameObject& obj, const Vec3& target, const TweenOptions& options = {});
    TweenId moveBy(GameObject& obj, const Vec3& amount, const TweenOptions& options = {});
    // Rotation to Euler angles in degrees, the shorter way round.
    TweenId rotateTo(GameObject& obj, const Vec3& eulerDegrees, const TweenOptions& options = {});
    // Rotation by Euler angles in degrees, the whole way: a turn of 3620 about z spins ten
    // times and comes to rest 20 degrees on, about the object's own axes (Local) or the
    // scene's (World).
    TweenId rotateBy(GameObject& obj, const Vec3& eulerDegrees, const TweenOptions& options = {});
    // A plain value from `from` to `to`, handed at every step to options.onUpdate (a method
    // taking a float) on options.onUpdateTarget or else on `obj`. `space` plays no part.
    TweenId value(GameObject& obj, float from, float to, const TweenOptions& options = {});
    // The opacity (colour alpha) of the own material of the object's renderer (MeshRenderer);
    // an object without one starts nothing.
    TweenId fadeTo(GameObject& obj, float opacity, const TweenOptions& options = {});
    // An audio source's volume.
    TweenId volumeTo(AudioSource& source, float volume, const TweenOptions& options = {});
    // Any float property (see tween_property.h) from its present value to `target`.
    TweenId floatTo(const TweenTarget& target, const FloatProperty& property, float to,
                    const TweenOptions& options = {});

    // The same for a target that may be missing (see above).
    TweenId moveTo(const Ref<GameObject>& obj, const Vec3& target, const TweenOptions& options = {});
    TweenId moveBy(const Ref<GameObject>& obj, const Vec3& amount, const TweenOptions& options = {});
    TweenId rotateTo(const Ref<GameObject>& obj, const Vec3& eulerDegrees, const TweenOptions& options = {});
    TweenId rotateBy(const Ref<GameObject>& obj, const Vec3& eulerDegrees, const TweenOptions& options = {});
    TweenId value(const Ref<GameObject>& obj, float from, float to, const TweenOptions& options = {});
    TweenId fadeTo(const Ref<GameObject>& obj, float opacity, const TweenOptions& options = {});
    TweenId volumeTo(const Ref<AudioSource>& source, float volume, const TweenOptions& options = {});

    void stop(TweenId id);
    void stopAll();
    // Stops the tweens that act on `obj` or would call a method on it (for an object that is
    // about to go away); the others run on.
    void stopAll(const GameObject& obj);
    bool isRunning(TweenId id) const;
    std::size_t running() const;

    // One frame: steps every running tween to the world's game clock (which has already
    // moved on by `dt`), then runs their update and completion calls.
    void advance(float dt);

  private:
    enum class Kind : std::uint8_t { Position, RotateTo, RotateBy, Value, Property };
    struct Slot; // a running tween's per-frame fields, packed in one cache line
    struct Cold;
    struct Chunk;
    static constexpr std::uint32_t kChunk = 256;

    Slot* begin(Kind kind, GameObject& obj, const TweenOptions& options);
    TweenId startFloat(const TweenTarget& target, const FloatProperty& property, float to,
                       const TweenOptions& options, const char* kind, int channel = -1);
    void traceStart(Trace& trace, const Slot& s, const char* kind, nlohmann::json fields) const;
    TweenId launch(Slot& s);
    // Writes the property at eased fraction `f`; false when its target is gone.
    bool apply(Slot& s, double f, bool end);
    void notifyUpdate(Slot& s);
    void notifyComplete(Slot& s);
    Slot& slot(std::uint32_t i) const;
    Cold& cold(std::uint32_t i) const;
    static bool plainSteps(const Slot& s);
    std::uint32_t acquire();
    void release(std::uint32_t i);
    void compact();

    World& world_;
    std::vector<std::unique_ptr<Chunk>> chunks_;
    std::uint32_t slotCount_ = 0;
    std::vector<std::uint32_t> free_;
    std::vector<Slot*> order_; // running slots, in start order (chunks never move)
    std::size_t live_ = 0;
    bool advancing_ = false;
    std::uint64_t stops_ = 0;      // counts stopAll calls, for tweens that end inside their start call
    Slot* endingAtOnce_ = nullptr; // the zero-time tween whose calls are being made, if any
};

} // namespace platform
