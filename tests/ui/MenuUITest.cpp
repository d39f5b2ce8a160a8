// The main menu: continue only for a readable save; the advertisement offer
// only after a fetch from the remote source switched "EnableAds" on; the
// showing, which grants the upgrade only when watched to the end; and the
// countdown while the upgrade lasts.
#include "ui/MenuUI.h"

#include <gtest/gtest.h>

#include "engine/base/Log.h"
#include "engine/input/BackKey.h"
#include "engine/ui/Text.h"
#include "game/AdvertisementScreen.h"
#include "game/BuiltInAdsService.h"
#include "game/GameSaveManager.h"
#include "tests/game/GameTestSupport.h"
#include "tests/support/LocalHttpServer.h"

namespace {

// A small menu scene and an advertisement template are written to a temporary folder, and the menu
// is run against a configuration served on the loopback interface. A fetched "EnableAds" leads to
// the ads service being initialized, then to the offer, the showing and, if it is watched to the
// end, the upgrade held by GameController. OpenMenu has to come before anything that uses `menu`.
// Time passes only through Run, which moves the engine's frames and the game clock together. Steps
// that leave nothing visible are checked through the lines collected in `log`.
const char* kMenu = R"({"objects": [
  {"name": "GameController", "components": [
    {"type": "GameController"}, {"type": "GameSaveManager"}, {"type": "Inventory"}]},
  {"name": "Menu", "components": [{"type": "Canvas"},
    {"type": "MenuUI", "continueRef": "Menu/Continue", "adsObject": "Menu/WatchAd", "ugradeInfoObj": "Menu/Info",
     "upgradeCountdownTimerText": "Menu/Info/Countdown"}],
   "children": [
    {"name": "Continue"},
    {"name": "WatchAd"},
    {"name": "Info", "children": [{"name": "Countdown", "components": [{"type": "UiRect"}, {"type": "Text"}]}]}]}]})";

// The tests' run times rest on these numbers: a showing lasts 5 s, so running 5 s or more after it
// has begun takes it past its end.
const char* kScreen = R"({"name": "Advertisement", "components": [
  {"type": "AdvertisementScreen", "duration": 5, "skippableAfter": 1}]})";

class MenuUITest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        folder.Write("project.json", R"({"scenes": ["MenuScene"]})");
        folder.Write("scenes/MenuScene.json", kMenu);
        folder.Write("templates/Advertisement.json", kScreen);
        sink = engine::Log::AddSink([this](engine::LogLevel, const std::string& line) { log.push_back(line); });
    }
    void TearDown() override {
        // The sink writes to `log`, which is destroyed before `engine` because it is declared
        // after it. Removing the sink here keeps lines logged during the engine's destruction from
        // reaching a dead vector.
        engine::Log::RemoveSink(sink);
        GameTest::TearDown();
    }
    // Opens the menu with the remote configuration at `url` and runs `seconds`.
    void OpenMenu(const std::string& url, double seconds = 1) {
        ASSERT_TRUE(engine.LoadProject());
        // Set after the project is loaded and before the scene is, so that the address is in place
        // when the menu first runs.
        engine.GetProject().remoteConfigUrl = url;
        engine.Service<RemoteConfig>().deliveryDelay = 0.25;
        ASSERT_TRUE(engine.LoadScene("MenuScene"));
        menu = engine.FindObject("Menu")->FindComponent<MenuUI>();
        Run(seconds);
    }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame: 0.1 s gives 6 frames, and 1.0 / 60 gives 1 even
        // if the product falls just short of it.
        for (int i = 0; i < static_cast<int>(seconds * 60 + 0.5); ++i) {
            engine.RunFrame(1.0f / 60);
            // The game clock does not follow the frame time by itself, so it is moved by a
            // sixtieth of a second with each frame.
            gametest::ClockTicks() += VeskUtils::VeskTime::SecToTicks(1) / 60;
        }
    }
    // Reads the object's own flag and ignores its parents. The object must exist, since the result
    // of the search is used unchecked.
    bool Shown(const char* name) const { return engine.FindObject(name)->ActiveSelf(); }
    std::string Countdown() const { return engine.FindObject("Countdown")->FindComponent<engine::Text>()->text; }
    bool Logged(const std::string& line) const { return std::find(log.begin(), log.end(), line) != log.end(); }

    engine::Engine engine{folder.Config()};
    // Must be declared after `engine`, from which it is initialized.
    BuiltInAdsService& ads = engine.Service<BuiltInAdsService>();
    MenuUI* menu = nullptr;
    std::vector<std::string> log;
    int sink = 0;
};

TEST_F(MenuUITest, ContinueIsShownOnlyForASaveThatReads) {
    struct Case {
        const char* what;
        const char* bytes;  // none: no file
        bool shown;
    };
    const Case cases[] = {{"no save file", nullptr, false}, {"an unreadable save", "not a save", false}};
    for (const Case& c : cases) {
        // Each case has its own folder and engine, so no save carries over. The folder is declared
        // first and therefore outlives the engine that uses it.
        gametest::TempFolder own;
        own.Write("project.json", R"({"scenes": ["MenuScene"]})");
        own.Write("scenes/MenuScene.json", kMenu);
        if (c.bytes) std::ofstream(own.SaveFile()) << c.bytes;
        engine::Engine other(own.Config());
        ASSERT_TRUE(other.LoadProject());
        ASSERT_TRUE(other.LoadScene("MenuScene"));
        other.RunFrame(1.0f / 60);
        EXPECT_EQ(other.FindObject("Continue")->ActiveSelf(), c.shown) << c.what;
    }
    OpenMenu("");
    GameController::GameSaveManager->Clear();
    // The first menu opened before the save was cleared, so a new one is loaded to judge the file.
    ASSERT_TRUE(engine.LoadScene("MenuScene"));
    Run(0.1);
    EXPECT_TRUE(Shown("Continue")) << "a cleared save reads";
}

TEST_F(MenuUITest, WithoutRemoteValuesSwitchingAdsOnTheOfferStaysOffAndTheServiceUntouched) {
    struct Case {
        const char* what;
        const char* served;  // none: no URL
        const char* originLine;
    };
    // The case without a fetch has to come first: both share one folder, and fetched values
    // outlive a run, as the next test shows, so default values would no longer be what is used.
    const Case cases[] = {
        {"no fetch", nullptr, "No settings loaded this session; using default values."},
        {"EnableAds false", R"({"EnableAds": false})", "New settings loaded this session; update values accordingly."},
    };
    for (const Case& c : cases) {
        log.clear();
        std::unique_ptr<testsupport::LocalHttpServer> server;
        if (c.served) server = std::make_unique<testsupport::LocalHttpServer>(c.served);
        // With ads switched on the offer is up within 2.5 s in a later test, so its absence after
        // 4 s is not mere delay.
        OpenMenu(server ? server->Url() : "", 4);
        EXPECT_TRUE(Logged(c.originLine)) << c.what;
        EXPECT_TRUE(Logged("EnableAds: False")) << c.what;
        EXPECT_FALSE(Shown("WatchAd")) << c.what;
        EXPECT_FALSE(ads.IsInitialized()) << c.what;
        EXPECT_FALSE(Logged("Initialize Android Ads")) << c.what;
    }
}

TEST_F(MenuUITest, CachedValuesFromAnEarlierRunDoNotSwitchTheOfferOn) {
    {
        testsupport::LocalHttpServer server(R"({"EnableAds": true})");
        engine::Engine earlier(folder.Config());
        earlier.GetProject().remoteConfigUrl = server.Url();
        earlier.Service<RemoteConfig>().deliveryDelay = 0.25;  // waits for the transfer
        earlier.Service<RemoteConfig>().FetchConfigs({}, {});
        // Bounded at 300 frames, or 5 s of frame time, so a fetch that never ends fails the
        // assertion below instead of hanging the test.
        for (int i = 0; i < 300 && earlier.Service<RemoteConfig>().IsFetching(); ++i) earlier.RunFrame(1.0f / 60);
        ASSERT_TRUE(earlier.Service<RemoteConfig>().GetBool("EnableAds", false));
    }
    // The server is gone by now and nothing is expected to answer at this address, so only the
    // values cached in the shared folder are left.
    OpenMenu("http://127.0.0.1:9/config.json", 4);
    EXPECT_TRUE(Logged("No settings loaded this session; using cached values from a previous session."));
    EXPECT_TRUE(Logged("EnableAds: False"));
    EXPECT_FALSE(Shown("WatchAd"));
}

TEST_F(MenuUITest, AnAdvertisementWatchedToTheEndGivesTheUpgradeWithItsCountdown) {
    testsupport::LocalHttpServer server(R"({"EnableAds": true})");
    // Half a second is 30 frames: past the delivery delay of 0.25 s, or 15 frames, but too short
    // for an advertisement to be ready.
    OpenMenu(server.Url(), 0.5);
    EXPECT_TRUE(Logged("EnableAds: True"));
    EXPECT_TRUE(Logged("Initialize Android Ads"));
    EXPECT_FALSE(Shown("WatchAd")) << "not before an advertisement is ready";
    Run(2);
    EXPECT_TRUE(Shown("WatchAd"));
    EXPECT_FALSE(Shown("Info"));

    menu->WatchAdsButtonClicked();
    EXPECT_TRUE(Logged("TryToWatchAds"));
    Run(0.1);
    EXPECT_TRUE(ads.IsShowing());
    EXPECT_FALSE(GameController::Instance->HasAdsUpgrade()) << "not while it plays";
    Run(5);
    EXPECT_TRUE(Logged("Advertisement: finished"));
    ASSERT_TRUE(GameController::Instance->HasAdsUpgrade());
    EXPECT_FALSE(Shown("WatchAd"));
    EXPECT_TRUE(Shown("Info"));

    std::vector<std::string> seen;
    // The upgrade lasts 100 s, so 101 s of frames leaves one to spare and still ends the loop if
    // the upgrade never runs out.
    for (int i = 0; i < 101 * 60 && GameController::Instance->HasAdsUpgrade(); ++i) {
        Run(1.0 / 60);
        // Only changes are kept, so the 60 frames of a second give one entry, and 0:01:40 down to
        // 0:00:01 makes 100 of them.
        if (seen.empty() || seen.back() != Countdown()) seen.push_back(Countdown());
    }
    ASSERT_GE(seen.size(), 100u);
    EXPECT_EQ(seen.front(), "0:01:40");
    EXPECT_EQ(seen[seen.size() - 1], "0:00:01");
    EXPECT_FALSE(GameController::Instance->HasAdsUpgrade());
    Run(0.1);
    EXPECT_TRUE(Shown("WatchAd")) << "offered again after the upgrade ran out";
}

TEST_F(MenuUITest, NothingOfTheMenuAnswersWhileTheAdvertisementPlaysOverIt) {
    testsupport::LocalHttpServer server(R"({"EnableAds": true})");
    OpenMenu(server.Url(), 3);
    ASSERT_TRUE(Shown("WatchAd"));
    // The scene has no dialog, so an attempt to ask the quit question shows up as this log line,
    // which serves as the sign that the menu took the back key.
    const std::string quitAsked = std::string("MenuUI: no dialog to ask ") + MenuUI::QuitQuestionKey;
    menu->WatchAdsButtonClicked();
    Run(0.5);
    ASSERT_TRUE(ads.IsShowing());
    EXPECT_FALSE(Shown("WatchAd")) << "the watch button is not left active beneath the advertisement";
    // Called directly, past the hidden button, so the menu itself has to refuse; the count of one
    // below belongs to the first click.
    menu->WatchAdsButtonClicked();
    engine.Service<engine::BackKey>().Press();
    Run(0.1);
    EXPECT_FALSE(Logged(quitAsked)) << "Escape asks nothing beneath the advertisement";
    EXPECT_EQ(std::count(log.begin(), log.end(), "TryToWatchAds"), 1);

    Run(5);
    ASSERT_FALSE(ads.IsShowing());
    // The same key press now has its effect, which shows that the silence before was due to the
    // showing and not to the test's setup.
    engine.Service<engine::BackKey>().Press();
    Run(0.1);
    EXPECT_TRUE(Logged(quitAsked)) << "the menu takes the back key again once the showing ended";
}

TEST_F(MenuUITest, ASkippedOrFailedShowingGivesNoUpgrade) {
    testsupport::LocalHttpServer server(R"({"EnableAds": true})");
    struct Case {
        BuiltInAdsService::Outcome outcome;
        const char* line;
    };
    const Case cases[] = {{BuiltInAdsService::Outcome::Skip, "Advertisement: skipped"},
                          {BuiltInAdsService::Outcome::Fail, "Advertisement: failed"}};
    OpenMenu(server.Url(), 3);
    for (const Case& c : cases) {
        ads.outcome = c.outcome;
        ASSERT_TRUE(Shown("WatchAd"));
        menu->WatchAdsButtonClicked();
        // Six seconds cover the full 5 s, so even a showing that wrongly ran to its end would have
        // granted the upgrade by now.
        Run(6);
        EXPECT_TRUE(Logged(c.line));
        EXPECT_FALSE(GameController::Instance->HasAdsUpgrade()) << c.line;
        // Gives the next advertisement time to become ready, as the following round begins by
        // requiring the offer.
        Run(2);
    }
}

}  // namespace
