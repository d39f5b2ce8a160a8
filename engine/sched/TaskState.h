#pragma once
// The shared state of an async task (Task.h): kept by the task's frame while
// it runs and by every Task handle. Not for use outside engine/sched.
#include "engine/base/Portable.h"
#include <exception>
#include <optional>
#include <vector>

namespace engine {

class TaskStateBase {
public:
    TaskStateBase() = default;
    // Logs a failure that no one has looked at.
    ~TaskStateBase();
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;

    // Resumes the tasks that wait on this one, in the order they began to.
    void ResumeAwaiting();
    // The frame of this task was released before it finished (the engine
    // shut down): the tasks waiting on it can never resume, so release them.
    void CancelAwaiting();

    bool done = false;
    std::exception_ptr error;
    bool observed = false;
    // Suspended frames waiting on this task; owned here until resumed.
    std::vector<coro::coroutine_handle<>> awaiting;
};

template <class T>
class TaskState : public TaskStateBase {
public:
    std::optional<T> value;
};

template <>
class TaskState<void> : public TaskStateBase {};

}  // namespace engine
