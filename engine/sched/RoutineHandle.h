#pragma once
// Weak handle to a started routine: ask whether it still runs, or stop it.
// An empty handle, or one whose routine has ended, does nothing.
#include <memory>

namespace engine {

struct RoutineState;

class RoutineHandle {
public:
    RoutineHandle() = default;

    // False once the body has returned, the routine was stopped, or its
    // component's object was destroyed or deactivated.
    bool IsRunning() const;
    // Ends the routine where it waits; it never resumes. Called from inside
    // the routine itself, the routine ends at its next wait.
    void Stop();

private:
    friend class RoutineRunner;
    explicit RoutineHandle(std::weak_ptr<RoutineState> state) : state(std::move(state)) {}

    std::weak_ptr<RoutineState> state;
};

}  // namespace engine
