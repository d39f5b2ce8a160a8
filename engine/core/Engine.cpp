#include "engine/core/Engine.h"

#include <algorithm>

#include "engine/animation/AnimatorSystem.h"
#include "engine/audio/Audio.h"
#include "engine/base/Log.h"
#include "engine/camera/Screen.h"
#include "engine/content/Asset.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/content/Preferences.h"
#include "engine/content/SceneLoader.h"
#include "engine/input/BackKey.h"
#include "engine/input/PointerInput.h"
#include "engine/localization/Localization.h"
#include "engine/navigation/Navigation.h"
#include "engine/object/ObjectInternals.h"
#include "engine/physics/Physics2D.h"
#include "engine/render/DebugOverlay.h"
#include "engine/render/Renderer.h"
#include "engine/sched/Scheduler.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Engine::Engine(EngineConfig config) : EngineContext(std::move(config)) {}

const std::vector<std::type_index>& Engine::ServiceOrder() {
    // The back key before pointer events, so a press that closes a dialog
    // does so before a tap of the same frame reaches it; input before the
    // scheduler, so a routine waiting for a tap resumes in the frame of the
    // tap; the scheduler before audio and navigation, so a sound or a walk
    // a routine starts begins in that frame; animators after all of them,
    // so they show the frame's state; the UI's end of frame last. Only these
    // have hooks today; the rest are listed so that every engine service has
    // its place.
    static const std::vector<std::type_index> order = {
        typeid(BackKey),      typeid(PointerInput), typeid(Physics2D),       typeid(Scheduler),
        typeid(Audio),        typeid(Navigation),   typeid(AnimatorSystem),  typeid(UiSystem),
        typeid(Renderer),     typeid(DebugOverlay), typeid(Screen),          typeid(Localization),
        typeid(TemplateLibrary), typeid(AssetLibrary), typeid(Preferences),
    };
    return order;
}

void Engine::RefreshServiceOrder() {
    if (serviceOrder.size() == services.size()) return;
    const std::vector<std::type_index>& order = ServiceOrder();
    for (std::size_t made = serviceOrder.size(); made < services.size(); ++made) {
        EngineService& service = *services[made];
        const auto listed = std::find(order.begin(), order.end(), std::type_index(typeid(service)));
        const std::size_t rank = listed == order.end() ? 0 : 1 + static_cast<std::size_t>(listed - order.begin());
        serviceOrder.push_back({rank, made, &service});
    }
    std::sort(serviceOrder.begin(), serviceOrder.end(), [](const OrderedService& a, const OrderedService& b) {
        return a.rank != b.rank ? a.rank < b.rank : a.made < b.made;
    });
}

template <class Hook>
void Engine::ForEachService(Hook hook) {
    RefreshServiceOrder();
    for (std::size_t i = 0; i < serviceOrder.size(); ++i) {
        const OrderedService called = serviceOrder[i];
        const std::size_t made = services.size();
        hook(*called.service);
        if (services.size() == made) continue;
        // New services were sorted in: go on after the one just called.
        RefreshServiceOrder();
        i = static_cast<std::size_t>(
            std::find_if(serviceOrder.begin(), serviceOrder.end(),
                         [&](const OrderedService& entry) { return entry.made == called.made; }) -
            serviceOrder.begin());
    }
}

Engine::~Engine() {
    // Tear down without lifecycle calls into half-destroyed services: scenes
    // first (components may still reach services), then services.
    for (auto& load : pendingLoads) load->RunnerState().scene.reset();
    pendingLoads.clear();
    scenes.clear();
    keptScene.reset();
    serviceOrder.clear();
    services.clear();
}

Result<void> Engine::LoadProject() {
    std::filesystem::path file = config.dataFolder / "project.json";
    if (!std::filesystem::exists(file)) return MakeError(file.string() + ": missing");
    auto loaded = Project::Load(file);
    if (!loaded) return loaded.TakeError();
    project = std::move(*loaded);
    return {};
}

void Engine::RunFirstFrameSteps() {
    // Components enabled by another's first-frame step get theirs in this
    // same step: the queue is read until it is empty.
    runningFirstFrameSteps = true;
    for (std::size_t i = 0; i < firstFrameQueue.size(); ++i) {
        Component* component = firstFrameQueue[i];
        if (!component) continue;
        ComponentAccess::RunFirstFrame(*component);
    }
    firstFrameQueue.clear();
    runningFirstFrameSteps = false;
}

template <class Hook>
#if defined(__GNUC__) && !defined(__clang__)
// Only components that override a hook are listed for it, so GCC's guess
// that a call goes to the base's empty hook is never right, and testing it
// costs a compare and a branch per component.
__attribute__((optimize("no-devirtualize-speculatively")))
#endif
void Engine::ForEachStartedLive(HookList list, Hook hook) {
    // Components added during the pass wait for their first-frame step. A
    // hook may add components, and the list may move: it is read anew for
    // each slot.
    const std::vector<Component*>& calls = hookCalls[list];
    const std::size_t count = calls.size();
    for (std::size_t i = 0; i < count; ++i) hook(*calls[i]);
}

void Engine::RunFixedSteps(float deltaTime) {
    fixedAccumulator += deltaTime;
    int steps = 0;
    const double step = clock.FixedStep();
    while (fixedAccumulator + 1e-7 >= step && steps < maxFixedStepsPerFrame) {
        fixedAccumulator -= step;
        ++steps;
        clock.SetInFixedStep(true);
        ForEachStartedLive(kFixedStepList, [](Component& c) { ComponentAccess::FixedStep(c); });
        ForEachService([this](EngineService& service) { service.PhysicsStep(clock.FixedStep()); });
        clock.SetInFixedStep(false);
    }
    if (steps == maxFixedStepsPerFrame && fixedAccumulator >= step) fixedAccumulator = 0;
}

void Engine::RunFrame(float deltaTime) {
    clock.StartFrame(deltaTime);

    RunFirstFrameSteps();                                                   // 1
    RunFixedSteps(deltaTime);                                               // 2
    ForEachService([](EngineService& service) { service.ProcessInput(); });                // 3
    ForEachStartedLive(kFrameList, [](Component& c) { ComponentAccess::Frame(c); });       // 4
    ForEachService([deltaTime](EngineService& service) { service.Tick(deltaTime); });     // 5
    ForEachStartedLive(kAfterFrameList, [](Component& c) { ComponentAccess::AfterFrame(c); });  // 6
    ProcessSceneLoads();                                                    // 7
    ProcessDestroyQueue();                                                  // 8
    ForEachService([](EngineService& service) { service.EndOfFrame(); });
    CompactComponentList();
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(const std::string& name) {
    auto load = std::make_shared<SceneLoad>(name);
    pendingLoads.push_back(load);
    return load;
}

Result<void> Engine::LoadScene(const std::string& name) {
    auto built = SceneLoader(*this).BuildScene(name);
    if (!built) {
        Log::Error(built.Message());
        return built.TakeError();
    }
    ActivateLoadedScene(std::move(*built));
    return {};
}

void Engine::ProcessSceneLoads() {
    while (!pendingLoads.empty()) {
        std::shared_ptr<SceneLoad> load = pendingLoads.front();
        SceneLoad::State& state = load->RunnerState();
        if (state.progress == 0 && !state.done) {
            auto built = SceneLoader(*this).BuildScene(state.sceneName);
            if (!built) {
                state.error = built.Message();
                state.done = true;
                Log::Error(state.error);
                pendingLoads.erase(pendingLoads.begin());
                continue;
            }
            state.scene = std::move(*built);
            state.progress = 0.9f;
            state.loadedFrame = clock.FrameCount();
            return;
        }
        if (load->allowActivation && state.loadedFrame < clock.FrameCount()) {
            pendingLoads.erase(pendingLoads.begin());
            ActivateLoadedScene(std::move(state.scene));
            state.progress = 1;
            state.done = true;
            continue;
        }
        return;
    }
}

void Engine::ActivateLoadedScene(std::unique_ptr<Scene> scene) {
    std::string previousName = activeScene ? activeScene->Name() : std::string();
    // Unload every scene but the kept objects; their components get their
    // disable and destroy steps now.
    std::vector<std::unique_ptr<Scene>> unloading = std::move(scenes);
    scenes.clear();
    for (auto& old : unloading) {
        std::vector<SceneObject*> roots;
        for (const auto& root : old->Roots()) roots.push_back(root.get());
        DestroyNow(roots);
    }
    // Scenes loaded one after another without a frame between them (tools,
    // tests) would otherwise keep an empty entry per unloaded component.
    if (!runningFirstFrameSteps) CompactFirstFrameQueue();
    activeScene = scene.get();
    scenes.push_back(std::move(scene));
    SceneAccess::SetLive(*activeScene, true);
    activeSceneChanged.Invoke(previousName, *activeScene);
}

void Engine::ProcessDestroyQueue() {
    // Hooks may destroy more; read both queues until they are empty.
    while (!destroyQueue.empty() || !componentDestroyQueue.empty()) {
        std::vector<Ref<Component>> components = std::move(componentDestroyQueue);
        componentDestroyQueue.clear();
        for (const Ref<Component>& ref : components)
            if (Component* component = ref.Get()) DestroyComponentNow(*component);
        std::vector<Ref<SceneObject>> objects = std::move(destroyQueue);
        destroyQueue.clear();
        for (const Ref<SceneObject>& ref : objects)
            if (SceneObject* object = ref.Get()) DestroyNow({object});
    }
}

}  // namespace engine
