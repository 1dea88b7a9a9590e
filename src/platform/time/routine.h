#pragma once
// Resumable routines as C++20 coroutines:
//
//   Routine Cannon::turn() {
//       while (step < 1) { ...; co_await Wait_seconds{0.001f}; }
//   }
//   Routine_handle h = start_routine(turn());
//
// The first part runs inside start_routine; every wait lasts at least one frame.

#include <coroutine>
#include <cstdint>
#include <exception>
#include <utility>

namespace platform {

class Scheduler;

// Waits until this many seconds of scaled game time have passed (at least one frame).
struct Wait_seconds {
    float seconds = 0;
};
// Waits for the next frame's scheduler pass (this one runs at time scale 0 too).
struct Next_frame {};

// Names a started routine; empty when it was never started. Stale handles are harmless.
struct Routine_handle {
    std::uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const Routine_handle&) const = default;
};

class Routine {
public:
    struct promise_type {
        Scheduler* scheduler = nullptr;
        std::uint64_t id = 0;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }

        struct Wait_awaiter {
            promise_type* promise;
            double seconds;
            bool next_frame;
            bool await_ready() const noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) const;
            void await_resume() const noexcept {}
        };
        Wait_awaiter await_transform(Wait_seconds w) { return {this, w.seconds, false}; }
        Wait_awaiter await_transform(Next_frame) { return {this, 0, true}; }
    };

    Routine() = default;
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
    std::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }

private:
    explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
    std::coroutine_handle<promise_type> handle_;
};

}  // namespace platform
