#pragma once
// play --watch: the running level reloads from disk when a file of its
// content changes, so a designer sees an edit without a restart.
//
// A look compares the content files with the previous look (ContentWatch).
// A change to the running level's scene file, or to any template, item,
// sprite, material or animator file, drops what the caches hold of it and
// loads the level again through the engine's own scene load. The loader
// builds the whole scene before it replaces anything, so a file that does not
// load leaves the running level exactly as it was: the loader's error goes to
// the log as for any load, and onto the notice banner at the top of the
// screen until the next good reload or a tap.
//
// The progress lives on the game controller's kept object, so the inventory
// and the story events stay as they are (the events are replayed on the new
// level's event objects, as on any level entry); nothing is read from or
// written to the save file. The player stands where it stood, without the
// start point's event, unless the start point is asked for (--watch=start):
// then the level starts as when the player enters it.
#include <memory>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "engine/base/CallbackList.h"
#include "engine/base/Vector2.h"
#include "engine/content/ContentWatch.h"

namespace engine {
class Engine;
class Scene;
class SceneLoad;
}  // namespace engine

class LevelWatch {
public:
    enum class Placement { WhereThePlayerStands, StartPoint };

    // Runs of fixed frames look once every kFramesBetweenLooks frames (a
    // quarter of a second of game time), so they repeat exactly; the window
    // looks every kSecondsBetweenLooks of the real clock.
    static constexpr long long kFramesBetweenLooks = 15;
    static constexpr double kSecondsBetweenLooks = 0.25;

    // The first look is made now: what is on disk is what runs.
    LevelWatch(engine::Engine& engine, Placement placement);
    // The watch that --watch asks for, or none.
    static std::unique_ptr<LevelWatch> For(const PlayOptions& options, engine::Engine& engine);
    ~LevelWatch();
    LevelWatch(const LevelWatch&) = delete;
    LevelWatch& operator=(const LevelWatch&) = delete;

    // Looks at the content files and starts a reload when one concerns the
    // running level. While a reload or the game's own change of scene is
    // under way it waits: the look after it sees what changed meanwhile.
    void Look();
    // After every frame: follows a reload to its end and hides the notice on a tap.
    void AfterFrame();

    bool Reloading() const { return stage != Stage::Idle; }

private:
    enum class Stage { Idle, Loading, Placing };

    void ForgetChanged(const std::vector<std::string>& changes);
    void RememberPlayer();
    void OnSceneActivated(engine::Scene& scene);
    void FinishPlacing();

    engine::Engine& engine;
    const Placement placement;
    engine::ContentWatch watch;
    engine::CallbackList<const std::string&, engine::Scene&>::Id sceneHook = 0;

    Stage stage = Stage::Idle;
    std::string sceneName;
    std::vector<std::string> changes;
    std::shared_ptr<engine::SceneLoad> load;
    bool hadPlayer = false;
    engine::Vector2 playerAt;
    // The game controller's start choice while the new level places the player.
    bool placedByController = false;
    int previousStartPoint = 0;
    engine::Vector2 previousPlayerPosition;
};
