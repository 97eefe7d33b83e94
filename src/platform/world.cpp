#include "platform/world.h"

#include "platform/animation/animation_system.h"
#include "platform/audio/mixer.h"
#include "platform/component.h"
#include "platform/dispatch.h"
#include "platform/input/input.h"
#include "platform/physics/physics.h"
#include "platform/render/pointer_hit.h"
#include "platform/render/texture.h"
#include "platform/tween/tweens.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <exception>

namespace platform {

namespace {
World* g_current = nullptr;
World::Current* g_innermost = nullptr; // the open Current scopes, innermost first
constexpr double kTimeEpsilon = 1e-7;  // a wait "at or after" its end, despite float sums
} // namespace

World* World::current() {
    return g_current;
}
void World::setCurrent(World* w) {
    g_current = w;
}

World::Current::Current(World& w) : previous(g_current), outer(g_innermost) {
    g_current = &w;
    g_innermost = this;
}

World::Current::~Current() {
    g_current = previous;
    g_innermost = outer;
}

void log(std::string_view line) {
    if (World* w = World::current()) w->log().write(line);
}

const RoutineClock& routineClock() {
    static const RoutineClock none{};
    return g_current ? g_current->routineClock() : none;
}

std::size_t World::nextTypeSlot() {
    // Given once per type, never one number twice.
    static std::atomic<std::size_t> next{0};
    return next.fetch_add(1, std::memory_order_relaxed);
}

World::World()
    : settings_(std::make_unique<Settings>()), tweens_(std::make_unique<Tweens>(*this)),
      physics_(std::make_unique<Physics>(*this)), input_(std::make_unique<Input>()),
      animation_(std::make_unique<AnimationSystem>(*this)), mixer_(std::make_unique<Mixer>()),
      textures_(std::make_unique<TextureCache>()), pointer_(std::make_unique<PointerHits>()) {
    if (!g_current) g_current = this;
}

World::~World() {
    for (auto& e : routines_)
        if (e.handle) e.handle.destroy();
    routines_.clear();
    invokes_.clear();
    // Objects and their components go first: a component may still talk to a facility
    // (the mixer, the tweens) while it is destroyed.
    components_.clear();
    objects_.clear();
    if (g_current == this) g_current = nullptr;
    for (Current* s = g_innermost; s; s = s->outer)
        if (s->previous == this) s->previous = nullptr;
}

bool World::firstReport(std::string_view object, std::string_view name) {
    if (reported_.find(ReportProbe{object, name}) != reported_.end()) return false;
    reported_.insert(ReportKey{std::string(object), std::string(name)});
    return true;
}

void World::setSettings(std::unique_ptr<Settings> s) {
    settings_ = s ? std::move(s) : std::make_unique<Settings>();
}

GameObject& World::createObject(std::string name, GameObject* parent) {
    objects_.push_back(std::make_unique<GameObject>(*this, std::move(name)));
    GameObject& obj = *objects_.back();
    if (parent) obj.setParent(parent);
    return obj;
}

GameObject* World::find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->name() == name && o->activeInHierarchy()) return o.get();
    return nullptr;
}

GameObject* World::findAny(std::string_view name) const {
    for (auto& o : objects_)
        if (o->name() == name) return o.get();
    return nullptr;
}

GameObject* World::findWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag() == tag && o->activeInHierarchy()) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->tag() == tag && o->activeInHierarchy()) out.push_back(o.get());
    return out;
}

void World::registerComponent(Component& c) {
    components_.push_back(&c);
    unstarted_.push_back(&c);
    ++generation_;
    if (begun_ && c.gameObject().activeInHierarchy()) awakeComponent(c);
}

void World::awakeComponent(Component& c) {
    if (c.awoken_ || c.destroyed_) return;
    c.awoken_ = true;
    c.awake();
    if (c.enabled_ && !c.destroyed_ && c.gameObject().activeInHierarchy() && !c.live_) {
        c.live_ = true;
        c.onEnable();
    }
}

void World::begin() {
    if (begun_) return;
    begun_ = true;
    Current scope(*this);
    // Every creation call before any enable call, as a loaded scene expects.
    std::vector<Component*> awakened;
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->awoken_ || c->destroyed_ || !c->gameObject().activeInHierarchy()) continue;
        c->awoken_ = true;
        c->awake();
        awakened.push_back(c);
    }
    for (Component* c : awakened) {
        if (c->enabled_ && !c->destroyed_ && c->gameObject().activeInHierarchy() && !c->live_) {
            c->live_ = true;
            c->onEnable();
        }
    }
}

void World::refreshCallers() {
    if (callersAt_ == generation_) return;
    updaters_.clear();
    fixedUpdaters_.clear();
    for (Component* c : components_) {
        if (c->destroyed_) continue;
        if (c->updates_) updaters_.push_back(c);
        if (c->fixedUpdates_) fixedUpdaters_.push_back(c);
    }
    callersAt_ = generation_;
    ++callersMade_;
}

void World::runUpdates() {
    refreshCallers();
    const std::uint64_t scene = GameObject::sceneStamp();
    if (readyCallers_ != callersMade_ || readyScene_ != scene || readyStarts_ != starts_) {
        ready_.clear();
        for (size_t i = 0; i < updaters_.size(); ++i)
            if (updaters_[i]->started_ && activeAndEnabled(*updaters_[i]))
                ready_.push_back({updaters_[i], i});
        readyCallers_ = callersMade_;
        readyScene_ = scene;
        readyStarts_ = starts_;
    }
    // While no update changes the scene, the ready ones are the ones to call.
    size_t next = 0; // in updaters_: the first not yet called or passed over
    for (const Ready& r : ready_) {
        if (GameObject::sceneStamp() != scene) break;
        r.component->update();
        next = r.at + 1;
    }
    if (GameObject::sceneStamp() == scene) return;
    // One did: the rest of the frame asks each one again, as every frame did before.
    for (size_t i = next; i < updaters_.size(); ++i) {
        Component* c = updaters_[i];
        if (c->started_ && activeAndEnabled(*c)) c->update();
    }
}

void World::startWaiting() {
    // A component left waiting by the last pass (disabled, or on an inactive object) can start
    // only after a component came or went or something was enabled, disabled, (de)activated or
    // given another parent; until then the pass would find nothing to start.
    const SceneVersion before = sceneVersion();
    if (before == waitingAt_) return;
    // Index loop: a start() may add components, which start in this loop too.
    for (size_t i = 0; i < unstarted_.size(); ++i) {
        Component* c = unstarted_[i];
        if (!c->started_ && c->awoken_ && activeAndEnabled(*c)) {
            c->started_ = true;
            ++starts_;
            c->start();
        }
    }
    std::erase_if(unstarted_, [](const Component* c) { return c->started_ || c->destroyed_; });
    // A start() that changed the scene may have left a component ready: the next frame looks again.
    waitingAt_ = sceneVersion() == before ? before : SceneVersion{};
}

void World::step(float dt) {
    Current scope(*this);
    if (!begun_) begin();
    if (!std::isfinite(dt) || dt < 0) dt = 0;
    dt = std::min(dt, kMaxFrameStep);
    float scale = std::isfinite(time_.timeScale) && time_.timeScale > 0 ? time_.timeScale : 0.0f;

    time_.unscaledDeltaTime = dt;
    time_.deltaTime = dt * scale;
    time_.time += time_.deltaTime;
    ++time_.frameCount;
    clock_ = {time_.time, time_.frameCount};

    // Fixed steps. The accumulator is in game time; a small tolerance keeps 0.02 s steps
    // aligned with the frames despite float sums.
    const double fixed = time_.fixedDeltaTime > 0 ? time_.fixedDeltaTime : 0.02;
    fixedAccumulator_ += time_.deltaTime;
    while (fixedAccumulator_ + kTimeEpsilon >= fixed) {
        fixedAccumulator_ -= fixed;
        time_.fixedTime += fixed;
        // Components added meanwhile have not started, so a copy of the list made before
        // the calls is the list of those that may be called; none is freed before the sweep.
        refreshCallers();
        for (Component* c : fixedUpdaters_)
            if (c->started_ && activeAndEnabled(*c)) c->fixedUpdate();
        physics_->fixedStep(static_cast<float>(fixed));
    }

    startWaiting();
    // Clicks belong to the frame: what a button starts begins in it, like anything update() starts.
    pointer_->update(*this);
    runUpdates();

    runInvokes();
    runRoutines();
    tweens_->advance(time_.deltaTime);
    animation_->advance(time_.deltaTime);
    if (sweepNeeded_) sweep();
}

void World::quit() {
    if (quit_) return;
    quit_ = true;
    Current scope(*this);
    for (size_t i = 0; i < components_.size(); ++i)
        if (!components_[i]->destroyed_) components_[i]->onApplicationQuit();
}

const PointerHit& World::pointerHit() const {
    return pointer_->current();
}

// --- step routines ---------------------------------------------------------------------

void World::startRoutine(Component& owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return;
    Current scope(*this);
    clock_ = {time_.time, time_.frameCount};
    routines_.push_back({&owner, h});
    if (Trace* t = actionTrace())
        t->emit("routine",
                {{"name", Routine::nameOf(h.promise().function)}, {"object", owner.gameObject().name()}});
    resume(owner, h);
}

void World::traceRoutineEnd(const Component& owner, Routine::Handle h, const char* how) {
    if (Trace* t = actionTrace())
        t->emit("routine-end", {{"name", Routine::nameOf(h.promise().function)},
                                {"object", owner.gameObject().name()},
                                {"how", how}});
}

void World::finished(const Component& owner, Routine::Handle h) {
    Routine::promise_type& p = h.promise();
    const bool failed = static_cast<bool>(p.error);
    if (failed) {
        std::string what;
        try {
            std::rethrow_exception(std::exchange(p.error, nullptr));
        } catch (const std::exception& e) {
            what = e.what();
        } catch (...) {
            what = "an error that is not a std::exception";
        }
        log_.write("routine \"" + Routine::nameOf(p.function) + "\" failed: " + what);
    }
    sweepNeeded_ = true;
    traceRoutineEnd(owner, h, failed ? "failed" : "done");
}

void World::stopRoutines(Component& owner) {
    for (auto& e : routines_)
        if (e.owner == &owner && e.handle && !e.handle.promise().done) {
            e.handle.promise().done = true;
            sweepNeeded_ = true;
            traceRoutineEnd(owner, e.handle, "stopped");
        }
}

size_t World::pendingInvokes() const {
    size_t n = 0;
    for (auto& e : invokes_)
        if (!e.cancelled) ++n;
    return n;
}

size_t World::runningRoutines() const {
    size_t n = 0;
    for (auto& e : routines_)
        if (e.handle && !e.handle.promise().done) ++n;
    return n;
}

void World::runRoutines() {
    clock_ = {time_.time, time_.frameCount};
    // Index loop: a resumed routine may start others, which are appended and have begun
    // their wait in this frame, so they are not resumed again now.
    for (size_t i = 0; i < routines_.size(); ++i) {
        Routine::Handle h = routines_[i].handle;
        Component* owner = routines_[i].owner;
        if (!h || h.promise().done) continue;
        if (owner->destroyed_ || !owner->gameObject().activeInHierarchy()) {
            h.promise().done = true;
            sweepNeeded_ = true;
            traceRoutineEnd(*owner, h, "stopped");
            continue;
        }
        auto& p = h.promise();
        if (time_.frameCount > p.waitFrame && time_.time + kTimeEpsilon >= p.wakeTime) resume(*owner, h);
    }
}

// --- named calls -------------------------------------------------------------------------

void World::invoke(Component& owner, std::string_view name, double delay, double interval, bool repeating) {
    if (!std::isfinite(delay) || delay < 0) delay = 0;
    if (repeating && (!std::isfinite(interval) || interval < 1e-3)) interval = 1e-3;
    if (repeating && delay == 0) {
        // The first call at once, then one every interval from now.
        invokes_.push_back({&owner, std::string(name), time_.time + interval, interval, true, false});
        Current scope(*this);
        dispatch(owner, name, CallVia::Invoke);
        return;
    }
    invokes_.push_back({&owner, std::string(name), time_.time + delay, interval, repeating, false});
}

void World::cancelInvoke(Component& owner, std::string_view name, bool all) {
    for (auto& e : invokes_)
        if (e.owner == &owner && (all || e.name == name)) e.cancelled = true;
    sweepNeeded_ = true;
}

void World::runInvokes() {
    // Calls scheduled during this pass wait for the next frame.
    const size_t n = invokes_.size();
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled || invokes_[i].owner->destroyed_) continue;
        if (time_.time + kTimeEpsilon < invokes_[i].due) continue;
        Component* owner = invokes_[i].owner;
        const std::string name = invokes_[i].name;
        if (invokes_[i].repeating) {
            invokes_[i].due += invokes_[i].interval;
        } else {
            invokes_[i].cancelled = true;
            sweepNeeded_ = true;
        }
        dispatch(*owner, name, CallVia::Invoke);
    }
}

void World::sweep() {
    sweepNeeded_ = false;
    std::erase_if(invokes_, [](const InvokeEntry& e) { return e.cancelled || e.owner->destroyed_; });
    std::erase_if(routines_, [](RoutineEntry& e) {
        if (!e.handle || e.handle.promise().done) {
            if (e.handle) e.handle.destroy();
            return true;
        }
        return false;
    });
    std::erase_if(components_, [](Component* c) { return c->destroyed_; });
    std::erase_if(unstarted_, [](Component* c) { return c->destroyed_; });
    ++generation_;
    for (auto& o : objects_)
        std::erase_if(o->components_, [](auto& c) { return c->destroyed_; });
}

} // namespace platform
