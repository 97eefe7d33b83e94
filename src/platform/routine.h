// Step routines: game sequences written as C++20 coroutines.
//
// A routine is created suspended; Component::startRoutine resumes it at once, so its first
// step runs inside the call that starts it. `co_await wait(s)` waits `s` seconds of game
// time (it ends on the first frame at or after its end, never in the frame it began);
// `co_await nextFrame()` waits one frame. A method may return a routine without starting
// it; the caller starts it on a component of its choice.
//
//   platform::Routine spinnerHandler::startNormalSector(std::string steps) {
//       m_movingConductorScript->startPointing();
//       co_await platform::wait(2.0f);
//       spinning = false;
//   }
//
// Parameters are copied into the routine, so pass values, not references.
//
// A routine knows its own name (the function's, "startNormalSector"), which the trace shows
// when it starts and ends. A routine that throws ends there: the world logs
//   routine "startNormalSector" failed: <what the error says>
// and the game carries on.
#pragma once

#include "platform/coroutine.h"
#include "platform/source_location.h"

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

class Routine {
  public:
    struct promise_type {
        // The default argument is read where the coroutine makes its promise: the signature
        // is that of the coroutine's own function.
        explicit promise_type(source_location where = source_location::current()) noexcept
            : function(where.function_name()) {}

        double wakeTime = 0;         // game time at which the current wait ends
        std::uint64_t waitFrame = 0; // frame in which the current wait began
        bool done = false;
        const char* function;     // the coroutine's signature, as the compiler spells it
        std::exception_ptr error; // what it threw, until the world has logged it

        Routine get_return_object() {
            return Routine(co::coroutine_handle<promise_type>::from_promise(*this));
        }
        co::suspend_always initial_suspend() noexcept { return {}; }
        co::suspend_always final_suspend() noexcept {
            done = true;
            return {};
        }
        void return_void() {}
        void unhandled_exception() {
            error = std::current_exception();
            done = true;
        }
    };
    using Handle = co::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            reset();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { reset(); }

    bool valid() const { return static_cast<bool>(handle_); }
    // The routine's function name ("startNormalSector"); empty for no routine.
    std::string name() const { return handle_ ? nameOf(handle_.promise().function) : std::string(); }
    // The name in a signature: "startNormalSector" of
    // "platform::Routine spinnerHandler::startNormalSector(std::string)".
    static std::string nameOf(std::string_view signature);
    Handle release() { return std::exchange(handle_, {}); }

  private:
    void reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// The clock that the awaiters read; set by the world for the routine it resumes.
struct RoutineClock {
    double time = 0;
    std::uint64_t frame = 0;
};
const RoutineClock& routineClock();

struct WaitSeconds {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        const auto& c = routineClock();
        h.promise().wakeTime = c.time + seconds;
        h.promise().waitFrame = c.frame;
    }
    void await_resume() const noexcept {}
};

struct WaitFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wakeTime = -1e300;
        h.promise().waitFrame = routineClock().frame;
    }
    void await_resume() const noexcept {}
};

inline WaitSeconds wait(double seconds) {
    return WaitSeconds{seconds > 0 ? seconds : 0};
}
inline WaitFrame nextFrame() {
    return {};
}

} // namespace platform
