#pragma once
// The smallest world a walking player needs: a navigation root with a
// walkable floor (and, on request, an obstacle), and the player with its
// agent and hand point; frames are run at 60 per second.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/core/Engine.h"
#include "engine/navigation/NavAgent.h"
#include "player/PlayerCharacter.h"
#include "tests/game/GameTestSupport.h"

namespace playertest {

inline constexpr float kFrame = 1.0f / 60;

// A 20 x 10 floor centred on the origin, which takes the taps that hit
// nothing in front of it (it lies at z 60, behind everything); the player at
// (-4, 0) with speed 2 and stopping distance 0.1, its hand at (0.3, 0.8)
// above its feet.
inline std::string WalkScene(const std::string& moreObjects = "") {
    return R"({"settings": {"gravity": [0, 0]}, "objects": [
      {"name": "Navigation", "position": [0, 0, 60],
       "components": [{"type": "NavSurface", "agentRadius": 0.2}, {"type": "NavigationController"}],
       "children": [
         {"name": "Floor", "components": [{"type": "BoxCollider2D", "size": [20, 10], "isTrigger": true}, {"type": "NavArea"},
                                          {"type": "NavigationInputDetector"}]}
       ]},
      {"name": "Player", "position": [-4, 0, 2], "components": [
         {"type": "NavAgent", "speed": 2, "acceleration": 0, "stoppingDistance": 0.1},
         {"type": "PlayerCharacter", "handTransformRef": "Player/Hand"}],
       "children": [{"name": "Hand", "position": [0.3, 0.8, 0]}]})" +
           (moreObjects.empty() ? "" : ",\n" + moreObjects) + "]}";
}

class PlayerTest : public gametest::GameTest {
protected:
    // Loads the walk scene (with extra objects) and runs its first frame.
    void StartLevel(const std::string& moreObjects = "", const std::string& menuObjects = "") {
        folder.Write("project.json", R"({"scenes": ["MenuScene", "Walk"], "firstScene": "MenuScene"})");
        folder.Write("scenes/Walk.json", WalkScene(moreObjects));
        folder.Write("scenes/MenuScene.json", menuObjects.empty() ? gametest::kMenuScene : menuObjects);
        ASSERT_TRUE(engine.LoadProject());
        if (withController) {
            ASSERT_TRUE(engine.LoadScene("MenuScene"));
            engine.RunFrame(kFrame);
        }
        ASSERT_TRUE(engine.LoadScene("Walk"));
        player = PlayerCharacter::Instance.Get();
        ASSERT_NE(player, nullptr);
        if (beforeFirstFrame) beforeFirstFrame();
        engine.RunFrame(kFrame);
    }

    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) engine.RunFrame(kFrame);
    }
    void RunSeconds(double seconds) { RunFrames(static_cast<int>(std::lround(seconds * 60))); }
    // Runs until `done` holds, at most `maxSeconds`; false on time-out.
    bool RunUntil(const std::function<bool()>& done, double maxSeconds = 20) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            if (done()) return true;
            engine.RunFrame(kFrame);
        }
        return done();
    }

    engine::Vector3 PlayerPosition() const { return player->GetTransform().Position(); }
    engine::NavAgent& Agent() const { return *player->NavmeshAgent(); }

    bool withController = false;
    std::function<void()> beforeFirstFrame;
    engine::Engine engine{folder.Config()};
    PlayerCharacter* player = nullptr;
};

}  // namespace playertest
