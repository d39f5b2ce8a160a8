#pragma once
// An async task with or without a result: a C++20 coroutine that starts at
// once, runs on the main thread up to its first wait, and is resumed by the
// engine's scheduling step.
//
//     Task<bool> Ads::WaitReady() {
//         co_await WaitUntil([this] { return service.IsReady(); });  // polled once per frame
//         co_return true;
//     }
//     Task<> Menu::ShowOffer() {
//         if (co_await ads.WaitReady()) offer.SetActive(true);
//     }
//
// A task may wait on the waits of Waits.h and on other tasks; awaiting a
// task resumes the awaiting one as soon as it finishes, in the same step. An
// exception that leaves a task's body fails it: awaiting the task, or
// Value(), rethrows it; a failure no one looks at is logged as an error.
// Tasks are not tied to any object and keep running when their Task handles
// are dropped; code that resumes after a wait must check its Ref handles.
// Tasks that still wait when the engine shuts down are released unfinished.
#include "engine/base/Portable.h"
#include <exception>
#include <memory>
#include <stdexcept>
#include <type_traits>
#include <utility>

#include "engine/base/Assert.h"
#include "engine/sched/TaskRunner.h"
#include "engine/sched/TaskState.h"
#include "engine/sched/Waits.h"

namespace engine {

template <class T = void>
class Task;

template <class T>
inline constexpr bool kIsTask = false;
template <class T>
inline constexpr bool kIsTask<Task<T>> = true;

template <class T>
class TaskPromiseResult {
public:
    void return_value(T value) { state->value.emplace(std::move(value)); }

protected:
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
};

template <>
class TaskPromiseResult<void> {
public:
    void return_void() const noexcept {}

protected:
    std::shared_ptr<TaskState<void>> state = std::make_shared<TaskState<void>>();
};

template <class T>
class Task {
public:
    // An empty task: not done, and nothing to wait for.
    Task() = default;

    bool IsDone() const { return state && state->done; }
    bool IsFailed() const {
        if (!IsDone() || !state->error) return false;
        state->observed = true;
        return true;
    }
    // The result of a done task; rethrows its failure.
    T Value() const {
        TQ_ASSERT(IsDone(), "Task::Value on a task that is not done");
        state->observed = true;
        if (state->error) std::rethrow_exception(state->error);
        if constexpr (!std::is_void_v<T>) return *state->value;
    }
    // Lets a routine co_await the task (Waitable).
    bool KeepWaiting() const { return state && !state->done; }

private:
    template <class W>
    struct WaitAwaiter {
        W wait;
        PendingWait pending;

        bool await_ready() { return wait.IsOver(); }
        void await_suspend(coro::coroutine_handle<> frame) {
            wait.Describe(pending);
            TaskRunner::SuspendOnCurrentEngine(frame, pending);
        }
        void await_resume() const noexcept {}
    };

    template <class U>
    struct TaskAwaiter {
        Task<U> task;

        bool await_ready() const noexcept { return !task.state || task.state->done; }
        void await_suspend(coro::coroutine_handle<> frame) { task.state->awaiting.push_back(frame); }
        U await_resume() const {
            TQ_ASSERT(task.state, "co_await on an empty Task");
            return task.Value();
        }
    };

public:
    struct promise_type : TaskPromiseResult<T> {
        using TaskPromiseResult<T>::state;

        ~promise_type() {
            if (!state->done) state->CancelAwaiting();
        }

        Task get_return_object() { return Task(state); }
        coro::suspend_never initial_suspend() const noexcept { return {}; }
        auto final_suspend() const noexcept {
            struct FinalAwaiter {
                bool await_ready() const noexcept { return false; }
                void await_suspend(coro::coroutine_handle<promise_type> frame) const noexcept {
                    // The result lives in the shared state, so the frame can go
                    // now; then the waiting tasks continue.
                    std::shared_ptr<TaskState<T>> finished = frame.promise().state;
                    finished->done = true;
                    frame.destroy();
                    finished->ResumeAwaiting();
                }
                void await_resume() const noexcept {}
            };
            return FinalAwaiter{};
        }
        void unhandled_exception() { state->error = std::current_exception(); }

        template <WaitDescriptor W>
        WaitAwaiter<W> await_transform(W wait) {
            return {std::move(wait), {}};
        }
        template <class W>
            requires(Waitable<std::remove_cvref_t<W>> && !kIsTask<std::remove_cvref_t<W>>)
        auto await_transform(W&& waitable) {
            return await_transform(WaitOn(std::forward<W>(waitable)));
        }
        template <Waitable W>
        auto await_transform(std::shared_ptr<W> waitable) {
            return await_transform(WaitOn(std::move(waitable)));
        }
        template <class U>
        TaskAwaiter<U> await_transform(Task<U> other) {
            return {std::move(other)};
        }
    };

private:
    template <class U>
    friend class Task;
    explicit Task(std::shared_ptr<TaskState<T>> state) : state(std::move(state)) {}

    std::shared_ptr<TaskState<T>> state;
};

}  // namespace engine
