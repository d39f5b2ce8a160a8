#pragma once
// Chooses, on the level's first frame, between the opening played once per
// installation and the one played every other time. The flag is a device
// preference, not part of the save: a new game does not bring the first-time
// opening back.
#include <memory>

#include "engine/object/Component.h"
#include "engine/object/DesignerEvent.h"
#include "engine/reflect/TypeRegistry.h"
#include "utils/PlayerPrefValue.h"

class StartCutsceneLogic : public engine::Component {
    TQ_REFLECT(StartCutsceneLogic)
public:
    static constexpr const char* FirstTimePlayKey = "FirstTimePlay";

    engine::DesignerEvent<> onStartFirstTime;
    engine::DesignerEvent<> onStartNotFirstTime;
    // Plays the first-time opening whatever the stored flag says.
    bool forceFirstTime = false;

protected:
    void OnFirstFrame() override;

private:
    VeskUtils::PlayerPrefBool firstTimePlay{FirstTimePlayKey, true};
};
