/*
 * Shows the first frame at once and lets a repeating timer drive the rest, until the tick count
 * completes the passes, hides the object and runs the stored callback. The timer handle ties the
 * methods together: it is disposed before a restart, on disabling and at the end, and IsPlaying
 * reads it.
 */
#include "ui/TipBox.h"

#include <algorithm>

#include "engine/object/SceneObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/sched/Timers.h"

void TipBox::OnFirstFrame() {
    // Set before Show starts the timer, since Tick divides by it; the minimum of 1 keeps that
    // division valid without sprites.
    imageCount = std::max(1, static_cast<int>(animationSprites.size()));
    Show(nullptr);
}

void TipBox::OnDisabled() { timerObservable.Dispose(); }

void TipBox::Show(std::function<void()> onCompleteAction) {
    Object().SetActive(true);
    onComplete = std::move(onCompleteAction);
    if (!animationSprites.empty()) ShowFrame(0);
    // Stops a run still in progress, so two timers never advance the same box.
    timerObservable.Dispose();
    auto self = SelfRef<TipBox>();
    timerObservable = engine::Timers::Every(
        animationSpriteInterval, animationSpriteInterval,
        [self](long long tick) {
            if (TipBox* box = self.Get()) box->Tick(tick);
        },
        Object().SelfRef());
}

void TipBox::Tick(long long tick) {
    // The added 1 accounts for frame 0, shown before the first tick. Counting ticks from 0 with 4
    // frames and 3 repeats, tick 10 gives 11 / 4 = 2 and plays on; tick 11 gives 12 / 4 = 3 and
    // ends.
    if ((tick + 1) / imageCount >= repeatCount) {
        // Stopped and hidden before the callback runs, so a Show made from it is not undone here.
        timerObservable.Dispose();
        Object().SetActive(false);
        // A copy: the callback may show the box again with a new one.
        std::function<void()> done = onComplete;
        if (done) done();
    }
    if (!animationSprites.empty())
        ShowFrame(static_cast<std::size_t>((tick + 1) % static_cast<long long>(animationSprites.size())));
}

void TipBox::ShowFrame(std::size_t index) {
    if (engine::SpriteRenderer* renderer = contentSpriteRef.Get()) renderer->sprite = animationSprites[index];
}

TQ_REGISTER_COMPONENT(TipBox, engine::Component) {
    type.Field("contentSpriteRef", &TipBox::contentSpriteRef);
    type.Field("animationSprites", &TipBox::animationSprites);
    type.Field("animationSpriteInterval", &TipBox::animationSpriteInterval);
    type.Field("repeatCount", &TipBox::repeatCount);
    type.Field("imageCount", &TipBox::imageCount);
    type.Operation("Show", static_cast<void (TipBox::*)()>(&TipBox::Show));
    type.Property("IsPlaying", &TipBox::IsPlaying);
}
