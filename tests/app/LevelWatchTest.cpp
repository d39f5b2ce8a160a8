// play --watch: a level whose files are rewritten between frames reloads,
// keeps the player's place and progress, and survives a file that does not load.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <sstream>

#include "app/GameSession.h"
#include "app/LevelWatch.h"
#include "engine/base/Log.h"
#include "engine/core/StateDump.h"
#include "engine/render/NoticeBanner.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/Texture.h"
#include "game/EventsManager.h"
#include "game/GameController.h"
#include "game/Inventory.h"
#include "player/PlayerCharacter.h"
#include "tests/app/AppRunner.h"
#include "tests/support/TempDataFolder.h"

namespace {

using engine::Json;

// Plays the bundled game inside the test process on a private copy of its data, rewrites files
// under it and checks how a LevelWatch takes the change. Start has to come first, as it fills the
// scene file's path, the parsed original, the game and the watch that the other helpers use. After
// it a test edits a file, lets RunFrames drive game and watch together, then looks at the scene,
// the captured log and the notice. Player, inventory and events are reached through static
// instances, so they show whichever game is running. The last test starts the real executable
// instead and reads its state dump.
std::string ReadAll(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The bundled game in a folder of its own, started at a level with a watch.
class LevelWatchTest : public ::testing::Test {
protected:
    // Returns void because the ASSERT macros can only be used in such a function.
    void Start(LevelWatch::Placement placement) {
        std::filesystem::copy(TAPQUEST_SOURCE_DIR "/data", folder.root / "data",
                              std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
        folder.SkipFirstTimeOpening();
        sceneFile = folder.root / "data/scenes/Level_1_2.json";
        original = Json::parse(ReadAll(sceneFile));
        // Added before the game starts, so that errors from loading the level are caught as well.
        // The lambda holds `this`, so the sink has to be removed before the fixture goes away.
        sink = engine::Log::AddSink([this](engine::LogLevel level, const std::string& line) {
            (level == engine::LogLevel::Error ? errors : lines).push_back(line);
        });
        PlayOptions options;
        options.headless = true;
        options.scene = "Level_1_2";
        options.dataFolder = (folder.root / "data").string();
        options.saveFolder = (folder.root / "save").string();
        auto started = StartGame(options, {});
        ASSERT_TRUE(started) << started.Message();
        game = std::move(*started);
        watch = std::make_unique<LevelWatch>(*game, placement);
        // Lets the level run for a while and then demands an empty error list, so that a later
        // count of one error can only come from a test's own edit.
        RunFrames(30);
        ASSERT_TRUE(errors.empty()) << errors.front();
    }
    void TearDown() override {
        // The watch was made from a reference to the game, so it goes first. The sink goes last,
        // since lines logged while the game shuts down still need the vectors it writes to.
        watch.reset();
        game.reset();
        engine::Log::RemoveSink(sink);
    }

    // As the headless runner does: a look every few frames, the frame, the watch's follow-up.
    void RunFrames(int count) {
        for (int i = 0; i < count; ++i) {
            // The rhythm follows the game's frame count and not `i`, so it carries on unbroken
            // from one RunFrames call to the next. The look comes before the frame and AfterFrame
            // behind it, and a reload may need frames after the look that noticed the edit.
            if ((game->Clock().FrameCount() + 1) % LevelWatch::kFramesBetweenLooks == 0) watch->Look();
            game->RunFrame(kFixedFrameTime);
            watch->AfterFrame();
        }
    }
    // Writes the scene file with `extra` objects added, later than any look so far.
    void WriteScene(const Json& extra) {
        // Starts from the original each time, so edits do not pile up: an object given in one call
        // is gone after the next unless it is passed again.
        Json scene = original;
        for (const Json& object : extra) scene["objects"].push_back(object);
        const auto before = std::filesystem::last_write_time(sceneFile);
        // The unnamed stream is closed at the end of this statement. A stream still open on the
        // next line could write its text later and replace the time set there.
        std::ofstream(sceneFile) << scene.dump(2);
        // Two edits may come so close together that the file system gives them the same time.
        // Moving on from the file's last time makes each edit distinct: t, then t + 2 s, then t +
        // 4 s.
        std::filesystem::last_write_time(sceneFile, before + std::chrono::seconds(2));
    }
    engine::Vector2 PlayerAt() const {
        // Without a player the answer is a place far outside the expected ones, so a position
        // check fails with a readable number instead of following a null pointer.
        const PlayerCharacter* player = PlayerCharacter::Instance.Get();
        return player ? player->GetTransform().Position().XY() : engine::Vector2{-999, -999};
    }
    // Searches the lines below Error level only; errors are kept apart in `errors`.
    bool Logged(const std::string& text) const {
        for (const std::string& line : lines)
            if (line.find(text) != std::string::npos) return true;
        return false;
    }

    testsupport::TempDataFolder folder;
    std::filesystem::path sceneFile;
    Json original;
    int sink = 0;
    std::vector<std::string> lines, errors;
    // Declared before the watch, so that it is also destroyed after it, members being destroyed in
    // reverse order.
    std::unique_ptr<engine::Engine> game;
    std::unique_ptr<LevelWatch> watch;
};

TEST_F(LevelWatchTest, AnEditReloadsTheLevelAndABrokenOneLeavesItAsItWas) {
    Start(LevelWatch::Placement::WhereThePlayerStands);
    // Kept to compare addresses after the reload; it must not be followed once the level has been
    // built again.
    PlayerCharacter* firstPlayer = PlayerCharacter::Instance.Get();
    ASSERT_NE(firstPlayer, nullptr);
    // Moved off the place where the level put the player, so that keeping the place can be told
    // from going back to the start point.
    const engine::Vector2 standing = PlayerAt() + engine::Vector2{1.5f, 0.25f};
    firstPlayer->SetPositionXY({standing.x, standing.y, 0});
    GameController::Inventory->AddItem("Key");
    GameController::EventsManager->SetEventOccured("WatchTestEvent");
    const int startPoint = GameController::Instance->overridePlayerPosition;
    // ReadAll gives an empty text for a missing file as well as for an empty one, so whether the
    // save exists is remembered separately.
    const bool saved = std::filesystem::exists(folder.SaveFile());
    const std::string save = ReadAll(folder.SaveFile());
    // Start has already logged the arrival at the west door; without this the check that the event
    // is not run again would find that old line.
    lines.clear();

    // A good edit: the new object is there, the player where it stood, the progress kept.
    WriteScene(Json::array({{{"name", "WatchMarker"}, {"position", {1, 2, 0}}}}));
    RunFrames(20);
    ASSERT_FALSE(watch->Reloading());
    ASSERT_TRUE(errors.empty()) << errors.front();
    engine::SceneObject* marker = game->ActiveScene().Find("WatchMarker");
    ASSERT_NE(marker, nullptr);
    EXPECT_NE(PlayerCharacter::Instance.Get(), firstPlayer) << "the level was built again";
    EXPECT_NEAR(PlayerAt().x, standing.x, 1e-4);
    EXPECT_NEAR(PlayerAt().y, standing.y, 1e-4);
    EXPECT_TRUE(GameController::Inventory->Contains("Key"));
    EXPECT_TRUE(GameController::EventsManager->CheckEventOccured("WatchTestEvent"));
    EXPECT_EQ(GameController::Instance->overridePlayerPosition, startPoint) << "a later save names the start point";
    EXPECT_FALSE(Logged("came in through the west door")) << "the start point's event is not run again";
    EXPECT_TRUE(Logged("Reloaded Level_1_2 after changes to scenes/Level_1_2.json"));

    // A broken edit: one error naming the file and the place, the level untouched, the notice shown.
    WriteScene(Json::array({{{"name", "WatchMarker"}, {"position", {1, 2, 0}}},
                            {{"name", "Broken"}, {"components", {{{"type", "NoSuchComponent"}}}}}}));
    RunFrames(20);
    // Exactly one: the broken file is reported once, not again at each look while it stays broken.
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("scenes/Level_1_2.json"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("Broken"), std::string::npos) << errors[0];
    // The same address as before shows that the old objects were left alone, not rebuilt from the
    // last good file.
    EXPECT_EQ(game->ActiveScene().Find("WatchMarker"), marker);
    EXPECT_EQ(game->ActiveScene().Find("Broken"), nullptr);
    const std::string notice = engine::DumpState(*game)["notice"].get<std::string>();
    EXPECT_NE(notice.find(errors[0]), std::string::npos) << notice;

    // Mended: it reloads, and the notice goes.
    WriteScene(Json::array({{{"name", "WatchMarker"}, {"position", {3, 4, 0}}}}));
    RunFrames(20);
    EXPECT_EQ(errors.size(), 1u);
    marker = game->ActiveScene().Find("WatchMarker");
    ASSERT_NE(marker, nullptr);
    // The marker stood at (1, 2) until now, so (3, 4) proves that the mended file was read.
    EXPECT_EQ(marker->GetTransform().Position().XY(), (engine::Vector2{3, 4}));
    EXPECT_EQ(game->Service<engine::NoticeBanner>().Text(), "");
    EXPECT_NEAR(PlayerAt().x, standing.x, 1e-4);
    EXPECT_TRUE(GameController::Inventory->Contains("Key"));

    EXPECT_EQ(std::filesystem::exists(folder.SaveFile()), saved);
    EXPECT_EQ(ReadAll(folder.SaveFile()), save) << "a reload neither reads nor writes the save";
}

TEST_F(LevelWatchTest, TheStartPointIsUsedWhenAskedFor) {
    Start(LevelWatch::Placement::StartPoint);
    const engine::Vector2 start = PlayerAt();
    // Two units away from the start, so that the check on x fails if the reload leaves the player
    // standing there.
    PlayerCharacter::Instance->SetPositionXY({start.x + 2, start.y, 0});
    lines.clear();
    WriteScene(Json::array({{{"name", "WatchMarker"}}}));
    RunFrames(20);
    ASSERT_NE(game->ActiveScene().Find("WatchMarker"), nullptr);
    EXPECT_NEAR(PlayerAt().x, start.x, 1e-4);
    // The opposite of the other placement: coming in at the start point runs its event again. The
    // lines were cleared above, so this one is from the reload.
    EXPECT_TRUE(Logged("came in through the west door"));
}

TEST_F(LevelWatchTest, AnEditDuringTheGamesOwnChangeOfSceneDoesNotTakeThePlayerBack) {
    Start(LevelWatch::Placement::WhereThePlayerStands);
    // No frame runs between this request and the edit below, so the file of the level being left
    // changes while the game is on its way to the next one.
    GameController::Instance->LoadScene("Level_1_3", 0);
    WriteScene(Json::array({{{"name", "WatchMarker"}}}));
    // Long enough for the change of scene to finish and for the watch to look at the files again
    // afterwards.
    RunFrames(600);
    EXPECT_EQ(game->ActiveScene().Name(), "Level_1_3");
    EXPECT_FALSE(Logged("Reloaded"));
}

TEST_F(LevelWatchTest, AnEditedTemplateOrPictureIsReadAgain) {
    Start(LevelWatch::Placement::WhereThePlayerStands);
    // A template the level uses, broken: the error names the template's file.
    const std::filesystem::path templates = folder.root / "data/templates";
    std::string used;
    // dump() without an indent writes no spaces, which is why the text searched for has none after
    // the colon. The folder's order is not fixed, so the template found may differ between
    // machines, and the checks below build their texts from `used`.
    for (const auto& entry : std::filesystem::directory_iterator(templates))
        if (original.dump().find("\"template\":\"" + entry.path().stem().string() + "\"") != std::string::npos) {
            used = entry.path().stem().string();
            break;
        }
    ASSERT_FALSE(used.empty());
    const std::filesystem::path file = templates / (used + ".json");
    const std::string text = ReadAll(file);
    const auto before = std::filesystem::last_write_time(file);
    std::ofstream(file) << "{ not json";
    RunFrames(20);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("templates/" + used + ".json"), std::string::npos) << errors[0];
    EXPECT_NE(game->Service<engine::NoticeBanner>().Text(), "");

    std::ofstream(file) << text;
    std::filesystem::last_write_time(file, before + std::chrono::seconds(2));
    RunFrames(20);
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_EQ(game->Service<engine::NoticeBanner>().Text(), "");
    EXPECT_TRUE(Logged("Reloaded Level_1_2 after changes to templates/" + used + ".json"));

    // A picture drawn in the level, redrawn at another size: the level shows the new one.
    std::string object, picture;
    // Takes the first sprite in the level whose texture has an SVG file of the same name. Objects
    // in a kept scene are passed over, because the redrawn one is looked up in the active scene
    // below.
    for (engine::SpriteRenderer* renderer : game->FindAllInScenes<engine::SpriteRenderer>())
        if (renderer->sprite && renderer->sprite->texture && !renderer->Object().GetScene()->IsKept() &&
            std::filesystem::exists(folder.root / "data/sprites" / (renderer->sprite->texture->name + ".svg"))) {
            // The path is kept instead of the renderer, since the reload builds the level's
            // objects anew and the pointer would be left dangling.
            object = renderer->Object().IndexedPath();
            picture = renderer->sprite->texture->name;
            break;
        }
    ASSERT_FALSE(picture.empty());
    const std::filesystem::path svg = folder.root / "data/sprites" / (picture + ".svg");
    const auto drawn = std::filesystem::last_write_time(svg);
    std::ofstream(svg) << R"(<svg xmlns="http://www.w3.org/2000/svg" width="37" height="23">)"
                       << R"(<rect width="37" height="23" fill="red"/></svg>)";
    std::filesystem::last_write_time(svg, drawn + std::chrono::seconds(2));
    RunFrames(20);
    EXPECT_EQ(errors.size(), 1u);
    engine::SceneObject* redrawn = game->ActiveScene().Find(object);
    ASSERT_NE(redrawn, nullptr) << object;
    const auto* renderer = redrawn->FindComponent<engine::SpriteRenderer>();
    ASSERT_TRUE(renderer && renderer->sprite && renderer->sprite->texture);
    // The new file's width of 37 can be seen here only if the texture was loaded again, not taken
    // from the one already in memory.
    EXPECT_EQ(renderer->sprite->texture->Width(), 37) << picture;
}

}  // namespace

namespace {

// The headless runner makes the watch only when asked, and its dump says what the strip shows.
TEST(LevelWatchRunTest, OnlyAWatchedRunDumpsTheNotice) {
    testsupport::TempDataFolder folder;
    folder.SkipFirstTimeOpening();
    // The same run with and without --watch, each with a dump file of its own so that neither can
    // be mistaken for the other.
    for (const bool watched : {true, false}) {
        const std::filesystem::path dump = folder.root / (watched ? "watched.json" : "plain.json");
        apptest::RunResult run = apptest::RunApp(
            std::string("play --headless --frames 20 --scene Level_1_2 --data '") + TAPQUEST_SOURCE_DIR "/data" +
            "' --save-dir '" + (folder.root / "save").string() + "' --dump-state '" + dump.string() + "'" +
            (watched ? " --watch" : ""));
        ASSERT_EQ(run.status, 0) << run.output;
        const Json state = Json::parse(ReadAll(dump));
        EXPECT_EQ(state.contains("notice"), watched);
        if (watched) {
            // No file is edited during the run, so the notice is present but empty; the plain run
            // has no such entry at all.
            EXPECT_EQ(state["notice"], "");
        }
    }
}

}  // namespace
