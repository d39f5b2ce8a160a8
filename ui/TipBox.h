#pragma once
// A hint that plays its frames a few times by itself and then hides. Frames
// change on a repeating timer; after repeatCount passes the box deactivates
// its object and calls back. A box hidden by anyone else stops its timer
// too, so a hidden box never plays on unseen.
#include <functional>
#include <memory>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "engine/sched/TimerHandle.h"

namespace engine {
class SpriteRenderer;
}

class TipBox : public engine::Component {
    TQ_REFLECT(TipBox)
public:
    engine::Ref<engine::SpriteRenderer> contentSpriteRef;
    std::vector<std::shared_ptr<engine::Sprite>> animationSprites;
    // Seconds per frame.
    float animationSpriteInterval = 0.5f;
    int repeatCount = 3;
    engine::TimerHandle timerObservable;
    // The number of frames, at least 1.
    int imageCount = 1;
    std::function<void()> onComplete;

    // Activates the box and plays from frame 0; `onComplete` is called when it hides.
    void Show(std::function<void()> onComplete);
    void Show() { Show(nullptr); }
    bool IsPlaying() const { return timerObservable.IsActive(); }

protected:
    void OnFirstFrame() override;
    void OnDisabled() override;

private:
    void Tick(long long tick);
    void ShowFrame(std::size_t index);
};
