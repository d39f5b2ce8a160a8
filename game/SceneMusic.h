#pragma once
// The background music of a scene that is no level (the menu, the story
// cards): asks for `clip` the way a level does, on the first frame, so the
// music controller switches over and plays one piece at a time.
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"

class SceneMusic : public engine::Component {
    TQ_REFLECT(SceneMusic)
public:
    std::shared_ptr<engine::AudioClip> clip;
    bool loop = true;

protected:
    void OnFirstFrame() override;
};
