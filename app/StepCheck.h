#pragma once
// The part of `tapquest check` that looks at what play resolves only when a
// call is made: the names a cutscene step or a designer event passes on
// (templates to spawn, music clips, items, objects to destroy, condition
// objects to wait on, targets looked up when an event fires), and sequences
// whose first steps start themselves again, directly or through others,
// which play refuses with an error line.
//
// A step counts as holding its sequence up (so that the steps after it no
// longer run inside the start) only when it surely does: a wait, a started
// child sequence, a wait for a condition, a tween asked to block. Any other
// step may finish at once, so a cycle through it is reported.
#include <string>
#include <vector>

#include "app/LevelCheck.h"

namespace engine {
class EngineContext;
class Scene;
}  // namespace engine

// Findings for the calls in `scene`, loaded as a level starts (the kept
// objects made); `file` names the scene file in each finding.
void CheckStepsAndCalls(engine::EngineContext& engine, engine::Scene& scene, const std::string& file,
                        std::vector<CheckFinding>& findings);
