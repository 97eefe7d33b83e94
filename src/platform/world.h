// The world: the loaded scene and everything that runs it.
//
// It owns the scene objects and their components, the step routines, the named calls, the
// tweens, physics, input, animation players and the audio mixer, the game clock, the seeded
// random source, the log, the trace and the persisted settings.
//
// The world's step (World::step), in this order; it is step 6 of the frame that every backend
// plays (frame.h: away, input begins, events, frame length, the app's work, the step, sound,
// picture, the app's work after):
//   1. the frame has filled this frame's input snapshot (frame.h, steps 2, 3 and 5)
//   2. time advances: deltaTime (scaled), game clock, frame count
//   3. fixed steps of 0.02 s while they fit: fixedUpdate, rigid bodies, trigger entries
//   4. start() of components that have not had it yet
//   5. what the pointer is on, in a frame in which it pressed, released or a touch began
//      (pointer_hit.h): the interface button under it, which a release over the button that
//      was pressed clicks (ui_hit_test.h), and then the main camera's ray through it; then
//      update() of enabled components, in scene order
//   6. named calls that are due, then step routines whose wait is over, in start order
//   7. tweens advance; their update and completion calls run by name
//   8. animation players advance; their events run by name
// Sound and the picture follow in the frame (frame.h, steps 7 and 8).
//
//   World world;
//   World::Current scope(world);          // the few static game operations find it here
//   loadScene(world, file);               // creates objects and components
//   world.begin();                        // awake + onEnable for everything, then
//   while (running) world.step(1 / 60.f);
#pragma once

#include "platform/assets.h"
#include "platform/component.h"
#include "platform/game_object.h"
#include "platform/locale.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/routine.h"
#include "platform/settings.h"
#include "platform/time.h"
#include "platform/trace.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Tweens;
class Physics;
class Input;
class AnimationSystem;
class Mixer;
class TextureCache;
class PointerHits;
struct PointerHit;

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that static game operations use; set by the app and the tests.
    static World* current();
    static void setCurrent(World* w);
    // Makes a world current while it lives, then gives back the one before, unless that one
    // has ended meanwhile: a world that ends is never made current again.
    struct Current {
        explicit Current(World& w);
        ~Current();
        Current(const Current&) = delete;
        Current& operator=(const Current&) = delete;
        World* previous;
        Current* outer; // the scope this one was opened in
    };

    // --- scene objects ---------------------------------------------------------------
    GameObject& createObject(std::string name, GameObject* parent = nullptr);
    const std::vector<std::unique_ptr<GameObject>>& objects() const { return objects_; }
    // First active object of that name or tag, in scene order.
    GameObject* find(std::string_view name) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    // Any object of that name, active or not (for tools and the loader).
    GameObject* findAny(std::string_view name) const;
    // Every component of type T on active objects, in scene order. The components of each type
    // are indexed once per change of the scene, so these are cheap enough for every frame.
    template <class T> std::vector<T*> findObjectsOfType() const {
        std::vector<T*> out;
        forEachOfType<T>([&](T& t) { out.push_back(&t); });
        return out;
    }
    template <class T> T* findObjectOfType() const {
        for (Component* c : ofType<T>())
            if (!c->destroyed_ && c->gameObject().activeInHierarchy()) return static_cast<T*>(c);
        return nullptr;
    }
    // Calls f(T&) for every component of type T on active objects, in scene order, without
    // allocating. f must not add components.
    template <class T, class F> void forEachOfType(F&& f) const {
        for (Component* c : ofType<T>())
            if (!c->destroyed_ && c->gameObject().activeInHierarchy()) f(*static_cast<T*>(c));
    }
    const std::vector<Component*>& components() const { return components_; }
    // Counts the times components came or went.
    std::uint64_t generation() const { return generation_; }
    // What a walk over the scene depends on (game_object.h): an answer it found holds while
    // this stays the same.
    SceneVersion sceneVersion() const { return {generation_, GameObject::sceneStamp()}; }
    // A component found by a walk over the scene (Camera::main), kept with the version it holds for.
    struct SceneMemo {
        SceneVersion at;
        Component* found = nullptr;
    };
    SceneMemo& mainCameraMemo() const { return mainCamera_; }

    // --- life cycle --------------------------------------------------------------------
    // Ends the loading phase: every component gets awake(), then onEnable(). Components
    // added later get both at once.
    void begin();
    bool begun() const { return begun_; }
    void step(float dt);
    // onApplicationQuit for every component; once.
    void quit();

    // --- facilities ----------------------------------------------------------------------
    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Log& log() { return log_; }
    Trace& trace() { return trace_; }
    // The trace for the engine's own actions: null while tracing is off or the scene is still
    // loading, so that an action costs one test when nobody listens.
    Trace* actionTrace() { return begun_ && trace_.enabled() ? &trace_ : nullptr; }
    // True the first time an object name and a name are given: for problems said once per
    // run (objects of one name, copies of one thing, share it). Allocates only the first time.
    bool firstReport(std::string_view object, std::string_view name);
    Settings& settings() { return *settings_; }
    void setSettings(std::unique_ptr<Settings> s);
    Assets& assets() { return assets_; }
    SystemLanguage deviceLanguage() const { return deviceLanguage_; }
    void setDeviceLanguage(SystemLanguage l) { deviceLanguage_ = l; }

    Tweens& tweens() { return *tweens_; }
    Physics& physics() { return *physics_; }
    Input& input() { return *input_; }
    AnimationSystem& animation() { return *animation_; }
    Mixer& mixer() { return *mixer_; }
    TextureCache& textures() { return *textures_; } // loaded textures by asset path
    // What the pointer is on in this frame (step 5 above): one look for all who ask.
    const PointerHit& pointerHit() const;

    // --- used by Component ---------------------------------------------------------------
    void startRoutine(Component& owner, Routine routine);
    void stopRoutines(Component& owner);
    void invoke(Component& owner, std::string_view name, double delay, double interval, bool repeating);
    void cancelInvoke(Component& owner, std::string_view name, bool all);
    size_t runningRoutines() const;
    size_t pendingInvokes() const; // named calls still to come (repeating ones included)
    const RoutineClock& routineClock() const { return clock_; }

    // A component's default update() or fixedUpdate() ran: the lists of those to call change.
    void dropCallers() { callersAt_ = ~std::uint64_t{0}; }

  private:
    friend class GameObject;
    void registerComponent(Component& c);
    // The lists of components whose update() and fixedUpdate() do something, in scene order.
    void refreshCallers();
    // Component::isActiveAndEnabled, inline for the frame's loops.
    static bool activeAndEnabled(const Component& c) {
        return c.enabled_ && !c.destroyed_ && c.gameObject().activeInHierarchy();
    }
    // Every live component that is a T, in scene order, rebuilt when components come or go.
    template <class T> const std::vector<Component*>& ofType() const {
        static const std::size_t id = nextTypeSlot();
        if (id >= typeSlots_.size()) typeSlots_.resize(id + 1);
        TypeSlot& slot = typeSlots_[id];
        if (slot.generation != generation_) {
            slot.items.clear();
            for (Component* c : components_)
                if (dynamic_cast<T*>(c) && !c->destroyed_) slot.items.push_back(c);
            slot.generation = generation_;
        }
        return slot.items;
    }
    void awakeComponent(Component& c);
    // Resumes a routine; when it has ended, logs what it threw, if it did.
    void resume(const Component& owner, Routine::Handle h) {
        h.resume();
        if (h.promise().done) finished(owner, h);
    }
    void finished(const Component& owner, Routine::Handle h);
    void traceRoutineEnd(const Component& owner, Routine::Handle h, const char* how);
    void runInvokes();
    void runRoutines();
    void sweep();

    struct RoutineEntry {
        Component* owner;
        Routine::Handle handle;
    };
    struct InvokeEntry {
        Component* owner;
        std::string name;
        double due;
        double interval;
        bool repeating;
        bool cancelled;
    };

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<Component*> components_;
    std::vector<Component*> updaters_, fixedUpdaters_;
    std::uint64_t callersAt_ = ~std::uint64_t{0}; // the generation the lists were made at
    std::uint64_t callersMade_ = 0;               // times the lists were made
    // update() of the started, enabled and active components, in scene order: from the list of
    // those that were so when the lists of callers, the scene stamp and the number of starts were
    // last as they are now, and back to asking each one once an update changes the scene.
    void runUpdates();
    struct Ready {
        Component* component;
        std::size_t at; // its place in updaters_
    };
    std::vector<Ready> ready_;
    std::uint64_t readyCallers_ = ~std::uint64_t{0}, readyScene_ = 0, readyStarts_ = 0;
    std::uint64_t starts_ = 0;          // components started so far
    std::vector<Component*> unstarted_; // in scene order
    // start() of the components in unstarted_ that are ready (World::step, after the fixed steps).
    void startWaiting();
    // The generation and scene stamp at the end of the last pass of startWaiting that changed
    // neither: while both stay the same, no waiting component has become ready.
    SceneVersion waitingAt_;
    std::vector<RoutineEntry> routines_;
    std::vector<InvokeEntry> invokes_;
    struct TypeSlot {
        std::uint64_t generation = ~std::uint64_t{0};
        std::vector<Component*> items;
    };
    // Indexed by a number given to each type the first time it is asked for (the same in every
    // world), so that the lookup is one bounds test.
    static std::size_t nextTypeSlot();
    mutable std::vector<TypeSlot> typeSlots_;
    mutable SceneMemo mainCamera_;
    struct ReportKey {
        std::string object, name;
    };
    struct ReportProbe {
        std::string_view object, name;
    };
    struct ReportLess {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            const std::string_view ao = a.object, bo = b.object;
            return ao != bo ? ao < bo : std::string_view(a.name) < std::string_view(b.name);
        }
    };
    std::set<ReportKey, ReportLess> reported_;
    std::uint64_t generation_ = 0;
    bool begun_ = false;
    bool quit_ = false;
    bool sweepNeeded_ = false;
    double fixedAccumulator_ = 0;
    RoutineClock clock_;

    Time time_;
    Random random_;
    Log log_;
    Trace trace_{time_};
    std::unique_ptr<Settings> settings_;
    Assets assets_;
    SystemLanguage deviceLanguage_ = SystemLanguage::English;

    std::unique_ptr<Tweens> tweens_;
    std::unique_ptr<Physics> physics_;
    std::unique_ptr<Input> input_;
    std::unique_ptr<AnimationSystem> animation_;
    std::unique_ptr<Mixer> mixer_;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<PointerHits> pointer_;
};

// The log of the current world, for the game's few static operations. A component reaches
// its own world, and through it every facility, with Component::world().
void log(std::string_view line);

} // namespace platform
