/*
 * Invokes one of two designer events, depending on a stored flag and the forcing switch.
 */
#include "game/StartCutsceneLogic.h"

void StartCutsceneLogic::OnFirstFrame() {
    if (!firstTimePlay.Value() && !forceFirstTime) {
        onStartNotFirstTime.Invoke();
        return;
    }
    onStartFirstTime.Invoke();
    // A forced run clears the flag too, so later unforced runs take the other branch.
    firstTimePlay.SetValue(false);
}

TQ_REGISTER_COMPONENT(StartCutsceneLogic, engine::Component) {
    type.Field("onStartFirstTime", &StartCutsceneLogic::onStartFirstTime);
    type.Field("onStartNotFirstTime", &StartCutsceneLogic::onStartNotFirstTime);
    type.Field("forceFirstTime", &StartCutsceneLogic::forceFirstTime);
}
