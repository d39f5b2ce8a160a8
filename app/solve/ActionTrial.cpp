/*
 * Plays a solver action and records what it led to, either directly in the session or in forked
 * copies of the process, which leave the session where it was. A copy sends its outcome as JSON
 * through a pipe; the parent reads to the end, reaps the copy and rebuilds the outcome. Copies run
 * side by side, but their results are collected in the order of the actions.
 */
#include "app/solve/ActionTrial.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "app/solve/PlayerActions.h"
#include "app/solve/PuzzleState.h"
#include "app/solve/SolveSession.h"
#include "game/EventsManager.h"
#include "game/GameController.h"
#include "game/Inventory.h"
#include "utils/VeskSceneTransitionHelper.h"

namespace {

// Frames an action's aftermath may take to come to rest.
constexpr long long kActionSettleFrames = 900;
// Frames a scene change already under way may take to finish.
constexpr long long kLeaveFrames = 900;

// The keys must match those FromJson asks for, since at() throws on a missing one. The kind can
// travel as a bare number because both ends are the same running program.
nlohmann::json ToJson(const ActionOutcome& outcome) {
    return {{"kind", static_cast<int>(outcome.kind)}, {"leftTo", outcome.leftTo},     {"lines", outcome.lines},
            {"events", outcome.events},              {"frame", outcome.frame},        {"items", outcome.items},
            {"storyEvents", outcome.storyEvents}};
}

ActionOutcome FromJson(const nlohmann::json& json) {
    ActionOutcome outcome;
    outcome.kind = static_cast<ActionOutcome::Kind>(json.at("kind").get<int>());
    outcome.leftTo = json.at("leftTo").get<std::string>();
    outcome.lines = json.at("lines").get<std::vector<std::string>>();
    outcome.events = json.at("events");
    outcome.frame = json.at("frame").get<long long>();
    outcome.items = json.at("items").get<std::vector<std::string>>();
    outcome.storyEvents = json.at("storyEvents").get<std::vector<std::string>>();
    return outcome;
}

// A write to a pipe may take only part of the text, so it goes on from where the last one stopped.
bool WriteAll(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t wrote = ::write(fd, text.data() + done, text.size() - done);
        if (wrote <= 0) return false;
        done += static_cast<std::size_t>(wrote);
    }
    return true;
}

}  // namespace

ActionOutcome PlayOutcome(SolveSession& session, const PlayerAction& action, float grid) {
    ActionOutcome outcome;
    // The untouched outcome has kind Unplayable.
    if (!PlayAction(session, action)) return outcome;
    if (!session.LeftTo()) session.Settle(kActionSettleFrames);
    auto helper = VeskUtils::VeskSceneTransitionHelper::Instance();
    // The level can come to rest while a scene change is still under way. Without these extra
    // frames the action would be taken as having stayed in the level.
    if (!session.LeftTo() && helper && helper->IsInTransition()) session.Run(kLeaveFrames);
    outcome.events = session.Events();
    outcome.frame = session.Frame();
    if (session.LeftTo()) {
        outcome.kind = ActionOutcome::Kind::Left;
        outcome.leftTo = *session.LeftTo();
        if (const Inventory* inventory = GameController::Inventory.Get())
            for (const auto& [name, item] : inventory->Items()) outcome.items.push_back(name);
        if (GameController::EventsManager) outcome.storyEvents = GameController::EventsManager->OccuredEvents();
        return outcome;
    }
    outcome.kind = ActionOutcome::Kind::Stayed;
    outcome.lines = ReadPuzzleState(session.GetEngine(), grid).lines;
    return outcome;
}

namespace {

struct Copy {
    pid_t pid = -1;
    int output = -1;
    std::chrono::steady_clock::time_point deadline;
};

// Forks a copy that plays the action and writes its outcome; pid -1 when none could be made.
Copy StartCopy(SolveSession& session, const PlayerAction& action, float grid, double seconds) {
    Copy copy;
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0) return copy;
    // Output still buffered at the fork would exist in both processes and could be printed twice.
    std::fflush(nullptr);
    copy.pid = ::fork();
    if (copy.pid < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return copy;
    }
    if (copy.pid == 0) {
        ::close(pipeEnds[0]);
        const std::string text = ToJson(PlayOutcome(session, action, grid)).dump();
        // No destructors: the copy owns nothing of its own to release.
        ::_exit(WriteAll(pipeEnds[1], text) ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    // The parent's write end is closed by now, so reading reaches end of file when the copy exits,
    // and copies forked later do not inherit that end and keep it open.
    copy.output = pipeEnds[0];
    copy.deadline = std::chrono::steady_clock::now() +
                    std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
    return copy;
}

// Reads the copy's outcome and waits for it to end.
ActionOutcome FinishCopy(const Copy& copy) {
    // Reading comes before waiting because a pipe holds a limited amount: a copy with a longer
    // outcome would block in its write and never exit.
    std::string text;
    char buffer[65536];
    bool timedOut = false;
    for (;;) {
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(copy.deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            timedOut = true;
            break;
        }
        pollfd wait{copy.output, POLLIN, 0};
        // A timeout or an interrupted poll goes back to the top, where the deadline is checked
        // again.
        if (::poll(&wait, 1, static_cast<int>(left.count())) <= 0) continue;
        const ssize_t got = ::read(copy.output, buffer, sizeof buffer);
        if (got <= 0) break;
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(copy.output);
    if (timedOut) ::kill(copy.pid, SIGKILL);
    int status = 0;
    ::waitpid(copy.pid, &status, 0);
    // Text from a copy that was killed or failed may be cut short, so it is dropped unread.
    if (timedOut || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return ActionOutcome{};
    // With exceptions turned off, bad text gives a discarded value instead of throwing.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded()) return ActionOutcome{};
    return FromJson(parsed);
}

}  // namespace

std::vector<std::optional<ActionOutcome>> PlayOutcomesInCopies(SolveSession& session,
                                                               const std::vector<PlayerAction>& actions, float grid,
                                                               unsigned copies, double seconds) {
    std::vector<std::optional<ActionOutcome>> outcomes(actions.size());
    std::vector<Copy> running(actions.size());
    // At least one, so that zero copies still makes progress.
    const std::size_t window = std::max(1u, copies);
    std::size_t started = 0;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        // Keeps the window full: with 4 copies, actions 0 to 3 start at once, and action 4 starts
        // after the outcome of action 0 is in.
        for (; started < actions.size() && started < i + window; ++started)
            running[started] = StartCopy(session, actions[started], grid, seconds);
        // An action whose fork or pipe failed keeps its empty optional, which differs from an
        // outcome of kind Unplayable.
        if (running[i].pid >= 0) outcomes[i] = FinishCopy(running[i]);
    }
    return outcomes;
}
