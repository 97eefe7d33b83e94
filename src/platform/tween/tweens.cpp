/*
 * Runs tweens from a pool of slots: a start method fills a slot with its start and end and hands
 * it to launch, which queues it or, for a zero duration, finishes it on the spot. Once a frame
 * advance walks the queue in start order, writes each eased value and makes the update and
 * completion calls. A queued tween that ends or is stopped is only marked not live; compact frees
 * its slot later, and never during a pass, so calls made from tweens may start and stop others.
 */
#include "platform/tween/tweens.h"

#include "platform/dispatch.h"
#include "platform/game_object.h"
#include "platform/tween/tween_rotation.h"
#include "platform/world.h"

#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>

namespace platform {

namespace {
// A 0.5 s tween whose clock reads 0.49999995 s ends in this frame, since adding 1e-7 brings it
// over 0.5, and not one frame late.
constexpr double kTimeEpsilon = 1e-7; // as for routine waits: "at or after its end" despite float sums
// Storage reserved for each name, so that a name of up to 47 characters is stored without
// allocating; a longer one grows the string.
constexpr std::size_t kNameCapacity = 47;
} // namespace

// A tween in two parts: what a position tween touches every frame, one cache line each in a
// contiguous array, and the rest beside it.
struct Tweens::Cold {
    Cold() {
        onComplete.reserve(kNameCapacity);
        onUpdate.reserve(kNameCapacity);
    }
    // Raised at each release. An id carries the value from its launch, so ids of the slot's
    // earlier tweens no longer match.
    std::uint32_t generation = 0;
    Component* component = nullptr;
    FloatProperty property;
    Quat qFrom = kIdentity, qTo = kIdentity;
    double vFrom = 0, vTo = 0, vNow = 0;
    GameObject* completeTarget = nullptr;
    GameObject* updateTarget = nullptr;
    std::string onComplete;
    std::string onUpdate;
};

// Slots never move, as a chunk stays where it was allocated, so order_ can hold plain pointers to
// them while the pool grows.
struct alignas(64) Tweens::Slot {
    double startClock = 0;
    double perSecond = 0; // 1 / duration, so that a step multiplies
    float duration = 0;
    std::uint32_t index = 0; // in the pool; its cold part is cold(index)
    GameObject* object = nullptr;
    Vec3 from{0}, to{0}; // position from/to; rotate-by: `to` is the amount
    Kind kind = Kind::Position;
    Ease ease = Ease::Linear;
    Space space = Space::Local;
    bool live = false;
    bool hasUpdate = false;
    bool hasComplete = false;
    bool plainMove = false; // a local move whose every step is finite: written in place
};
struct Tweens::Chunk {
    // A new member that takes the slot past 64 bytes fails here; what a plain move does not read
    // belongs in Cold.
    static_assert(sizeof(Slot) == 64, "one cache line a running tween");
    Slot slots[kChunk];
    Cold cold[kChunk];
};

bool isAttached(const GameObject& object, const Component* component) {
    if (!component) return false;
    // Compares addresses and never follows `component`, so the pointer may be to a component that
    // has been destroyed.
    for (const auto& c : object.components())
        if (c.get() == component) return true;
    return false;
}

Tweens::Tweens(World& world) : world_(world) {}
// Defined here, where Chunk is complete: destroying the chunks needs the full type.
Tweens::~Tweens() = default;

Tweens::Slot& Tweens::slot(std::uint32_t i) const {
    // Index kChunk + 2 is slot 2 of the second chunk; cold() splits the index the same way, so one
    // index names both parts.
    return chunks_[i / kChunk]->slots[i % kChunk];
}

Tweens::Cold& Tweens::cold(std::uint32_t i) const {
    return chunks_[i / kChunk]->cold[i % kChunk];
}

// Every point between two far from the largest float is finite, so the transform's own check
// would always pass: a local move of such ends is written in place.
bool Tweens::plainSteps(const Slot& s) {
    // Ends below 1e30 differ by at most 2e30, far under the float limit of about 3.4e38, even with
    // BackIn's small overshoot.
    constexpr float kFar = 1e30f;
    const auto near = [](const Vec3& v) {
        return std::abs(v.x) < kFar && std::abs(v.y) < kFar && std::abs(v.z) < kFar;
    };
    // An infinite or NaN coordinate fails these comparisons, as when the sum in moveBy overflows,
    // and the tween then goes through apply.
    return s.space == Space::Local && near(s.from) && near(s.to);
}

std::uint32_t Tweens::acquire() {
    // Stopped tweens hold their slots until a compact, so these are won back before the pool
    // grows. Not during a pass, when advance is walking order_.
    if (free_.empty() && !advancing_ && order_.size() > live_) compact();
    if (free_.empty()) {
        if (slotCount_ % kChunk == 0) {
            chunks_.push_back(std::make_unique<Chunk>());
            // Room for every slot in both lists, each of which holds a slot at most once, so
            // release and launch push without allocating.
            free_.reserve(chunks_.size() * kChunk);
            order_.reserve(chunks_.size() * kChunk);
        }
        const std::uint32_t i = slotCount_++;
        slot(i).index = i;
        return i;
    }
    const std::uint32_t i = free_.back();
    free_.pop_back();
    return i;
}

// The caller must also drop the slot from order_; an entry left there would step whichever tween
// takes the slot next.
void Tweens::release(std::uint32_t i) {
    Slot& s = slot(i);
    s.live = false;
    ++cold(s.index).generation;
    cold(s.index).onComplete.clear();
    cold(s.index).onUpdate.clear();
    free_.push_back(i);
}

// Fills what all kinds share. The slot is not live yet: the caller sets the start and end values,
// then calls launch.
Tweens::Slot* Tweens::begin(Kind kind, GameObject& obj, const TweenOptions& o) {
    Slot& s = slot(acquire());
    s.kind = kind;
    s.ease = o.ease;
    s.space = o.space;
    // Zero, negative, infinite and NaN times all become 0, which launch takes as ending at once;
    // 2.5 s gives a perSecond of 0.4.
    s.duration = std::isfinite(o.time) && o.time > 0 ? o.time : 0;
    s.perSecond = s.duration > 0 ? 1.0 / s.duration : 0;
    s.plainMove = false;
    s.startClock = world_.time().time;
    s.object = &obj;
    cold(s.index).component = nullptr;
    cold(s.index).completeTarget = o.onCompleteTarget ? o.onCompleteTarget : &obj;
    cold(s.index).updateTarget = o.onUpdateTarget ? o.onUpdateTarget : &obj;
    cold(s.index).onComplete.assign(o.onComplete);
    cold(s.index).onUpdate.assign(o.onUpdate);
    s.hasUpdate = !cold(s.index).onUpdate.empty();
    s.hasComplete = !cold(s.index).onComplete.empty();
    return &s;
}

TweenId Tweens::launch(Slot& s) {
    s.live = true;
    // Taken before anything runs: release raises the generation of a zero-time tween below, so its
    // returned id is set but not running.
    const TweenId id{s.index, cold(s.index).generation};
    if (s.duration > 0) {
        // live_ counts the live entries of order_; zero-time tweens are in neither.
        order_.push_back(&s);
        ++live_;
        return id;
    }
    // Ends at once. The slot stays out of the running list, so calls made from here can
    // neither step it nor reuse it before it is released.
    const std::uint64_t stops = stops_;
    // The calls below may start another zero-time tween, which puts its own slot here and restores
    // this one when it is done.
    Slot* const outer = std::exchange(endingAtOnce_, &s);
    if (apply(s, 1.0, true)) {
        notifyUpdate(s);
        // stopAll() cannot find this slot in order_ and shows only as a changed stops_, while
        // stopAll(obj) clears live; either drops the completion call.
        if (s.live && stops == stops_) notifyComplete(s);
    }
    endingAtOnce_ = outer;
    release(s.index);
    return id;
}

namespace {
nlohmann::json vec(const Vec3& v) {
    return {v.x, v.y, v.z};
}

} // namespace

// Must come before launch, where a zero-time tween is released and loses the names written here,
// and where its calls may add trace lines of their own.
void Tweens::traceStart(Trace& trace, const Slot& s, const char* kind, nlohmann::json fields) const {
    nlohmann::json& f = fields;
    f["object"] = s.object->name();
    f["kind"] = kind;
    f["seconds"] = s.duration;
    f["ease"] = easeName(s.ease);
    f["space"] = s.space == Space::Local ? "local" : "world";
    if (!cold(s.index).onComplete.empty()) {
        f["call"] = cold(s.index).onComplete;
        if (cold(s.index).completeTarget != s.object) f["callOn"] = cold(s.index).completeTarget->name();
    }
    if (s.hasUpdate) f["update"] = cold(s.index).onUpdate;
    trace.emit("tween", std::move(fields));
}

TweenId Tweens::moveTo(GameObject& obj, const Vec3& target, const TweenOptions& o) {
    // Checked before begin, because a slot once taken must reach launch to be freed again.
    if (!isFinite(target)) return {};
    Slot& s = *begin(Kind::Position, obj, o);
    const Transform& t = obj.transform();
    // Read once: every step is reckoned from this start, so what other code writes to the position
    // meanwhile is overwritten, not added to.
    s.from = o.space == Space::Local ? t.localPosition() : t.position();
    s.to = target;
    s.plainMove = plainSteps(s);
    if (Trace* tr = world_.actionTrace()) traceStart(*tr, s, "move", {{"to", vec(target)}});
    return launch(s);
}

TweenId Tweens::moveBy(GameObject& obj, const Vec3& amount, const TweenOptions& o) {
    if (!isFinite(amount)) return {};
    Slot& s = *begin(Kind::Position, obj, o);
    const Transform& t = obj.transform();
    s.from = o.space == Space::Local ? t.localPosition() : t.position();
    s.to = s.from + amount;
    s.plainMove = plainSteps(s);
    if (Trace* tr = world_.actionTrace()) traceStart(*tr, s, "move", {{"by", vec(amount)}});
    return launch(s);
}

TweenId Tweens::rotateTo(GameObject& obj, const Vec3& eulerDegrees, const TweenOptions& o) {
    if (!isFinite(eulerDegrees)) return {};
    Slot& s = *begin(Kind::RotateTo, obj, o);
    const Transform& t = obj.transform();
    cold(s.index).qFrom = o.space == Space::Local ? t.localRotation() : t.rotation();
    // Only the final orientation is kept, so a target of 370 degrees turns like one of 10, along
    // the shorter arc; full turns need rotateBy.
    cold(s.index).qTo = fromEuler(eulerDegrees);
    if (Trace* tr = world_.actionTrace()) traceStart(*tr, s, "rotate", {{"to", vec(eulerDegrees)}});
    return launch(s);
}

TweenId Tweens::rotateBy(GameObject& obj, const Vec3& eulerDegrees, const TweenOptions& o) {
    if (!isFinite(eulerDegrees)) return {};
    Slot& s = *begin(Kind::RotateBy, obj, o);
    const Transform& t = obj.transform();
    cold(s.index).qFrom = o.space == Space::Local ? t.localRotation() : t.rotation();
    // Kept as angles, because a quaternion cannot tell 720 degrees from none: at a quarter of its
    // way such a turn stands at 180.
    s.to = eulerDegrees;
    if (Trace* tr = world_.actionTrace()) traceStart(*tr, s, "rotate", {{"by", vec(eulerDegrees)}});
    return launch(s);
}

// Writes no property: the object is the default receiver of the calls and what stopAll(obj)
// matches.
TweenId Tweens::value(GameObject& obj, float from, float to, const TweenOptions& o) {
    if (!std::isfinite(from) || !std::isfinite(to)) return {};
    Slot& s = *begin(Kind::Value, obj, o);
    cold(s.index).vFrom = cold(s.index).vNow = from;
    cold(s.index).vTo = to;
    if (Trace* tr = world_.actionTrace()) traceStart(*tr, s, "value", {{"from", from}, {"to", to}});
    return launch(s);
}

TweenId Tweens::floatTo(const TweenTarget& target, const FloatProperty& property, float to,
                        const TweenOptions& o) {
    return startFloat(target, property, to, o, "property");
}

TweenId Tweens::startFloat(const TweenTarget& target, const FloatProperty& property, float to,
                           const TweenOptions& o, const char* kind, int channel) {
    float from = 0;
    // The pointers are tested before read is called. A read that returns false, or a start that is
    // not finite, takes no slot.
    if (!target.object || !property.read || !property.write || !std::isfinite(to) ||
        !property.read(target, from) || !std::isfinite(from))
        return {};
    Slot& s = *begin(Kind::Property, *target.object, o);
    cold(s.index).component = target.component;
    cold(s.index).property = property;
    cold(s.index).vFrom = cold(s.index).vNow = from;
    cold(s.index).vTo = to;
    if (Trace* tr = world_.actionTrace()) {
        nlohmann::json fields = {{"to", to}};
        if (channel >= 0) fields["channel"] = channel;
        traceStart(*tr, s, kind, std::move(fields));
    }
    return launch(s);
}

TweenId Tweens::moveTo(const Ref<GameObject>& obj, const Vec3& target, const TweenOptions& o) {
    // A null object starts nothing and gives the default id, for which isRunning is false; the
    // other Ref overloads do the same.
    GameObject* g = obj.orLog("moveTo");
    return g ? moveTo(*g, target, o) : TweenId{};
}
TweenId Tweens::moveBy(const Ref<GameObject>& obj, const Vec3& amount, const TweenOptions& o) {
    GameObject* g = obj.orLog("moveBy");
    return g ? moveBy(*g, amount, o) : TweenId{};
}
TweenId Tweens::rotateTo(const Ref<GameObject>& obj, const Vec3& eulerDegrees, const TweenOptions& o) {
    GameObject* g = obj.orLog("rotateTo");
    return g ? rotateTo(*g, eulerDegrees, o) : TweenId{};
}
TweenId Tweens::rotateBy(const Ref<GameObject>& obj, const Vec3& eulerDegrees, const TweenOptions& o) {
    GameObject* g = obj.orLog("rotateBy");
    return g ? rotateBy(*g, eulerDegrees, o) : TweenId{};
}
TweenId Tweens::value(const Ref<GameObject>& obj, float from, float to, const TweenOptions& o) {
    GameObject* g = obj.orLog("value");
    return g ? value(*g, from, to, o) : TweenId{};
}
TweenId Tweens::fadeTo(const Ref<GameObject>& obj, float opacity, const TweenOptions& o) {
    GameObject* g = obj.orLog("fadeTo");
    return g ? fadeTo(*g, opacity, o) : TweenId{};
}

// Writes the value at the eased fraction `f`, which BackIn takes below 0. False from a property's
// write means its target is gone, and the tween then ends without its calls.
bool Tweens::apply(Slot& s, double f, bool end) {
    Transform& t = s.object->transform();
    switch (s.kind) {
    case Kind::Position: {
        // The end is written as given, since the sum can miss it: from 1e8 to 1 the float
        // difference rounds to -1e8, and the sum would be 0.
        const Vec3 p = end ? s.to : s.from + (s.to - s.from) * static_cast<float>(f);
        if (s.space == Space::Local)
            t.setLocalPosition(p);
        else
            t.setPosition(p);
        return true;
    }
    case Kind::RotateTo:
    case Kind::RotateBy: {
        const Quat q = s.kind == Kind::RotateBy ? turnBy(cold(s.index).qFrom, s.to, end ? 1.0 : f, s.space)
                       : end                    ? cold(s.index).qTo
                                                : slerpUnclamped(cold(s.index).qFrom, cold(s.index).qTo, f);
        if (s.space == Space::Local)
            t.setLocalRotation(q);
        else
            t.setRotation(q);
        return true;
    }
    case Kind::Value:
        cold(s.index).vNow =
            end ? cold(s.index).vTo : cold(s.index).vFrom + (cold(s.index).vTo - cold(s.index).vFrom) * f;
        return true;
    case Kind::Property:
        cold(s.index).vNow =
            end ? cold(s.index).vTo : cold(s.index).vFrom + (cold(s.index).vTo - cold(s.index).vFrom) * f;
        return cold(s.index).property.write({s.object, cold(s.index).component},
                                            static_cast<float>(cold(s.index).vNow));
    }
    return false;
}

// The slot is not released while the call runs, even when the call stops this tween, so the stored
// name and target stay in place.
void Tweens::notifyUpdate(Slot& s) {
    if (!s.hasUpdate) return;
    const bool carriesValue = s.kind == Kind::Value || s.kind == Kind::Property;
    dispatch(*cold(s.index).updateTarget, cold(s.index).onUpdate,
             carriesValue ? CallArg{static_cast<float>(cold(s.index).vNow)} : CallArg{},
             CallVia::TweenUpdate);
}

void Tweens::notifyComplete(Slot& s) {
    if (!cold(s.index).onComplete.empty())
        dispatch(*cold(s.index).completeTarget, cold(s.index).onComplete, {}, CallVia::TweenComplete);
}

// Ignores the step and measures from the game clock, so no rounding adds up. Started at 10 s and
// now at 11 s, a 2.5 s CubicOut is at 0.4 of its time and 0.784 of its way.
void Tweens::advance(float) {
    const double now = world_.time().time;
    advancing_ = true;
    // Tweens started by the calls below join the list behind this pass and first step next
    // frame; they start from where this frame's writes left their properties.
    const std::size_t n = order_.size();
    // Plain moves between two other actions share one transform stamp (transform.h).
    std::uint64_t stamp = Transform::newStamp();
    for (std::size_t i = 0; i < n; ++i) {
        // Fetched by index, as a call may start tweens and make order_ reallocate.
        Slot& s = *order_[i];
        if (!s.live) continue;
        const double elapsed = now - s.startClock;
        const bool end = elapsed + kTimeEpsilon >= s.duration;
        const double f = end ? 1.0 : evaluate(s.ease, elapsed * s.perSecond);
        if (s.plainMove) {
            s.object->transform().assignLocalPosition(
                end ? s.to : s.from + (s.to - s.from) * static_cast<float>(f), stamp);
        } else {
            const bool applied = apply(s, f, end);
            // World values may have been derived at the old stamp; a later plain move written with
            // that same stamp could leave them looking current.
            stamp = Transform::newStamp();
            if (!applied) {
                s.live = false; // its component is gone
                --live_;
                continue;
            }
        }
        if (s.hasUpdate) {
            notifyUpdate(s);
            stamp = Transform::newStamp();
        }
        // The update call may have stopped this tween; then it does not complete.
        if (!end || !s.live) continue;
        // Marked before the call, so that the completion method sees this tween as not running,
        // and stopping its object there does not lower live_ twice.
        s.live = false;
        --live_;
        if (s.hasComplete) {
            notifyComplete(s);
            stamp = Transform::newStamp();
        }
    }
    advancing_ = false;
    if (order_.size() != live_) compact(); // only when some have ended or stopped
}

// Keeps live tweens in start order and frees the rest: A live, B stopped, C live becomes A, C,
// with B in free_. Must not run while advance walks order_, whose entries it shifts.
void Tweens::compact() {
    std::size_t w = 0;
    for (Slot* s : order_) {
        if (s->live)
            order_[w++] = s;
        else
            release(s->index);
    }
    order_.resize(w);
}

void Tweens::stop(TweenId id) {
    if (!isRunning(id)) return;
    Slot& s = slot(id.slot);
    // The entry stays in order_ until the next compact, so a running pass merely skips it.
    s.live = false;
    // A zero-time tween was never counted.
    if (s.duration > 0) --live_;
    if (Trace* t = world_.actionTrace()) t->emit("tween-stop", {{"object", s.object->name()}, {"count", 1}});
}

void Tweens::stopAll() {
    // Tells zero-time tweens that are making their update call, nested ones included, not to
    // complete.
    ++stops_;
    int stopped = 0;
    for (Slot* running : order_) {
        Slot& s = *running;
        if (s.live) {
            s.live = false;
            --live_;
            ++stopped;
        }
    }
    // Inside a pass the marks are enough: advance compacts when it is done.
    if (!advancing_) compact();
    if (Trace* t = world_.actionTrace()) t->emit("tween-stop", {{"all", true}, {"count", stopped}});
}

void Tweens::stopAll(const GameObject& obj) {
    int stopped = 0;
    for (Slot* running : order_) {
        Slot& s = *running;
        // A tween of another object that would call this one is stopped whole, not just its call,
        // as it holds a plain pointer to the object.
        if (s.live && (s.object == &obj || cold(s.index).completeTarget == &obj ||
                       cold(s.index).updateTarget == &obj)) {
            s.live = false;
            --live_;
            ++stopped;
        }
    }
    // A zero-time tween of the object that is making its update call ends without completing.
    if (Slot* s = endingAtOnce_;
        s && s->live &&
        (s->object == &obj || cold(s->index).completeTarget == &obj || cold(s->index).updateTarget == &obj))
        s->live = false;
    if (!advancing_) compact();
    if (Trace* t = world_.actionTrace(); t && stopped > 0)
        t->emit("tween-stop", {{"object", obj.name()}, {"count", stopped}});
}

bool Tweens::isRunning(TweenId id) const {
    if (!id || id.slot >= slotCount_) return false;
    const Slot& s = slot(id.slot);
    // Being live is not enough: the slot may since have gone to another tween, which has a later
    // generation.
    return s.live && cold(s.index).generation == id.generation;
}

std::size_t Tweens::running() const {
    return live_;
}

} // namespace platform
