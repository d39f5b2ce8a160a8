#pragma once
// What the hero says, on screen: a short line in a bubble over his head,
// for a refusal ("It's locked. The key might fit.") or a story moment.
// Levels wire it by designer events with a phrase key, so the line is the
// level designer's and comes from the current language's table. The bubble
// goes away after a time that grows with the line's length, or at the next
// press of the finger, whichever comes first; a new line replaces the old.
#include <string>

#include "engine/base/CallbackList.h"
#include "engine/base/Ref.h"
#include "engine/base/Vector2.h"
#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/sched/TimerHandle.h"

namespace engine {
class SceneObject;
class Text;
}  // namespace engine

class SpeechBubble : public engine::Component {
    TQ_REFLECT(SpeechBubble)
public:
    // The scene's bubble: the last one created.
    static inline engine::Ref<SpeechBubble> Instance;

    // The panel shown while a line is up; it holds textRef.
    engine::Ref<engine::SceneObject> bubbleRef;
    engine::Ref<engine::Text> textRef;
    // The bubble's pointer; it stays under the hero when the bubble is held
    // inside the screen beside him.
    engine::Ref<engine::SceneObject> tailRef;
    // Where the bubble's pivot sits relative to the hero's feet.
    engine::Vector2 worldOffset{0, 1.55f};
    // How long a line stays: the least, and the more per character.
    float minSeconds = 3.5f;
    float secondsPerCharacter = 0.07f;
    // How wide the bubble may grow for a long line, in canvas units, before
    // it grows taller instead.
    float maxWidth = 720;

    // Shows the current language's text of `key`; an unknown key shows
    // nothing and is reported.
    void Say(const std::string& key);
    void Hide();
    // The line on screen; empty when the bubble is hidden.
    std::string Line() const;
    std::string LineKey() const { return lineKey; }

    // The panel's size for `line`: its size in the file at the least, wider
    // up to maxWidth so that the line takes at most three rows, taller beyond.
    static engine::Vector2 FitSize(const std::string& line, float fontSize, engine::Vector2 least,
                                   engine::Vector2 textInset, float maxWidth);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnFirstFrame() override;
    void OnFrame() override;

private:
    void Follow();
    void FitToLine(const std::string& line);

    engine::Vector2 leastSize{0, 0};

    std::string lineKey;
    engine::TimerHandle hideTimer;
    engine::CallbackList<>::Id pressListener = 0;
};
