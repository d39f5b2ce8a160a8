#pragma once
// The built-in advertisement: a full-screen panel that plays `duration`
// seconds of animation with a countdown, offers a skip button after
// `skippableAfter` seconds, and then removes itself, reporting how it ended
// (finished, skipped; failed when it is destroyed before either).
#include <functional>

#include "engine/base/Ref.h"
#include "engine/object/Component.h"
#include "engine/object/SceneObject.h"
#include "engine/object/Transform.h"
#include "engine/reflect/TypeRegistry.h"
#include "game/IAdvertisingService.h"

namespace engine {
class Text;
}

class AdvertisementScreen : public engine::Component {
    TQ_REFLECT(AdvertisementScreen)
public:
    float duration = 5;
    float skippableAfter = 1;
    engine::Ref<engine::Text> countdownTextRef;
    engine::Ref<engine::SceneObject> skipButtonRef;
    // Swings and pulses while the advertisement plays.
    engine::Ref<engine::Transform> animatedRef;
    // Skip as soon as skipping is offered (headless runs).
    bool autoSkip = false;
    std::function<void(IAdvertisingService::ShowResult)> onEnded;
    // The countdown's phrase, followed by the whole seconds left.
    static constexpr const char* RewardInKey = "LOC_REWARD_IN";

    // Bound to the skip button; ignored before skipping is offered.
    void Skip();
    float Elapsed() const { return elapsed; }

protected:
    void OnFirstFrame() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    void End(IAdvertisingService::ShowResult result);
    void Refresh();

    float elapsed = 0;
    bool ended = false;
    engine::Vector3 animatedHome;
};
