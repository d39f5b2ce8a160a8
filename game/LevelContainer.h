#pragma once
// The description of the current level: its start points, the rectangle the
// camera may show, the player's appearance stage and the background music.
// On the level's first frame it places the player at the start point the
// game controller chose and asks for the level's music.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/object/Component.h"
#include "engine/base/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/audio/AudioClip.h"
#include "engine/render/Rect.h"
#include "game/StartPositionEntry.h"

class LevelContainer : public engine::Component {
    TQ_REFLECT(LevelContainer)
public:
    // The newest container created; reads as none once it is destroyed.
    static inline engine::Ref<LevelContainer> Instance;

    // A level number that no part of the game sets. Setting it publishes the
    // stored value on Messenger::LevelChapterChanged, also when unchanged.
    static std::int32_t CurrentLevel() { return currentLevel; }
    static void CurrentLevel(std::int32_t value);

    // Addressed by index from 0.
    std::vector<StartPositionEntry> startPositoins;
    // World units: (x, y) is the minimum corner.
    engine::Rect levelRange;
    // Which of the player's appearance stages this level uses.
    std::int32_t stageNumber = 0;
    // None: no music is asked for.
    std::shared_ptr<engine::AudioClip> backgroundAudio;

protected:
    void OnCreated() override;
    void OnFirstFrame() override;

private:
    void PlacePlayer();

    static inline std::int32_t currentLevel = 0;
};
