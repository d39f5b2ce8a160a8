#include "ui/SpeechBubble.h"

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/input/PointerInput.h"
#include "engine/localization/Localization.h"
#include "engine/object/EngineContext.h"
#include "engine/object/SceneObject.h"
#include "engine/sched/Timers.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "player/PlayerCharacter.h"
#include "ui/WorldLabel.h"

void SpeechBubble::OnCreated() { Instance = SelfRef<SpeechBubble>(); }

void SpeechBubble::OnEnabled() {
    pressListener = GetEngine().Service<engine::PointerInput>().queued.Add(
        [self = SelfRef<SpeechBubble>()](engine::PointerInput::Action action, engine::Vector2) {
            // The next touch of the screen answers the line, whatever it touches.
            if (action != engine::PointerInput::Action::Press) return;
            if (SpeechBubble* bubble = self.Get()) bubble->Hide();
        });
}

void SpeechBubble::OnDisabled() {
    if (auto* pointer = GetEngine().FindService<engine::PointerInput>()) pointer->queued.Remove(pressListener);
    hideTimer.Dispose();
}

void SpeechBubble::OnFirstFrame() {
    if (lineKey.empty())
        if (engine::SceneObject* bubble = bubbleRef.Get()) bubble->SetActive(false);
}

void SpeechBubble::Say(const std::string& key) {
    engine::Localization& texts = GetEngine().Service<engine::Localization>();
    if (!texts.HasKey(key)) {
        engine::Log::Warning("SpeechBubble '" + Object().Path() + "': no phrase '" + key + "' to say");
        return;
    }
    const std::string line = texts.GetText(key);
    lineKey = key;
    if (engine::Text* text = textRef.Get()) text->SetText(line);
    if (engine::SceneObject* bubble = bubbleRef.Get()) bubble->SetActive(true);
    Follow();
    hideTimer.Dispose();
    const float seconds = std::max(minSeconds, secondsPerCharacter * static_cast<float>(line.size()));
    hideTimer = engine::Timers::After(
        seconds,
        [self = SelfRef<SpeechBubble>()] {
            if (SpeechBubble* bubble = self.Get()) bubble->Hide();
        },
        Object().SelfRef());
}

void SpeechBubble::Hide() {
    hideTimer.Dispose();
    if (lineKey.empty()) return;
    lineKey.clear();
    if (engine::SceneObject* bubble = bubbleRef.Get()) bubble->SetActive(false);
}

std::string SpeechBubble::Line() const {
    const engine::Text* text = textRef.Get();
    return lineKey.empty() || !text ? std::string() : text->GetText();
}

void SpeechBubble::OnFrame() {
    if (!lineKey.empty()) Follow();
}

void SpeechBubble::Follow() {
    engine::SceneObject* bubble = bubbleRef.Get();
    const PlayerCharacter* player = PlayerCharacter::Instance.Get();
    engine::Vector2 screen;
    if (!bubble || !player ||
        !WorldLabel::ScreenPointOf(player->GetTransform().Position() + engine::Vector3{worldOffset.x, worldOffset.y, 0},
                                   screen))
        return;
    WorldLabel::PlaceOnScreen(*bubble, screen, 12);
    engine::SceneObject* tail = tailRef.Get();
    const engine::UiRect* rect = bubble->FindComponent<engine::UiRect>();
    if (!tail || !rect) return;
    const engine::Rect box = rect->ScreenRect();
    constexpr float kCorner = 24;  // the tail keeps off the bubble's rounded corners
    engine::Transform& at = tail->GetTransform();
    at.SetPosition({std::round(std::clamp(screen.x, box.x + kCorner, box.x + box.width - kCorner)), at.Position().y,
                    at.Position().z});
}

TQ_REGISTER_COMPONENT(SpeechBubble, engine::Component) {
    type.Field("bubbleRef", &SpeechBubble::bubbleRef);
    type.Field("textRef", &SpeechBubble::textRef);
    type.Field("tailRef", &SpeechBubble::tailRef);
    type.Field("worldOffset", &SpeechBubble::worldOffset);
    type.Field("minSeconds", &SpeechBubble::minSeconds);
    type.Field("secondsPerCharacter", &SpeechBubble::secondsPerCharacter);
    type.Operation("Say", &SpeechBubble::Say);
    type.Operation("Hide", &SpeechBubble::Hide);
    type.Property("Line", &SpeechBubble::Line);
    type.Property("LineKey", &SpeechBubble::LineKey);
}
