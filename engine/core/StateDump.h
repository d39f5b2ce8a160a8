#pragma once
// A JSON picture of the running game for scripted runs and tests: every
// scene object with its active flags, world position and scale, and every
// component's registered fields and readable properties; and the stored
// preferences. Deterministic: the same state gives the same text.
#include <nlohmann/json.hpp>

namespace engine {

class Engine;
class SceneObject;

nlohmann::json DumpState(Engine& engine);
nlohmann::json DumpObject(const SceneObject& object);

}  // namespace engine
