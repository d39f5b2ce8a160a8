#include "game/LevelContainer.h"

#include <algorithm>

#include "engine/object/SceneObject.h"
#include "game/GameController.h"
#include "game/Messenger.h"
#include "utils/GameMusicController.h"

void LevelContainer::CurrentLevel(std::int32_t value) {
    if (currentLevel != value) currentLevel = value;
    Messenger::LevelChapterChanged.Publish(currentLevel);
}

void LevelContainer::OnCreated() { Instance = SelfRef<LevelContainer>(); }

void LevelContainer::OnFirstFrame() {
    PlacePlayer();
    // A level without music leaves the music that plays.
    if (!backgroundAudio) return;
    if (VeskUtils::GameMusicController* music = VeskUtils::GameMusicController::Instance().Get())
        music->PlayIfNot(backgroundAudio, true);
}

void LevelContainer::PlacePlayer() {
    GameController* controller = GameController::Instance.Get();
    // The player takes its pose from the stream; with no player listening
    // there is nobody to place and no start to announce.
    if (!controller || Messenger::PlayerStartPose.SubscriberCount() == 0) return;

    const std::int32_t index = controller->overridePlayerPosition;
    if (index == -1) {
        const engine::Vector2 at = controller->playerPosition;
        Messenger::PlayerStartPose.Publish({{at.x, at.y, 0}, false});
        return;
    }
    if (startPositoins.empty()) return;
    // Past the end selects the last start point; below -1 (a damaged save or
    // designer value) selects the first.
    const auto last = static_cast<std::int32_t>(startPositoins.size()) - 1;
    const StartPositionEntry& entry = startPositoins[static_cast<std::size_t>(std::clamp(index, 0, last))];
    if (const engine::Transform* position = entry.position.Get())
        Messenger::PlayerStartPose.Publish({position->Position(), true});
    // A copy: the event may load another scene and destroy this container.
    engine::DesignerEvent<> onStart = entry.onStartEvent;
    onStart.Invoke();
}

namespace {
// levelRange is written [x, y, width, height].
engine::Result<void> ReadRange(void* instance, const engine::Json& value, engine::LoadContext&) {
    // The void pointer is first turned back into a Component, then cast down to the container; a
    // direct static_cast to LevelContainer would assume the pointer was made from that type.
    auto* self = dynamic_cast<LevelContainer*>(static_cast<engine::Component*>(instance));
    if (!value.is_array() || value.size() != 4)
        return engine::detail::TypeError("[x, y, width, height]", value);
    float v[4];
    for (std::size_t i = 0; i < 4; ++i) {
        if (!value[i].is_number()) return engine::detail::TypeError("[x, y, width, height]", value);
        if (!engine::IsFileNumber(value[i])) return engine::detail::RangeError(value[i]);
        v[i] = static_cast<float>(value[i].get<double>());
    }
    // Stored only after all four numbers have passed, so a bad value leaves the old range whole.
    self->levelRange = {v[0], v[1], v[2], v[3]};
    return {};
}

engine::Json WriteRange(const void* instance) {
    const auto* self = dynamic_cast<const LevelContainer*>(static_cast<const engine::Component*>(instance));
    const engine::Rect& r = self->levelRange;
    return engine::Json::array({r.x, r.y, r.width, r.height});
}

// Gives the static setter the form of an operation on a component; the instance is ignored because
// the number is shared by all containers.
void SetCurrentLevel(LevelContainer&, std::int32_t value) { LevelContainer::CurrentLevel(value); }
}  // namespace

TQ_REGISTER_COMPONENT(LevelContainer, engine::Component) {
    type.Field("startPositoins", &LevelContainer::startPositoins);
    // Added by hand because this field needs its own reader and writer.
    type.Info().fields.push_back(engine::FieldInfo{"levelRange", &ReadRange, &WriteRange});
    type.Field("stageNumber", &LevelContainer::stageNumber);
    type.Field("backgroundAudio", &LevelContainer::backgroundAudio);
    type.Operation("CurrentLevel", &SetCurrentLevel);
}
