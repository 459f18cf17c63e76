#pragma once
// Routines as C++20 coroutines. A routine is a member function returning engine::Coroutine that
// waits with co_await:
//     engine::Coroutine Police::Search() {
//         while (true) { co_await engine::WaitForSeconds{0.2f}; Look(); }
//     }
//     StartCoroutine(Search());
// StartCoroutine runs the routine at once up to its first wait. Routines belong to the component
// that started them: they stop when its object is deactivated or destroyed, or on StopCoroutine.
// Avoid lambdas with captures as routines: the lambda object dies before the routine finishes.
// Awaiting another Coroutine runs it as a nested routine and resumes when it has finished.

#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

enum class WaitKind : uint8_t {
    None,        // runnable at the next routine pass
    GameTime,    // until the game clock reaches wakeTime
    RealTime,    // until the real clock reaches wakeTime
    NextFrame,   // until a later frame's routine pass
    Until,       // until the predicate returns true (checked every routine pass)
    EndOfFrame,  // until the end of the current frame
    Child,       // until the nested routine `childId` has finished
};

struct WaitState {
    WaitKind kind = WaitKind::None;
    double wakeTime = 0;
    int frame = 0;
    std::function<bool()> predicate;
    uint64_t childId = 0;
};

class Coroutine {
public:
    struct promise_type {
        WaitState wait;
        // Set by the scheduler when it takes the routine; awaiting a nested Coroutine needs it.
        uint64_t routineId = 0;
        // A nested routine that this one awaits, handed to the scheduler at suspension.
        std::coroutine_handle<promise_type> pendingChild;

        Coroutine get_return_object() {
            return Coroutine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Coroutine() = default;
    explicit Coroutine(Handle h) : handle_(h) {}
    Coroutine(Coroutine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
    Coroutine& operator=(Coroutine&& other) noexcept {
        if (this != &other) {
            if (handle_) handle_.destroy();
            handle_ = other.handle_;
            other.handle_ = {};
        }
        return *this;
    }
    Coroutine(const Coroutine&) = delete;
    Coroutine& operator=(const Coroutine&) = delete;
    ~Coroutine() {
        if (handle_) handle_.destroy();
    }

    // Hands the frame over (to the scheduler).
    Handle Release() {
        Handle h = handle_;
        handle_ = {};
        return h;
    }
    bool valid() const { return static_cast<bool>(handle_); }

    // `co_await SubRoutine();` inside a routine.
    bool await_ready() const noexcept { return !handle_; }
    void await_suspend(Handle parent) noexcept {
        parent.promise().pendingChild = handle_;
        handle_ = {};
    }
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

// Identifies a running routine for StopCoroutine. Zero is "no routine".
struct CoroutineHandle {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
    bool operator==(const CoroutineHandle&) const = default;
};

namespace detail {
struct WaitAwaiter {
    WaitState state;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Coroutine::Handle h) noexcept { h.promise().wait = std::move(state); }
    void await_resume() const noexcept {}
};
}  // namespace detail

// Waits `seconds` of the game clock (stops while timeScale is 0).
struct WaitForSeconds {
    float seconds;
    detail::WaitAwaiter operator co_await() const;
};
// Waits `seconds` of the real clock (goes on while timeScale is 0).
struct WaitForSecondsRealtime {
    float seconds;
    detail::WaitAwaiter operator co_await() const;
};
// Resumes in the next frame's routine pass.
struct NextFrame {
    detail::WaitAwaiter operator co_await() const;
};
// Resumes at the end of this frame, after rendering.
struct WaitForEndOfFrame {
    detail::WaitAwaiter operator co_await() const;
};
// Resumes at the first routine pass (from the next one on) where `predicate` is true.
struct WaitUntil {
    std::function<bool()> predicate;
    detail::WaitAwaiter operator co_await() const;
};
struct WaitWhile {
    std::function<bool()> predicate;
    detail::WaitAwaiter operator co_await() const;
};

}  // namespace engine
