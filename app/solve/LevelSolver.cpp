#include "app/solve/LevelSolver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <deque>
#include <unordered_map>

#include "app/solve/ActionTrial.h"
#include "app/solve/PlayerActions.h"
#include "app/solve/PuzzleState.h"
#include "interaction/InteractableWithRequiredPosition.h"

namespace {

// Frames the level's start may take to come to rest.
constexpr long long kStartSettleFrames = 3600;
// Seconds one action's trial may take (its frames run at full speed).
constexpr double kTrialSeconds = 60;

struct Node {
    PuzzleState state;
    nlohmann::json events;
    long long endFrame = 0;
    int depth = 0;
    int parent = -1;
    std::string action;
    std::string allowedReason;
    bool expanded = false;
    bool exits = false;
    std::vector<int> next;
};

std::string DeadEndReason(const PlayerAction& action) {
    const engine::SceneObject* object = action.target.Get();
    if (!object) return {};
    for (const auto& component : object->Components())
        if (auto* interactable = dynamic_cast<const InteractableWithRequiredPosition*>(component.get());
            interactable && !interactable->deadEndAllowed.empty())
            return interactable->deadEndAllowed;
    return {};
}

std::vector<std::string> Labels(const std::vector<Node>& nodes, int at, const std::string& last = {}) {
    std::vector<std::string> labels;
    for (int n = at; n > 0; n = nodes[n].parent) labels.push_back(nodes[n].action);
    std::reverse(labels.begin(), labels.end());
    if (!last.empty()) labels.push_back(last);
    return labels;
}

// Which states may still lead out: those that exit or were not explored,
// and every state from which one of them can be reached.
std::vector<bool> MayFinish(const std::vector<Node>& nodes) {
    std::vector<std::vector<int>> previous(nodes.size());
    for (std::size_t n = 0; n < nodes.size(); ++n)
        for (int next : nodes[n].next) previous[next].push_back(static_cast<int>(n));
    std::vector<bool> mayFinish(nodes.size(), false);
    std::deque<int> spread;
    for (std::size_t n = 0; n < nodes.size(); ++n)
        if (nodes[n].exits || !nodes[n].expanded) {
            mayFinish[n] = true;
            spread.push_back(static_cast<int>(n));
        }
    while (!spread.empty()) {
        const int n = spread.front();
        spread.pop_front();
        for (int p : previous[n])
            if (!mayFinish[p]) {
                mayFinish[p] = true;
                spread.push_back(p);
            }
    }
    return mayFinish;
}

// A dead end is reported where the way into it begins: a dead state whose
// parent could still finish. What lies behind it is counted with it.
std::vector<DeadEnd> DeadEnds(const std::vector<Node>& nodes, const std::vector<bool>& mayFinish) {
    std::vector<DeadEnd> deadEnds;
    for (std::size_t n = 1; n < nodes.size(); ++n) {
        if (mayFinish[n] || !mayFinish[nodes[n].parent]) continue;
        DeadEnd dead;
        dead.actions = Labels(nodes, static_cast<int>(n));
        dead.differences = StateDifferences(nodes[n].state, nodes[nodes[n].parent].state);
        dead.allowedReason = nodes[n].allowedReason;
        std::vector<bool> seen(nodes.size(), false);
        std::deque<int> behind{static_cast<int>(n)};
        seen[n] = true;
        while (!behind.empty()) {
            const int b = behind.front();
            behind.pop_front();
            for (int next : nodes[b].next)
                if (!seen[next] && !mayFinish[next]) {
                    seen[next] = true;
                    ++dead.statesBehind;
                    behind.push_back(next);
                }
        }
        deadEnds.push_back(std::move(dead));
    }
    return deadEnds;
}

// One level's breadth-first exploration: the states found, the queue of
// those still to explore and the report being filled in.
class Search {
public:
    Search(const SolveSettings& settings, const LevelStart& start)
        : settings(settings), start(start), grid(settings.setup.grid) {
        report.start = start;
    }

    LevelReport Run() {
        if (!Begin()) return std::move(report);
        while (!queue.empty() && report.budgetSpent.empty())
            if (!ExploreNext()) return std::move(report);
        Conclude();
        report.seconds = std::chrono::duration<double>(Clock::now() - began).count();
        return std::move(report);
    }

private:
    using Clock = std::chrono::steady_clock;

    // One session at a time: the game's access points name the newest engine's objects.
    engine::Result<std::unique_ptr<SolveSession>> Fresh() const { return SolveSession::Start(settings.setup, start); }

    // A fresh session replayed to the node's state.
    engine::Result<std::unique_ptr<SolveSession>> Reach(int node) {
        auto made = Fresh();
        if (made) {
            ++report.replays;
            (*made)->Replay(nodes[node].events, nodes[node].endFrame);
        }
        return made;
    }

    std::string Spent() const {
        const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
        if (seconds > settings.budget.seconds) return "time (" + std::to_string(int(settings.budget.seconds)) + " s)";
        if (nodes.size() >= settings.budget.states) return "states (" + std::to_string(settings.budget.states) + ")";
        return {};
    }

    // The level's start at rest, as the first state.
    bool Begin() {
        auto first = Fresh();
        if (!first) {
            report.error = first.Message();
            return false;
        }
        SolveSession& session = **first;
        session.Settle(kStartSettleFrames);
        if (session.LeftTo()) {
            report.error = "the level changes to '" + *session.LeftTo() + "' before the player can act";
            return false;
        }
        Node root;
        root.state = ReadPuzzleState(session.GetEngine(), grid);
        root.events = session.Events();
        root.endFrame = session.Frame();
        nodes.push_back(std::move(root));
        scenes = session.GetEngine().GetProject().scenes;
        known.emplace(nodes[0].state.Key(), 0);
        queue.push_back(0);
        return true;
    }

    // Tries every action of the state at the front of the queue, or notes
    // which budget ran out. False when a session could not be made.
    bool ExploreNext() {
        const int at = queue.front();
        if (nodes[at].depth >= settings.budget.depth) {
            report.budgetSpent = "depth (" + std::to_string(settings.budget.depth) + " actions)";
            return true;
        }
        if (std::string out = Spent(); !out.empty()) {
            report.budgetSpent = out;
            return true;
        }
        // The state once, then every action from it in copies of the process;
        // an action whose copy cannot be made gets a replay of its own.
        std::vector<std::optional<ActionOutcome>> outcomes;
        std::vector<PlayerAction> actions;
        std::vector<std::string> reasons;
        {
            auto made = Reach(at);
            if (!made) {
                report.error = made.Message();
                return false;
            }
            actions = ListPlayerActions(**made);
            // The actions' objects go with the session; what is needed of them is read now.
            for (const PlayerAction& action : actions) reasons.push_back(DeadEndReason(action));
            outcomes = PlayOutcomesInCopies(**made, actions, grid, settings.copies, kTrialSeconds);
        }
        for (std::size_t i = 0; i < actions.size(); ++i) {
            std::optional<ActionOutcome>& tried = outcomes[i];
            if (!tried) {
                auto again = Reach(at);
                if (!again) {
                    report.error = again.Message();
                    return false;
                }
                tried = PlayOutcome(**again, ListPlayerActions(**again)[i], grid);
            }
            ++report.trials;
            Take(at, actions[i].label, reasons[i], *tried);
        }
        nodes[at].expanded = true;
        queue.pop_front();
        return true;
    }

    // What the action `label` from the state `at` led to: the level left
    // onwards, or a state, new or known.
    void Take(int at, const std::string& label, const std::string& reason, ActionOutcome& outcome) {
        if (outcome.kind == ActionOutcome::Kind::Unplayable) return;
        if (outcome.kind == ActionOutcome::Kind::Left) {
            if (!SceneComesAfter(scenes, start.scene, outcome.leftTo)) return;
            nodes[at].exits = true;
            if (exitNode < 0) {
                exitNode = at;
                exitAction = label;
                report.solved = true;
                report.exitScene = outcome.leftTo;
                report.walkthroughEvents = outcome.events;
                report.walkthroughFrames = outcome.frame;
                report.itemsAtExit = outcome.items;
                report.eventsAtExit = outcome.storyEvents;
            }
            return;
        }
        PuzzleState reached{std::move(outcome.lines)};
        std::string key = reached.Key();
        auto found = known.find(key);
        if (settings.trace) {
            std::printf("  state %d: %s: %s\n", at, label.c_str(),
                        found == known.end() ? ("new state " + std::to_string(nodes.size())).c_str()
                                             : ("state " + std::to_string(found->second)).c_str());
            if (found == known.end())
                for (const std::string& line : StateDifferences(reached, nodes[at].state))
                    std::printf("      %s\n", line.c_str());
        }
        int child = 0;
        if (found == known.end()) {
            child = static_cast<int>(nodes.size());
            known.emplace(std::move(key), child);
            Node node;
            node.state = std::move(reached);
            node.events = std::move(outcome.events);
            node.endFrame = outcome.frame;
            node.depth = nodes[at].depth + 1;
            node.parent = at;
            node.action = label;
            node.allowedReason = reason;
            nodes.push_back(std::move(node));
            queue.push_back(child);
        } else {
            child = found->second;
        }
        if (child != at) nodes[at].next.push_back(child);
    }

    // The walkthrough, the counts and the dead ends, once the search ends.
    void Conclude() {
        if (report.solved) report.walkthrough = Labels(nodes, exitNode, exitAction);
        for (const Node& node : nodes) {
            if (node.expanded)
                ++report.explored;
            else
                ++report.unexplored;
        }
        report.deadEnds = DeadEnds(nodes, MayFinish(nodes));
    }

    const SolveSettings& settings;
    const LevelStart& start;
    const float grid;
    const Clock::time_point began = Clock::now();
    LevelReport report;
    std::vector<Node> nodes;
    std::vector<std::string> scenes;  // the project's, in order
    std::unordered_map<std::string, int> known;
    std::deque<int> queue;
    int exitNode = -1;
    std::string exitAction;
};

}  // namespace

bool LevelReport::Failed() const {
    if (!error.empty() || !solved) return true;
    return std::any_of(deadEnds.begin(), deadEnds.end(), [](const DeadEnd& d) { return d.allowedReason.empty(); });
}

LevelReport SolveLevel(const SolveSettings& settings, const LevelStart& start) {
    return Search(settings, start).Run();
}
