#pragma once
// One headless run of a level for the solver: a fresh engine started as
// `tapquest play --headless --scene` starts it, with an empty save folder,
// the frames counted from 1 and every pointer event fed through an input
// script, so that the events it records are a script that `play` replays
// frame for frame. A state is reached again by replaying its events into a
// fresh session: runs repeat exactly, and a fresh engine is cheaper and
// surer than a copy of a running one (bodies, routines, timers and the
// navigation workers hold state that no one place could copy).
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "engine/base/Result.h"
#include "engine/core/Engine.h"

// Where a level is entered: its start point, and what the player carries in.
struct LevelStart {
    // Start point 0 with nothing carried in.
    static LevelStart Fresh(std::string scene) {
        LevelStart start;
        start.scene = std::move(scene);
        return start;
    }

    std::string scene;
    int startPoint = 0;
    std::vector<std::string> items;
    std::vector<std::string> events;
};

namespace engine {
class Texture;
}

// What every session of one solve shares.
struct SolveSetup {
    PlayOptions play;  // headless, with the content folder
    std::filesystem::path executable;
    // Emptied before each session; no session reads another's saves.
    std::filesystem::path saveFolder;
    // World units to which body positions are rounded in a state (PuzzleState.h).
    float grid = 0.5f;
    // The pictures of the content folder, decoded by the first session and
    // handed to the later ones: decoding them again is most of a start, and
    // pictures never change what the puzzle does. Shared by copies of the setup.
    std::shared_ptr<std::map<std::string, std::shared_ptr<engine::Texture>>> textures =
        std::make_shared<std::map<std::string, std::shared_ptr<engine::Texture>>>();
};

class SolveSession {
public:
    static engine::Result<std::unique_ptr<SolveSession>> Start(const SolveSetup& setup, const LevelStart& start);

    engine::Engine& GetEngine() { return *engine; }
    const std::string& Level() const { return level; }
    // Frames run so far; the next frame is Frame() + 1.
    long long Frame() const { return frame; }
    // The recorded input script's events, in frame order.
    const nlohmann::json& Events() const { return events; }

    // Queues a pointer event for the next frame: `event` without its "frame".
    void Queue(nlohmann::json event);
    // Runs `count` frames, or fewer when the level is left.
    void Run(long long count);
    // Feeds `script` (events in frame order) and runs up to frame `untilFrame`.
    void Replay(const nlohmann::json& script, long long untilFrame);
    // Runs until the puzzle is still and the player may act again, at most
    // `limit` frames; false when the level was left meanwhile or it never
    // became still.
    bool Settle(long long limit);

    // The scene the level changed to, once it has.
    const std::optional<std::string>& LeftTo() const { return leftTo; }

    // Frames the puzzle must stay the same for to count as still.
    static constexpr long long kStillFrames = 20;

private:
    SolveSession() = default;
    void Step();

    std::unique_ptr<engine::Engine> engine;
    std::string level;
    float grid = 0.5f;
    long long frame = 0;
    nlohmann::json events = nlohmann::json::array();
    std::size_t fedUpTo = 0;
    std::optional<std::string> leftTo;
};
