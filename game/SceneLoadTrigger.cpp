/*
 * Passes the exit's scene name and start index to the GameController; without a controller it logs
 * an error and the level stays.
 */
#include "game/SceneLoadTrigger.h"

#include "engine/base/Log.h"
#include "engine/object/SceneObject.h"
#include "game/GameController.h"

void SceneLoadTrigger::LoadScene() {
    GameController* controller = GameController::Instance.Get();
    if (!controller) {
        engine::Log::Error("SceneLoadTrigger '" + Object().Path() + "': no GameController, '" + sceneName +
                           "' is not loaded");
        return;
    }
    controller->LoadScene(sceneName, positionIndex);
}

TQ_REGISTER_COMPONENT(SceneLoadTrigger, engine::Component) {
    type.Field("positionIndex", &SceneLoadTrigger::positionIndex);
    type.Field("sceneName", &SceneLoadTrigger::sceneName);
    // LoadScene does not read this flag, so setting it does not block or delay the exit.
    type.Field("reachedLater", &SceneLoadTrigger::reachedLater);
    type.Operation("LoadScene", &SceneLoadTrigger::LoadScene);
}
