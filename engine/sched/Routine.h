#pragma once
// A resumable routine: a C++20 coroutine that belongs to a component and is
// resumed by the engine between frames.
//
//     Routine Door::Open() {
//         co_await WaitSeconds(1.4);
//         co_await WaitUntil([this] { return !IsBlocked(); });
//         co_await Swing();                     // runs Swing() to its end
//     }
//     RoutineHandle opening = StartRoutine(*this, Open());
//
// The body runs inside StartRoutine up to its first wait. Waits (Waits.h):
// the next frame, seconds of game time, a predicate, any Waitable, the end
// of another started routine (co_await handle), or a called routine
// (co_await Child()), which runs as part of this one and resumes it in the
// frame it ends. The routine ends when its body returns, when it is stopped
// through its handle, or when its component's object is destroyed or
// deactivated; disabling only the component does not end it.
//
// Lifetimes: the body never resumes after its component has gone, so member
// routines may use `this` after every co_await. But the frame itself may be
// released after the component: destructors of a routine's locals must not
// touch the component. A lambda coroutine's captures die with the lambda, so
// write routines as member or free functions that take arguments by value.
//
// Waiting and resuming allocate nothing; only the start allocates the frame.
// An exception that leaves the body is logged as an error and ends the routine.
#include "engine/base/Portable.h"
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>

#include "engine/sched/RoutineHandle.h"
#include "engine/sched/RoutineState.h"
#include "engine/sched/Waits.h"

namespace engine {

class Component;

class [[nodiscard]] Routine {
public:
    struct promise_type;
    using Handle = coro::coroutine_handle<promise_type>;

    Routine(Routine&& other) noexcept : frame(std::exchange(other.frame, {})) {}
    Routine& operator=(Routine&&) = delete;
    ~Routine() {
        if (frame) frame.destroy();
    }

private:
    template <class W>
    struct WaitAwaiter {
        W wait;
        RoutineState* state;

        bool await_ready() { return !state->stopRequested && wait.IsOver(); }
        void await_suspend(coro::coroutine_handle<>) {
            state->wait = PendingWait{};
            wait.Describe(state->wait);
            state->BeginWait();
        }
        void await_resume() const noexcept {}
    };

    struct EndOfRoutine {
        RoutineHandle other;
        bool IsOver() const { return !other.IsRunning(); }
        void Describe(PendingWait& pending) {
            pending.kind = PendingWait::Kind::Routine;
            pending.isOver = [](void* context) { return static_cast<EndOfRoutine*>(context)->IsOver(); };
            pending.context = this;
        }
    };

    // Owns the called routine's frame until the caller's co_await is over.
    struct CallAwaiter {
        Handle child;
        RoutineState* state;

        CallAwaiter(Handle child, RoutineState* state) : child(child), state(state) {}
        CallAwaiter(const CallAwaiter&) = delete;
        CallAwaiter& operator=(const CallAwaiter&) = delete;
        ~CallAwaiter() {
            if (child) child.destroy();
        }

        bool await_ready() const noexcept { return !child; }
        // The hand-overs between caller and callee go through the runner
        // (RoutineState::handOver), not by returning the next handle here:
        // that needs tail calls, which the browser build's WebAssembly
        // does not have.
        void await_suspend(coro::coroutine_handle<> caller) {
            if (state->stopRequested) return;
            promise_type& callee = child.promise();
            callee.state = state;
            callee.caller = caller;
            state->leaf = child;
            state->handOver = true;
        }
        void await_resume() const {
            if (child && child.promise().error) std::rethrow_exception(child.promise().error);
        }
    };

    struct FinalAwaiter {
        bool await_ready() const noexcept { return false; }
        void await_suspend(Handle done) noexcept {
            promise_type& promise = done.promise();
            if (promise.caller) {
                promise.state->leaf = promise.caller;
                promise.state->handOver = true;
                return;
            }
            promise.state->finished = true;
        }
        void await_resume() const noexcept {}
    };

public:
    struct promise_type {
        RoutineState* state = nullptr;
        // Set when this routine was called by another one (co_await Child()).
        coro::coroutine_handle<> caller;
        std::exception_ptr error;

        Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
        coro::suspend_always initial_suspend() const noexcept { return {}; }
        FinalAwaiter final_suspend() const noexcept { return {}; }
        void return_void() const noexcept {}
        void unhandled_exception() {
            if (caller)
                error = std::current_exception();
            else
                state->error = std::current_exception();
        }

        template <WaitDescriptor W>
        WaitAwaiter<W> await_transform(W wait) {
            return {std::move(wait), state};
        }
        template <class W>
            requires Waitable<std::remove_cvref_t<W>>
        auto await_transform(W&& waitable) {
            return await_transform(WaitOn(std::forward<W>(waitable)));
        }
        template <Waitable W>
        auto await_transform(std::shared_ptr<W> waitable) {
            return await_transform(WaitOn(std::move(waitable)));
        }
        WaitAwaiter<EndOfRoutine> await_transform(RoutineHandle other) { return {{std::move(other)}, state}; }
        CallAwaiter await_transform(Routine&& child) { return CallAwaiter(child.Release(), state); }
    };

private:
    friend class RoutineRunner;
    explicit Routine(Handle frame) : frame(frame) {}
    Handle Release() { return std::exchange(frame, {}); }

    Handle frame;
};

// Starts `routine` on `owner` and runs it up to its first wait. On an
// inactive object nothing runs: a warning is logged and the handle is empty.
RoutineHandle StartRoutine(Component& owner, Routine routine);

}  // namespace engine
