/*
 * Changes scenes behind a mask: the screen is covered, the next scene loads with its activation
 * held back, and once it is active the mask uncovers it. With a transition scene there are two
 * such rounds, the second loading the target while the transition scene shows. The steps are
 * methods passed as finish callbacks to mask fades and to the StartLevelLoading routine. They
 * share allowActiveNewScene, which a cover step opens and the routine polls.
 */
#include "utils/VeskSceneTransitionHelper.h"

#include <algorithm>
#include <memory>
#include <sstream>
#include <utility>

#include "engine/object/EngineContext.h"
#include "engine/base/Log.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/object/SceneObject.h"

namespace VeskUtils {

namespace {

constexpr const char* kTemplateName = "VeskSceneTransitionHelper";

void WarnUnlessPositive(const std::string& where, const char* what, float seconds) {
    // A lerp of 0 s or less never ends, and the change would wait for it forever.
    if (seconds <= 0)
        engine::Log::Warning(where + ": " + what + " is " + (std::ostringstream() << seconds).str() +
                             " s; fades must take more than 0 s");
}

}  // namespace

engine::Ref<VeskSceneTransitionHelper> VeskSceneTransitionHelper::Instance() {
    if (instance || !engine::EngineContext::HasCurrent()) return instance;
    engine::EngineContext& engine = engine::EngineContext::Current();
    auto found = engine.Service<engine::TemplateLibrary>().Load(kTemplateName);
    if (!found) {
        engine::Log::Error(found.Message());
        return {};
    }
    engine::SceneObject* object = (*found)->Instantiate();
    if (!object) return {};
    VeskSceneTransitionHelper* helper = object->FindComponent<VeskSceneTransitionHelper>();
    if (!helper) {
        engine::Log::Error(std::string("templates/") + kTemplateName + ".json: no VeskSceneTransitionHelper on its object");
        object->Destroy();
        return {};
    }
    // Its creation step has made it the instance, unless the active scene is
    // not running yet; then it is the instance from now on all the same.
    if (!instance) instance = helper->SelfRef<VeskSceneTransitionHelper>();
    return instance;
}

void VeskSceneTransitionHelper::OnCreated() {
    if (instance && instance.Get() != this) {
        Object().Destroy();
        return;
    }
    instance = SelfRef<VeskSceneTransitionHelper>();
    // The routine and the later steps run on this component while scenes are swapped, so its
    // object must outlive the old scene.
    Object().KeepAcrossLoads();

    const std::string where = "VeskSceneTransitionHelper '" + Object().Path() + "'";
    if (!maskUI) engine::Log::Warning(where + ": no maskUI; scenes change without a fade");
    WarnUnlessPositive(where, "maskFadeInTime", maskFadeInTime);
    WarnUnlessPositive(where, "maskFadeOutTime", maskFadeOutTime);
    if (useTransitionScene) {
        WarnUnlessPositive(where, "sceneFadeInTime", sceneFadeInTime);
        WarnUnlessPositive(where, "sceneFadeOutTime", sceneFadeOutTime);
    }
}

void VeskSceneTransitionHelper::OnFrame() {
    // Stops at exactly 0: 0.01 s left and a 0.016 s frame give 0. A negative value is not counted.
    if (minTransitionStayLeft >= 0)
        minTransitionStayLeft = std::max(minTransitionStayLeft - GetEngine().Clock().DeltaTime(), 0.0f);
}

void VeskSceneTransitionHelper::OnDestroyed() {
    // A duplicate being destroyed is not the instance and must not clear it.
    if (instance.Get() == this) instance.Reset();
}

void VeskSceneTransitionHelper::StartLoadingScene(const std::string& sceneName) {
    StartLoadingScene(sceneName, maskFadeInTime, maskFadeOutTime);
}

void VeskSceneTransitionHelper::StartLoadingScene(const std::string& sceneName, float maskFadinTime,
                                                  float maskFadoutTime) {
    if (isInTransition) {
        engine::Log::Warning("VeskSceneTransitionHelper: already changing to '" + targetSceneName + "'; '" +
                             sceneName + "' is not loaded");
        return;
    }
    if (maskUI) {
        const std::string where = "VeskSceneTransitionHelper: loading '" + sceneName + "'";
        WarnUnlessPositive(where, "the cover time", maskFadinTime);
        WarnUnlessPositive(where, "the uncover time", maskFadoutTime);
    }
    isInTransition = true;
    targetSceneName = sceneName;
    targetFadeOutTime = maskFadoutTime;
    throughTransitionScene = useTransitionScene;
    transitionSceneUncovered = false;
    targetSceneReady = false;
    // The minimum stay counts from this call, so the cover fade and the transition scene's own
    // load use part of it: 2 s with a 0.5 s cover leave about 1.5 s when that load begins.
    minTransitionStayLeft = minTransitionSceneStayTime;
    SetMaskActive(true);
    // Must come before FadeMask: without a mask OnMaskCovered runs inside that call and sets the
    // flag to true, and clearing it afterwards would keep the scene from ever activating.
    allowActiveNewScene = false;
    FadeMask(true, maskFadinTime, &VeskSceneTransitionHelper::OnMaskCovered);
}

// Resumes the uncover fade that OnTargetSceneActive froze when autoFadoueInNewScene is off; until
// this call the mask stays at its covering colours.
void VeskSceneTransitionHelper::AllowFade() {
    if (maskUI) maskUI->SetEnabled(true);
}

void VeskSceneTransitionHelper::OnMaskCovered() {
    allowActiveNewScene = true;
    if (throughTransitionScene)
        engine::StartRoutine(*this, StartLevelLoading(transitionSceneName, nullptr,
                                                      Later(&VeskSceneTransitionHelper::OnTransitionSceneActive), false));
    else
        engine::StartRoutine(*this, StartLevelLoading(targetSceneName, nullptr,
                                                      Later(&VeskSceneTransitionHelper::OnTargetSceneActive), false));
}

void VeskSceneTransitionHelper::OnTransitionSceneActive() {
    FadeMask(false, sceneFadeInTime, &VeskSceneTransitionHelper::OnTransitionSceneUncovered);
    // OnMaskCovered opened this for the transition scene. Left open, the target could activate as
    // soon as it is built and the minimum stay is over, with no cover fade.
    allowActiveNewScene = false;
    engine::StartRoutine(*this, StartLevelLoading(targetSceneName, Later(&VeskSceneTransitionHelper::OnTargetSceneReady),
                                                  Later(&VeskSceneTransitionHelper::OnTargetSceneActive), true));
}

// This step and OnTargetSceneReady each set a flag and check the other's, so the later one starts
// the cover fade. With a 1 s uncover and the target built after 0.4 s it starts here; with the
// target built after 3 s it starts there.
void VeskSceneTransitionHelper::OnTransitionSceneUncovered() {
    DeactivateMask();
    transitionSceneUncovered = true;
    if (targetSceneReady) CoverTransitionScene();
}

void VeskSceneTransitionHelper::OnTargetSceneReady() {
    targetSceneReady = true;
    // The mask's one finish callback still belongs to the uncover fade;
    // covering now would cut it short and lose the transition scene.
    if (transitionSceneUncovered) CoverTransitionScene();
}

void VeskSceneTransitionHelper::CoverTransitionScene() {
    SetMaskActive(true);
    FadeMask(true, sceneFadeOutTime, &VeskSceneTransitionHelper::OnTransitionSceneCovered);
}

void VeskSceneTransitionHelper::OnTransitionSceneCovered() { allowActiveNewScene = true; }

void VeskSceneTransitionHelper::OnTargetSceneActive() {
    if (!autoFadoueInNewScene && maskUI) maskUI->SetEnabled(false);
    FadeMask(false, targetFadeOutTime, throughTransitionScene ? &VeskSceneTransitionHelper::DeactivateMask : nullptr);
    // Cleared as the uncover fade starts, so a new change may begin during it.
    isInTransition = false;
}

void VeskSceneTransitionHelper::DeactivateMask() { SetMaskActive(false); }

// Loads a scene and polls it once a frame until it is done. The name and callbacks are taken by
// value since the coroutine runs on after its caller's arguments are gone.
engine::Routine VeskSceneTransitionHelper::StartLevelLoading(std::string sceneName, Callback onLevelReady,
                                                             Callback afterLevelLoaded, bool checkMinStayTime) {
    co_await engine::WaitNextFrame();
    std::shared_ptr<engine::SceneLoad> load = engine::EngineContext::Current().LoadSceneAsync(sceneName);
    load->allowActivation = false;
    bool readyCalled = false;
    for (;;) {
        // A failed load is done too: the change goes on over the scene there is.
        if (load->IsDone()) {
            if (afterLevelLoaded) afterLevelLoaded();
            co_return;
        }
        // The engine reports 0.9 once the scene is built and only waits for activation.
        const bool waitsForActivation = load->Progress() >= 0.9f;
        if (waitsForActivation && !readyCalled) {
            readyCalled = true;
            if (onLevelReady) onLevelReady();
        }
        // Comes after onLevelReady, which without a mask can open allowActiveNewScene on the spot,
        // so the same pass lets the scene in. The minimum stay holds back activation alone, not
        // the cover fade.
        if (waitsForActivation && allowActiveNewScene && (!checkMinStayTime || minTransitionStayLeft <= 0))
            load->allowActivation = true;
        co_await engine::WaitNextFrame();
    }
}

// Wraps a step for a holder that may outlive the helper: the Ref is checked at the call, and with
// the helper gone nothing runs.
VeskSceneTransitionHelper::Callback VeskSceneTransitionHelper::Later(Step step) {
    return [self = SelfRef<VeskSceneTransitionHelper>(), step] {
        if (VeskSceneTransitionHelper* helper = self.Get()) (helper->*step)();
    };
}

// Covering is the mask's FadeIn, uncovering its FadeOut. Without a mask the step runs before this
// returns, so state that the step changes must be set before the call.
void VeskSceneTransitionHelper::FadeMask(bool cover, float time, Step then) {
    VeskFadingUI* mask = maskUI.Get();
    if (!mask) {
        if (then) (this->*then)();
        return;
    }
    Callback finished = then ? Later(then) : nullptr;
    if (cover)
        mask->FadeIn(time, std::move(finished));
    else
        mask->FadeOut(time, std::move(finished));
}

// Switches the mask's whole object; SetEnabled elsewhere stops just the fading component and
// leaves the mask on screen.
void VeskSceneTransitionHelper::SetMaskActive(bool active) {
    if (maskUI) maskUI->Object().SetActive(active);
}

TQ_REGISTER_COMPONENT(VeskSceneTransitionHelper, engine::Component) {
    type.Field("maskUI", &VeskSceneTransitionHelper::maskUI);
    type.Field("maskFadeInTime", &VeskSceneTransitionHelper::maskFadeInTime);
    type.Field("maskFadeOutTime", &VeskSceneTransitionHelper::maskFadeOutTime);
    type.Field("autoFadoueInNewScene", &VeskSceneTransitionHelper::autoFadoueInNewScene);
    type.Field("useTransitionScene", &VeskSceneTransitionHelper::useTransitionScene);
    type.Field("transitionSceneName", &VeskSceneTransitionHelper::transitionSceneName);
    type.Field("sceneFadeInTime", &VeskSceneTransitionHelper::sceneFadeInTime);
    type.Field("sceneFadeOutTime", &VeskSceneTransitionHelper::sceneFadeOutTime);
    type.Field("minTransitionSceneStayTime", &VeskSceneTransitionHelper::minTransitionSceneStayTime);
    type.Field("minTransitionStayLeft", &VeskSceneTransitionHelper::minTransitionStayLeft);
    type.Field("allowActiveNewScene", &VeskSceneTransitionHelper::allowActiveNewScene);
    // The cast picks the overload with the name alone, which uses the helper's own mask times.
    type.Operation("StartLoadingScene",
                   static_cast<void (VeskSceneTransitionHelper::*)(const std::string&)>(
                       &VeskSceneTransitionHelper::StartLoadingScene));
    type.Operation("AllowFade", &VeskSceneTransitionHelper::AllowFade);
    type.Property("IsInTransition", &VeskSceneTransitionHelper::IsInTransition);
}

}  // namespace VeskUtils
