#pragma once

#include <coroutine>
#include <exception>
#include <utility>

namespace engine {

// What a suspended routine waits for before its next step.
struct CoroutineWait {
    enum class Kind { NextFrame, GameSeconds, RealSeconds };
    Kind kind = Kind::NextFrame;
    double seconds = 0;
};

// The return type of a routine: `Coroutine Fade() { ...; co_await Wait(2); ... }`.
// Hand it to Behaviour::StartCoroutine, which runs its first step at once; a routine that is
// never started is destroyed unstarted.
class Coroutine {
public:
    struct promise_type {
        CoroutineWait wait;
        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine(Coroutine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Coroutine& operator=(Coroutine&& other) noexcept {
        std::swap(handle_, other.handle_);
        return *this;
    }
    ~Coroutine() {
        if (handle_) {
            handle_.destroy();
        }
    }

    Handle Release() { return std::exchange(handle_, {}); }

private:
    explicit Coroutine(Handle handle) : handle_(handle) {}
    Handle handle_;
};

// Awaitable that records the wait in the routine's promise and suspends it.
struct CoroutineAwait {
    CoroutineWait wait;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle handle) const noexcept { handle.promise().wait = wait; }
    void await_resume() const noexcept {}
};

// Resumes after `seconds` of game time (stands still while the time scale is 0).
inline CoroutineAwait Wait(double seconds) {
    return {{CoroutineWait::Kind::GameSeconds, seconds}};
}
// Resumes after `seconds` of real time, whatever the time scale.
inline CoroutineAwait WaitRealtime(double seconds) {
    return {{CoroutineWait::Kind::RealSeconds, seconds}};
}
// Resumes in the next frame's resumption pass.
inline CoroutineAwait NextFrame() {
    return {{CoroutineWait::Kind::NextFrame, 0}};
}

}  // namespace engine
