// Delayed routines: C++20 coroutines that wait in game time.
//
//   Routine Door::closeLater() { co_await wait(3); close(); }
//   startRoutine(closeLater());
//
// A routine belongs to the component that started it and is resumed by the world's
// scheduler after the frame steps. wait(0) resumes on the next frame. A routine ends
// when its object is deactivated or removed; a routine is never destroyed while it runs.
#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace vorgo {

class Component;
class World;

class Routine {
public:
    struct promise_type {
        World* world = nullptr;
        Component* owner = nullptr;
        double due = 0;             // game time at which it may resume
        uint64_t minFrame = 0;      // never resumes before this frame
        bool running = false;
        bool cancelled = false;

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    // Hands the coroutine over to the scheduler.
    Handle release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// Awaitable: suspends the routine for `seconds` of game time (at least one frame).
struct Wait {
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};

inline Wait wait(double seconds) { return Wait{seconds}; }
// Whole seconds; also keeps wait(0) from meeting POSIX wait(int*).
inline Wait wait(int seconds) { return Wait{static_cast<double>(seconds)}; }

} // namespace vorgo
