#pragma once
// Every change of scene goes through this helper: the screen mask fades in,
// the next scene loads in the background and is activated, and the mask
// fades out over it. Optionally a transition scene is shown in between, for
// at least minTransitionSceneStayTime from the start of the change.
//
// One helper lives for the whole run; its settings and its mask come from the
// object template "VeskSceneTransitionHelper". The mask sits on an object of
// its own below the helper, since the helper turns that object off and on.
//
// Through a transition scene, the target scene usually loads at once, while
// the mask is still uncovering the transition scene. The mask has a single
// finish callback, so covering it again then would cut that fade short; the
// cover fade therefore waits for the uncover fade to end.
#include <functional>
#include <string>

#include "engine/object/Component.h"
#include "engine/base/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/sched/Routine.h"
#include "utils/VeskFadingUI.h"

namespace VeskUtils {

class VeskSceneTransitionHelper : public engine::Component {
    TQ_REFLECT(VeskSceneTransitionHelper)
public:
    // The live helper; with none, one is made from the template (none when
    // that fails, with an error line).
    static engine::Ref<VeskSceneTransitionHelper> Instance();

    // With the default mask times.
    void StartLoadingScene(const std::string& sceneName);
    // Times in seconds, greater than 0. A call during a running change is
    // refused with a warning: two changes would share the one mask.
    void StartLoadingScene(const std::string& sceneName, float maskFadinTime, float maskFadoutTime);
    // Lets the mask fade over the new scene when autoFadoueInNewScene is false.
    void AllowFade();
    // From the start of a change until the target scene is active.
    bool IsInTransition() const { return isInTransition; }

    engine::Ref<VeskFadingUI> maskUI;
    float maskFadeInTime = 0;
    float maskFadeOutTime = 0;
    // False: the mask stays over the new scene until AllowFade().
    bool autoFadoueInNewScene = true;
    bool useTransitionScene = false;
    std::string transitionSceneName;
    // Uncovering and covering the transition scene.
    float sceneFadeInTime = 0;
    float sceneFadeOutTime = 0;
    // Counted from the start of the change.
    float minTransitionSceneStayTime = 0;
    float minTransitionStayLeft = 0;
    // Whether the loading routine may activate the scene it loads.
    bool allowActiveNewScene = false;

protected:
    void OnCreated() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    using Callback = std::function<void()>;
    using Step = void (VeskSceneTransitionHelper::*)();

    // Loads `sceneName` with its activation held back until
    // allowActiveNewScene (and, with checkMinStayTime, the minimum stay);
    // calls onLevelReady once the scene waits for activation and
    // afterLevelLoaded once the load is done.
    engine::Routine StartLevelLoading(std::string sceneName, Callback onLevelReady, Callback afterLevelLoaded,
                                      bool checkMinStayTime);

    // The steps of a change, in order.
    void OnMaskCovered();
    void OnTransitionSceneActive();
    void OnTransitionSceneUncovered();
    void OnTargetSceneReady();
    void CoverTransitionScene();
    void OnTransitionSceneCovered();
    void OnTargetSceneActive();
    void DeactivateMask();

    // A callback that runs `step` if this helper is still alive by then.
    Callback Later(Step step);
    // Covers (FadeIn) or uncovers (FadeOut) with the mask, then `then`; without
    // a mask, `then` runs at once.
    void FadeMask(bool cover, float time, Step then);
    void SetMaskActive(bool active);

    static inline engine::Ref<VeskSceneTransitionHelper> instance;

    bool isInTransition = false;
    // The change in progress.
    std::string targetSceneName;
    float targetFadeOutTime = 0;
    bool throughTransitionScene = false;
    bool transitionSceneUncovered = false;
    bool targetSceneReady = false;
};

}  // namespace VeskUtils
