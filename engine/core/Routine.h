#pragma once
// Timed routines: C++20 coroutines that the world resumes over frames.
//
//   Routine blink(Light& light) {
//       for (;;) { light.toggle(); co_await wait::seconds(0.5f); }
//   }
//   handle = startRoutine(blink(light));
//
// On g++ 12, keep temporaries with destructors out of co_await expressions: build a condition
// (for example a lambda holding a shared_ptr) into a named local first and pass that. The
// compiler may destroy such a temporary twice.
//
// A routine runs synchronously from its start up to its first co_await. It belongs to the
// component that started it and ends when that component is destroyed or its object becomes
// inactive. Scaled waits stop while the time scale is 0; unscaled waits do not.

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace engine {

struct RoutineHandle {
    uint64_t id = 0;
    bool isNull() const { return id == 0; }
    bool operator==(const RoutineHandle&) const = default;
};

struct RoutineWait {
    enum class Kind : uint8_t { None, NextFrame, PhysicsStep, ScaledSeconds, UnscaledSeconds, Until, Routine };
    Kind kind = Kind::None;
    double resumeAt = 0.0;            // seconds, on the scaled or unscaled clock
    std::function<bool()> condition;  // Until: resume once it returns true
    uint64_t awaitedRoutine = 0;      // Routine: resume once it has finished
};

class Routine {
public:
    struct promise_type {
        promise_type() {}  // user-declared: keeps the promise from being built from the coroutine's arguments
        Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();

        RoutineWait wait;
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle handle) : handle_(handle) {}
    Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    ~Routine() {
        if (handle_) handle_.destroy();
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;

    /// Hands the coroutine over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return static_cast<bool>(handle_); }

    /// `co_await otherRoutine()` runs it as a nested routine of the same owner and resumes
    /// the caller when it has finished.
    struct NestedAwaiter {
        Routine* inner;
        bool await_ready() const noexcept { return !inner->valid(); }
        void await_suspend(Handle outer);
        void await_resume() const noexcept {}
    };
    NestedAwaiter operator co_await() && { return NestedAwaiter{this}; }

private:
    Handle handle_;
};

namespace wait {

struct Awaiter {
    RoutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle handle);
    void await_resume() const noexcept {}
};

/// Resume after `seconds` of scaled time (at the first frame at or after that moment).
Awaiter seconds(float seconds);
/// Resume after `seconds` of unscaled (real) time; runs while paused.
Awaiter unscaledSeconds(float seconds);
/// Resume in the next frame.
Awaiter nextFrame();
/// Resume after the next physics step.
Awaiter physicsStep();
/// Resume in the first frame in which `condition` returns true (checked once per frame).
Awaiter until(std::function<bool()> condition);
/// Resume in the first frame in which `condition` returns false.
Awaiter whileTrue(std::function<bool()> condition);

}  // namespace wait
}  // namespace engine
