#include "app/LevelWatch.h"

#include <typeindex>

#include "engine/audio/AudioClip.h"
#include "engine/base/Log.h"
#include "engine/content/Asset.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/core/Engine.h"
#include "engine/input/PointerInput.h"
#include "engine/render/NoticeBanner.h"
#include "engine/render/Texture.h"
#include "game/GameController.h"
#include "player/PlayerCharacter.h"
#include "utils/VeskSceneTransitionHelper.h"

using namespace engine;

namespace {
const std::vector<std::string> kWatchedFolders = {"scenes", "templates", "items", "sprites", "materials", "animators"};
const std::vector<std::string> kWatchedExtensions = {".json", ".svg", ".png"};

struct ChangedFile {
    std::string folder;  // "sprites"
    std::string name;    // "apple": the asset or template name
};

ChangedFile Split(const std::string& relative) {
    const std::size_t slash = relative.find('/');
    const std::string rest = relative.substr(slash + 1);
    return {relative.substr(0, slash), std::filesystem::path(rest).replace_extension().generic_string()};
}

std::string ListOf(const std::vector<std::string>& files) {
    constexpr std::size_t kNamed = 3;
    std::string list;
    for (std::size_t i = 0; i < files.size() && i < kNamed; ++i) list += (i ? ", " : "") + files[i];
    if (files.size() > kNamed) list += " and " + std::to_string(files.size() - kNamed) + " more";
    return list;
}
}  // namespace

LevelWatch::LevelWatch(Engine& engine, Placement placement)
    : engine(engine), placement(placement), watch(engine.Config().dataFolder, kWatchedFolders, kWatchedExtensions) {
    engine.Service<NoticeBanner>();
    sceneHook = engine.activeSceneChanged.Add(
        [this](const std::string& /*previous*/, Scene& scene) { OnSceneActivated(scene); });
}

std::unique_ptr<LevelWatch> LevelWatch::For(const PlayOptions& options, Engine& engine) {
    if (!options.watch) return nullptr;
    return std::make_unique<LevelWatch>(engine, options.watchFromStart ? Placement::StartPoint
                                                                       : Placement::WhereThePlayerStands);
}

LevelWatch::~LevelWatch() { engine.activeSceneChanged.Remove(sceneHook); }

void LevelWatch::Look() {
    if (stage != Stage::Idle) return;
    // The game is on its way to another scene: reloading this one would
    // take the player back. The look after the change sees the edit.
    const VeskUtils::VeskSceneTransitionHelper* transition = VeskUtils::VeskSceneTransitionHelper::Instance().Get();
    if (transition && transition->IsInTransition()) return;
    std::vector<std::string> changed = watch.Changes();
    if (changed.empty()) return;
    ForgetChanged(changed);
    const std::string running = engine.ActiveScene().Name();
    bool concernsLevel = false;
    for (const std::string& file : changed) {
        const ChangedFile split = Split(file);
        concernsLevel = concernsLevel || split.folder != "scenes" || split.name == running;
    }
    if (!concernsLevel) return;
    sceneName = running;
    changes = std::move(changed);
    RememberPlayer();
    load = engine.LoadSceneAsync(sceneName);
    stage = Stage::Loading;
}

void LevelWatch::ForgetChanged(const std::vector<std::string>& changed) {
    std::vector<ChangedFile> files;
    bool assetsChanged = false;
    for (const std::string& file : changed) {
        files.push_back(Split(file));
        // A template holds its file's text and resolves what it names when
        // it builds: only the changed ones go.
        if (files.back().folder == "templates") engine.Service<TemplateLibrary>().Forget(files.back().name);
        assetsChanged = assetsChanged || files.back().folder != "scenes";
    }
    if (!assetsChanged) return;
    // An asset read from a JSON file holds the assets and templates it names
    // (an item its sprite and template, a sprite its texture), so all of them
    // go; decoded images and sounds are costly to make again and hold
    // nothing, so only the changed ones do.
    engine.Service<AssetLibrary>().ForgetWhere([&files](std::type_index type, const std::string& name) {
        if (type != typeid(Texture) && type != typeid(AudioClip)) return true;
        const TypeInfo* info = TypeRegistry::Find(type);
        for (const ChangedFile& file : files)
            if (info && file.folder == info->assetFolder && file.name == name) return true;
        return false;
    });
}

void LevelWatch::RememberPlayer() {
    const PlayerCharacter* player = PlayerCharacter::Instance.Get();
    hadPlayer = player != nullptr;
    if (player) playerAt = player->GetTransform().Position().XY();
}

void LevelWatch::OnSceneActivated(Scene& scene) {
    if (stage != Stage::Loading || scene.Name() != sceneName) return;
    GameController* controller = GameController::Instance.Get();
    placedByController = placement == Placement::WhereThePlayerStands && hadPlayer && controller;
    if (!placedByController) return;
    // The game's own way to enter a level at a position rather than a start
    // point (-1), for the new level's first frame only: a save made later
    // names the start point as before.
    previousStartPoint = controller->overridePlayerPosition;
    previousPlayerPosition = controller->playerPosition;
    controller->overridePlayerPosition = -1;
    controller->playerPosition = playerAt;
}

void LevelWatch::AfterFrame() {
    NoticeBanner& banner = engine.Service<NoticeBanner>();
    if (!banner.Text().empty() && engine.Service<PointerInput>().IsPressed()) banner.Clear();
    if (stage == Stage::Placing) {
        FinishPlacing();
        banner.Clear();
    } else if (stage == Stage::Loading && !load->IsDone()) {
        // The old level still plays until the new one replaces it.
        RememberPlayer();
    } else if (stage == Stage::Loading && load->Failed()) {
        // The engine logged the loader's error (file, place, what is wrong).
        banner.Show("Not reloaded: " + load->ErrorMessage());
        stage = Stage::Idle;
        load.reset();
    } else if (stage == Stage::Loading) {
        // Replaced in this frame; the new level's first frame is the next one.
        stage = Stage::Placing;
        load.reset();
    }
}

void LevelWatch::FinishPlacing() {
    stage = Stage::Idle;
    if (placedByController) {
        if (GameController* controller = GameController::Instance.Get()) {
            controller->overridePlayerPosition = previousStartPoint;
            controller->playerPosition = previousPlayerPosition;
        }
        // The pose moved the character; its navigation agent plans the next
        // walk from where it stands, not from the scene file's position.
        if (PlayerCharacter* player = PlayerCharacter::Instance.Get())
            if (NavAgent* agent = player->NavmeshAgent().Get()) agent->Warp(playerAt);
        placedByController = false;
    }
    Log::Info("Reloaded " + sceneName + " after changes to " + ListOf(changes));
}
