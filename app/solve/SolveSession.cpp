/*
 * Runs one level frame by frame without a window and records the input that was fed to it. Start
 * builds the engine, puts the pictures and the carried items and events in place and then loads
 * the scene. Queue and Replay add to the list of recorded events, and Step hands over those due
 * before it runs a frame. Run, Replay and Settle all advance through Step, and stop once it has
 * set leftTo.
 */
#include "app/solve/SolveSession.h"

#include <system_error>

#include "app/GameSession.h"
#include "app/solve/PuzzleState.h"
#include "engine/content/Asset.h"
#include "engine/input/InputScript.h"
#include "engine/navigation/NavSurface.h"
#include "engine/render/Texture.h"
#include "engine/object/Scene.h"
#include "game/EventsManager.h"
#include "game/GameController.h"
#include "game/Inventory.h"
#include "player/PlayerCharacter.h"
#include "utils/VeskSceneTransitionHelper.h"

using namespace engine;

Result<std::unique_ptr<SolveSession>> SolveSession::Start(const SolveSetup& setup, const LevelStart& start) {
    std::error_code error;
    std::filesystem::remove_all(setup.saveFolder, error);
    std::filesystem::create_directories(setup.saveFolder, error);
    if (error) return MakeError(setup.saveFolder.string() + ": cannot make the solver's save folder: " + error.message());
    PlayOptions options = setup.play;
    options.headless = true;
    options.saveFolder = setup.saveFolder.string();
    options.scene = start.scene;
    auto prepared = PrepareGame(options, setup.executable);
    if (!prepared) return prepared.TakeError();
    std::unique_ptr<SolveSession> session(new SolveSession());
    session->engine = std::move(*prepared);
    AssetLibrary& assets = session->engine->Service<AssetLibrary>();
    if (setup.textures->empty()) {
        // If the folder cannot be opened, `error` is set and the loop has no turns. The map then
        // stays empty, and the next session tries again.
        for (const auto& entry : std::filesystem::directory_iterator(session->engine->Config().dataFolder / "sprites", error)) {
            const std::string extension = entry.path().extension().string();
            if (extension != ".svg" && extension != ".png") continue;
            const std::string name = entry.path().stem().string();
            // Pictures are kept by file name without extension, so "gear.svg" becomes "gear". If
            // two files share that name, the first one found stays in the map.
            if (auto texture = assets.Load<Texture>(name)) setup.textures->emplace(name, *texture);
        }
    } else {
        for (const auto& [name, texture] : *setup.textures) assets.Add(name, texture);
    }
    session->level = start.scene;
    session->grid = setup.grid;
    // The start point, items and events are set before LoadScene, so they are already there when
    // the scene's objects are made.
    if (GameController* controller = GameController::Instance.Get()) controller->overridePlayerPosition = start.startPoint;
    if (Inventory* inventory = GameController::Inventory.Get())
        for (const std::string& item : start.items) inventory->AddItem(item);
    if (GameController::EventsManager)
        for (const std::string& event : start.events) GameController::EventsManager->SetEventOccured(event);
    TQ_TRY(session->engine->LoadScene(start.scene));
    // The navigation is built on this thread alone: a trial's copy of the
    // process (ActionTrial.h) has no other threads, and a tile's result does
    // not depend on the thread that builds it.
    for (NavSurface* surface : session->engine->FindAllInScenes<NavSurface>(true)) surface->buildThreads = 1;
    return session;
}

void SolveSession::Queue(nlohmann::json event) {
    // Step raises `frame` before it looks for events, so one queued after frame 40 is stamped 41
    // and fed by the very next Step.
    event["frame"] = frame + 1;
    events.push_back(std::move(event));
}

void SolveSession::Step() {
    ++frame;
    // The events of this frame go through an input script, as in `play`.
    nlohmann::json batch = nlohmann::json::array();
    // Relies on the events being in frame order, as it stops at the first later one. With events
    // at frames 3, 3 and 7, frame 3 takes two and fedUpTo waits at the third until frame 7. Events
    // for frames already past are skipped, not fed late.
    while (fedUpTo < events.size() && events[fedUpTo]["frame"].get<long long>() <= frame) {
        if (events[fedUpTo]["frame"].get<long long>() == frame) batch.push_back(events[fedUpTo]);
        ++fedUpTo;
    }
    if (!batch.empty()) {
        auto script = InputScript::Parse({{"events", batch}}, level + " walkthrough");
        if (script) script->Feed(*engine, frame);
    }
    engine->RunFrame(kFixedFrameTime);
    const std::string& active = engine->ActiveScene().Name();
    auto helper = VeskUtils::VeskSceneTransitionHelper::Instance();
    // The scene shown during a transition is not an exit; leftTo waits for the scene that follows
    // it and then keeps that first name.
    const bool transitionScene = helper && !helper->transitionSceneName.empty() && active == helper->transitionSceneName;
    if (!leftTo && active != level && !active.empty() && !transitionScene) leftTo = active;
}

void SolveSession::Run(long long count) {
    for (long long i = 0; i < count && !leftTo; ++i) Step();
}

void SolveSession::Replay(const nlohmann::json& script, long long untilFrame) {
    // Unlike in Queue, the events keep their own frame numbers, so a script that starts at frame 1
    // needs a session that has not run yet.
    for (const auto& event : script) events.push_back(event);
    while (frame < untilFrame && !leftTo) Step();
}

bool SolveSession::Settle(long long limit) {
    std::string last;
    long long still = 0;
    // Checked every few frames: reading the whole puzzle costs more than a frame.
    constexpr long long kEvery = 5;
    for (long long ran = 0; ran < limit; ran += kEvery) {
        Run(kEvery);
        if (leftTo) return false;
        const PlayerCharacter* player = PlayerCharacter::Instance.Get();
        auto helper = VeskUtils::VeskSceneTransitionHelper::Instance();
        const bool busy = (player && (!player->Controllable() || player->IsMoving())) ||
                          (helper && helper->IsInTransition());
        if (busy) {
            // Being busy undoes the stillness counted so far, and with `last` cleared the count
            // starts over at the next reading.
            still = 0;
            last.clear();
            continue;
        }
        std::string key = ReadPuzzleState(*engine, grid).Key();
        // The first reading of a state counts as 0 and each equal one adds 5, so 20 still frames
        // take five equal readings, 25 frames in all. A changed key starts again at 0.
        still = key == last ? still + kEvery : 0;
        last = std::move(key);
        if (still >= kStillFrames) return true;
    }
    return false;
}
