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

}  // namespace

bool LevelReport::Failed() const {
    if (!error.empty() || !solved) return true;
    return std::any_of(deadEnds.begin(), deadEnds.end(), [](const DeadEnd& d) { return d.allowedReason.empty(); });
}

LevelReport SolveLevel(const SolveSettings& settings, const LevelStart& start) {
    using Clock = std::chrono::steady_clock;
    const auto began = Clock::now();
    LevelReport report;
    report.start = start;
    const float grid = settings.setup.grid;

    // One session at a time: the game's access points name the newest engine's objects.
    auto fresh = [&]() { return SolveSession::Start(settings.setup, start); };
    std::vector<Node> nodes;
    std::vector<std::string> scenes;  // the project's, in order
    {
        auto first = fresh();
        if (!first) {
            report.error = first.Message();
            return report;
        }
        SolveSession& session = **first;
        session.Settle(kStartSettleFrames);
        if (session.LeftTo()) {
            report.error = "the level changes to '" + *session.LeftTo() + "' before the player can act";
            return report;
        }
        Node root;
        root.state = ReadPuzzleState(session.GetEngine(), grid);
        root.events = session.Events();
        root.endFrame = session.Frame();
        nodes.push_back(std::move(root));
        scenes = session.GetEngine().GetProject().scenes;
    }
    std::unordered_map<std::string, int> known{{nodes[0].state.Key(), 0}};
    std::deque<int> queue{0};
    int exitNode = -1;
    std::string exitAction;

    // A fresh session replayed to the node's state.
    auto reach = [&](int node) {
        auto made = fresh();
        if (made) {
            ++report.replays;
            (*made)->Replay(nodes[node].events, nodes[node].endFrame);
        }
        return made;
    };
    auto spent = [&]() -> std::string {
        const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
        if (seconds > settings.budget.seconds) return "time (" + std::to_string(int(settings.budget.seconds)) + " s)";
        if (nodes.size() >= settings.budget.states) return "states (" + std::to_string(settings.budget.states) + ")";
        return {};
    };

    while (!queue.empty() && report.budgetSpent.empty()) {
        const int at = queue.front();
        if (nodes[at].depth >= settings.budget.depth) {
            report.budgetSpent = "depth (" + std::to_string(settings.budget.depth) + " actions)";
            break;
        }
        if (std::string out = spent(); !out.empty()) {
            report.budgetSpent = out;
            break;
        }
        // The state once, then every action from it in copies of the process;
        // an action whose copy cannot be made gets a replay of its own.
        std::vector<std::optional<ActionOutcome>> outcomes;
        std::vector<PlayerAction> actions;
        std::vector<std::string> reasons;
        {
            auto made = reach(at);
            if (!made) {
                report.error = made.Message();
                return report;
            }
            actions = ListPlayerActions(**made);
            // The actions' objects go with the session; what is needed of them is read now.
            for (const PlayerAction& action : actions) reasons.push_back(DeadEndReason(action));
            outcomes = PlayOutcomesInCopies(**made, actions, grid, settings.copies, kTrialSeconds);
        }
        for (std::size_t i = 0; i < actions.size(); ++i) {
            const PlayerAction& action = actions[i];
            std::optional<ActionOutcome>& tried = outcomes[i];
            if (!tried) {
                auto again = reach(at);
                if (!again) {
                    report.error = again.Message();
                    return report;
                }
                tried = PlayOutcome(**again, ListPlayerActions(**again)[i], grid);
            }
            ++report.trials;
            ActionOutcome& outcome = *tried;
            if (outcome.kind == ActionOutcome::Kind::Unplayable) continue;
            if (outcome.kind == ActionOutcome::Kind::Left) {
                if (!SceneComesAfter(scenes, start.scene, outcome.leftTo)) continue;
                nodes[at].exits = true;
                if (exitNode < 0) {
                    exitNode = at;
                    exitAction = action.label;
                    report.solved = true;
                    report.exitScene = outcome.leftTo;
                    report.walkthroughEvents = outcome.events;
                    report.walkthroughFrames = outcome.frame;
                    report.itemsAtExit = outcome.items;
                    report.eventsAtExit = outcome.storyEvents;
                }
                continue;
            }
            PuzzleState reached{std::move(outcome.lines)};
            std::string key = reached.Key();
            auto found = known.find(key);
            if (settings.trace) {
                std::printf("  state %d: %s: %s\n", at, action.label.c_str(),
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
                node.action = action.label;
                node.allowedReason = reasons[i];
                nodes.push_back(std::move(node));
                queue.push_back(child);
            } else {
                child = found->second;
            }
            if (child != at) nodes[at].next.push_back(child);
        }
        nodes[at].expanded = true;
        queue.pop_front();
    }

    if (report.solved) report.walkthrough = Labels(nodes, exitNode, exitAction);
    // May a state still lead out: it exits, or reaches one that exits or one not explored.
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
    for (std::size_t n = 0; n < nodes.size(); ++n) {
        if (nodes[n].expanded)
            ++report.explored;
        else
            ++report.unexplored;
    }
    // A dead end is reported where the way into it begins: a dead state whose
    // parent could still finish. What lies behind it is counted with it.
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
        report.deadEnds.push_back(std::move(dead));
    }
    report.seconds = std::chrono::duration<double>(Clock::now() - began).count();
    return report;
}
