#pragma once
// Scene changes in tests go the game's way, behind the transition helper made
// from its template: a template whose mask covers and uncovers within a
// frame each, so a change takes a few frames, and a record of the scenes the
// engine activates, which is how a test sees which change was made.
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/object/Scene.h"
#include "tests/support/TempDataFolder.h"

namespace transitiontest {

// The helper without a transition scene; its mask fades in 0.01 s.
inline constexpr const char* kQuickHelper = R"({"name": "VeskSceneTransitionHelper", "components": [
    {"type": "VeskSceneTransitionHelper", "maskUI": "VeskSceneTransitionHelper/Mask",
     "maskFadeInTime": 0.01, "maskFadeOutTime": 0.01}],
  "children": [{"name": "Mask", "active": false,
    "components": [{"type": "Canvas"}, {"type": "VeskFadingUI", "graphics": ["VeskSceneTransitionHelper/Mask/Cover"]}],
    "children": [{"name": "Cover", "components": [{"type": "UiRect"},
                                                    {"type": "Image", "color": "#000000", "raycastTarget": false}]}]}]})";

inline void WriteQuickHelper(const testsupport::TempDataFolder& folder) {
    folder.Write("templates/VeskSceneTransitionHelper.json", kQuickHelper);
}

// The names of the scenes the engine activates while this lives, in order.
class SceneChanges {
public:
    explicit SceneChanges(engine::Engine& engine) : engine(engine) {
        listener = engine.activeSceneChanged.Add(
            [this](const std::string&, engine::Scene& scene) { names.push_back(scene.Name()); });
    }
    ~SceneChanges() { engine.activeSceneChanged.Remove(listener); }
    SceneChanges(const SceneChanges&) = delete;
    SceneChanges& operator=(const SceneChanges&) = delete;

    // Runs enough frames for a change behind the quick helper to end.
    std::vector<std::string> AfterFrames(int frames = 12) {
        for (int i = 0; i < frames; ++i) engine.RunFrame(1.0f / 60);
        return names;
    }
    void Clear() { names.clear(); }

    std::vector<std::string> names;

private:
    engine::Engine& engine;
    engine::CallbackList<const std::string&, engine::Scene&>::Id listener = 0;
};

}  // namespace transitiontest
