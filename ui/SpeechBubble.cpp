/*
 * Shows one phrase at a time in a panel that is sized to its text and follows the player. Say
 * looks up the phrase, fits and places the panel and starts the timer; OnFrame keeps it in place
 * until the timer or a press calls Hide. lineKey is the shared state: non-empty means a line is
 * up, and OnFrame, Hide and Line all go by it. The sizing works on an estimate of wrapped rows,
 * not on measured text.
 */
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

namespace {

// The UI has no font metrics (nothing is rasterized headless, and the dump
// must not depend on the font), so rows are counted the way the renderer
// wraps, by words, with every character taken as wide as this share of the
// font size: wider than the bundled font's average, so a line never runs
// out of its panel.
constexpr float kCharacterWidth = 0.56f;
constexpr float kRowHeight = 1.15f;  // the bundled font's line skip
constexpr int kRowsBeforeTaller = 3;

// A two-byte "é" (C3 A9) counts once: A9 masked with C0 gives 80 and is skipped, while C3 gives C0
// and is counted.
size_t CharacterCount(const std::string& text) {
    return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;  // UTF-8 continuation bytes are not characters
    }));
}

// Fills each row with as many whole words as fit, counting one space between them. With 8
// characters per row, "It's locked now" takes 3 rows: 4 + 1 + 6 and then 6 + 1 + 3 both exceed 8.
// charactersPerRow must be at least 1, or the splitting loop below would never end; FitSize
// ensures that.
int RowsAt(const std::string& line, size_t charactersPerRow) {
    int rows = 1;
    size_t used = 0;
    // The <= lets an empty line pass through once as a word of length 0, which still gives one
    // row.
    for (size_t start = 0; start <= line.size();) {
        size_t end = line.find(' ', start);
        if (end == std::string::npos) end = line.size();
        const size_t word = CharacterCount(line.substr(start, end - start));
        if (used == 0) {
            used = word;
        } else if (used + 1 + word <= charactersPerRow) {
            used += 1 + word;
        } else {
            ++rows;
            used = word;
        }
        // With 8 per row, a word of 20 adds two rows and leaves 4 characters used on the last,
        // where the next word may follow.
        for (; used > charactersPerRow; used -= charactersPerRow) ++rows;  // a word longer than a row breaks
        start = end + 1;
    }
    return rows;
}

}  // namespace

engine::Vector2 SpeechBubble::FitSize(const std::string& line, float fontSize, engine::Vector2 least,
                                      engine::Vector2 textInset, float maxWidth) {
    const float characterWidth = fontSize * kCharacterWidth;
    auto rowsAtWidth = [&](float width) {
        const float textWidth = std::max(characterWidth, width - textInset.x);
        return RowsAt(line, static_cast<size_t>(std::max(1.0f, std::floor(textWidth / characterWidth))));
    };
    float width = least.x;
    // Width grows only in whole steps that stay within the limit: from 300 with a maximum of 720,
    // the widest tried is 700. The loop stops at the first width that needs no more than three
    // rows; what still does not fit goes into the height.
    constexpr float kStep = 40;
    while (width + kStep <= maxWidth && rowsAtWidth(width) > kRowsBeforeTaller) width += kStep;
    const int rows = rowsAtWidth(width);
    // Three rows at font size 30 need 103.5; with an inset of 20 that makes 123.5, rounded up to
    // 124 unless the least height is larger.
    const float height = std::max(least.y, std::ceil(static_cast<float>(rows) * fontSize * kRowHeight + textInset.y));
    return {width, height};
}

void SpeechBubble::FitToLine(const std::string& line) {
    engine::SceneObject* bubble = bubbleRef.Get();
    engine::Text* text = textRef.Get();
    if (!bubble || !text) return;
    auto* rect = bubble->FindComponent<engine::UiRect>();
    const auto* textRect = text->Object().FindComponent<engine::UiRect>();
    if (!rect || !textRect) return;
    // Kept from the first fit on, because SetSize below overwrites the rectangle. Reading it anew
    // each time would make the panel never shrink back after a long line.
    if (leastSize.x <= 0) leastSize = rect->Size();  // the file's size, read before the first fit
    // The text's rectangle stretches over the panel less its margins.
    const engine::Vector2 inset{-textRect->sizeDelta.x, -textRect->sizeDelta.y};
    // A panel that is already wider than maxWidth in the file keeps its own width as the limit.
    rect->SetSize(FitSize(line, static_cast<float>(text->fontSize), leastSize, inset, std::max(maxWidth, leastSize.x)));
}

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
    // A line said before the first frame has already set lineKey and must stay visible.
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
    FitToLine(line);
    if (engine::SceneObject* bubble = bubbleRef.Get()) bubble->SetActive(true);
    // Placed at once instead of waiting for the next OnFrame, so the new line does not first
    // appear where the last one stood.
    Follow();
    // Otherwise the previous line's timer could hide this one too early.
    hideTimer.Dispose();
    // With the default values, 100 plain ASCII letters stay for 7 seconds, while 20 would come to
    // 1.4 and get the 3.5 minimum.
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
    // Makes a repeated Hide harmless, as when a press comes with no line up.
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
    // Read after PlaceOnScreen, since the tail is limited by where the panel stands now, not by
    // where it was.
    const engine::Rect box = rect->ScreenRect();
    constexpr float kCorner = 24;  // the tail keeps off the bubble's rounded corners
    engine::Transform& at = tail->GetTransform();
    // Uses the player's own screen point, not the panel's clamped one. For a box from 12 to 412
    // the tail may go from 36 to 388, so a point at 5 puts it at 36. The box must be at least 48
    // wide, because std::clamp needs ordered bounds.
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
    type.Field("maxWidth", &SpeechBubble::maxWidth);
    type.Operation("Say", &SpeechBubble::Say);
    type.Operation("Hide", &SpeechBubble::Hide);
    type.Property("Line", &SpeechBubble::Line);
    type.Property("LineKey", &SpeechBubble::LineKey);
}
