#include "app/solve/SolveSession.h"

#include <fstream>
#include <system_error>

#include "app/GameSession.h"
#include "app/solve/PuzzleState.h"
#include "engine/input/InputScript.h"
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
    // The first-time opening belongs to a fresh installation, not to a puzzle.
    {
        std::ofstream preferences(setup.saveFolder / "preferences.json");
        preferences << R"({"FirstTimePlay": 0})";
    }
    PlayOptions options = setup.play;
    options.headless = true;
    options.saveFolder = setup.saveFolder.string();
    options.scene = start.scene;
    auto prepared = PrepareGame(options, setup.executable);
    if (!prepared) return prepared.TakeError();
    std::unique_ptr<SolveSession> session(new SolveSession());
    session->engine = std::move(*prepared);
    session->level = start.scene;
    session->grid = setup.grid;
    if (GameController* controller = GameController::Instance.Get()) controller->overridePlayerPosition = start.startPoint;
    if (Inventory* inventory = GameController::Inventory.Get())
        for (const std::string& item : start.items) inventory->AddItem(item);
    if (GameController::EventsManager)
        for (const std::string& event : start.events) GameController::EventsManager->SetEventOccured(event);
    TQ_TRY(session->engine->LoadScene(start.scene));
    return session;
}

void SolveSession::Queue(nlohmann::json event) {
    event["frame"] = frame + 1;
    events.push_back(std::move(event));
}

void SolveSession::Step() {
    ++frame;
    // The events of this frame go through an input script, as in `play`.
    nlohmann::json batch = nlohmann::json::array();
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
    const bool transitionScene = helper && !helper->transitionSceneName.empty() && active == helper->transitionSceneName;
    if (!leftTo && active != level && !active.empty() && !transitionScene) leftTo = active;
}

void SolveSession::Run(long long count) {
    for (long long i = 0; i < count && !leftTo; ++i) Step();
}

void SolveSession::Replay(const nlohmann::json& script, long long untilFrame) {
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
        std::string key = ReadPuzzleState(*engine, grid).Key();
        still = !busy && key == last ? still + kEvery : 0;
        last = std::move(key);
        if (still >= kStillFrames) return true;
    }
    return false;
}
