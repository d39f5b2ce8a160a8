// The HUD and the menu as a player meets them, through the real executable:
// an advertisement watched from the menu with a served configuration makes
// the next level's walk 1.25 times faster; the key dragged from the bar
// (opened again through the hat) opens the east door; the confirmed way back to the menu saves, and
// continue restores the level; off-screen pictures of the open bar and of
// the menu's offer.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <fstream>

#include "tests/app/AppRunner.h"
#include "tests/support/LocalHttpServer.h"
#include "tests/support/TempDataFolder.h"

namespace {

// Plays input scripts through the real executable and checks what a player would notice in the
// log, in JSON dumps of chosen frames and in screenshots. Play writes the dumps into the test's
// folder and Dump reads them back; dump.json is overwritten by the next play, so it has to be read
// in between. Object and Component return pointers into a dump that must outlive them. For
// advertisements, DataServedFrom makes a copy of the content that asks a local server for its
// configuration, and that server must live as long as the plays using it.
const nlohmann::json* Object(const nlohmann::json& dump, const std::string& path) {
    for (const auto& scene : dump["scenes"])
        for (const auto& object : scene["objects"])
            if (object["path"] == path) return &object;
    return nullptr;
}

// Null covers both a missing object and a missing component; with equal paths, the first object
// that has the component wins.
const nlohmann::json* Component(const nlohmann::json& dump, const std::string& path, const std::string& type) {
    if (const nlohmann::json* object = Object(dump, path))
        for (const auto& component : (*object)["components"])
            if (component["type"] == type) return &component;
    return nullptr;
}

class HudFlowTest : public ::testing::Test {
protected:
    // The bundled content with the remote configuration served from `url`.
    std::string DataServedFrom(const std::string& url) {
        const std::filesystem::path data = folder.root / "served-data";
        // The copy keeps the bundled project file unchanged. Copying onto existing files throws,
        // so this can be called only once per test folder.
        std::filesystem::copy(TAPQUEST_SOURCE_DIR "/data", data, std::filesystem::copy_options::recursive);
        std::ifstream in(data / "project.json");
        nlohmann::json project = nlohmann::json::parse(in);
        // The file is closed here because the same path is opened for writing two lines further
        // on.
        in.close();
        project["remoteConfigUrl"] = url;
        // The unnamed stream is flushed and closed at the end of this statement, so the file is
        // complete before a run reads it.
        std::ofstream(data / "project.json") << project.dump(2);
        return " --data '" + data.string() + "'";
    }
    // Plays a script headless; returns the log, and the dumps in `dumps`.
    std::string Play(const std::string& script, long long frames, const std::string& more = "") {
        // The script is named without its .json ending, and extra options in more must begin with
        // a blank. Frames listed in --dump-at end up beside dump.json as dump.N.json.
        apptest::RunResult run = apptest::RunApp(
            "play --headless --frames " + std::to_string(frames) + " --save-dir '" + (folder.root / "save").string() +
            "' --input '" TAPQUEST_SOURCE_DIR "/tests/data/scripts/" + script + ".json' --dump-state '" +
            (folder.root / "dump.json").string() + "'" + more);
        EXPECT_EQ(run.status, 0) << run.output;
        return run.output;
    }
    nlohmann::json Dump(const std::string& name = "dump.json") {
        std::ifstream in(folder.root / name);
        return nlohmann::json::parse(in, nullptr, false);
    }
    // How far the player walked between the dumps after frames 1820 and 1850.
    double Walked() {
        nlohmann::json first = Dump("dump.1820.json");
        nlohmann::json second = Dump("dump.1850.json");
        const nlohmann::json* a = Object(first, "Player");
        const nlohmann::json* b = Object(second, "Player");
        // A missing player counts as no distance, which the caller's check for more than 0.5 then
        // reports.
        if (!a || !b) return 0;
        const double dx = (*b)["position"][0].get<double>() - (*a)["position"][0].get<double>();
        const double dy = (*b)["position"][1].get<double>() - (*a)["position"][1].get<double>();
        // This is the straight line between two points, so it compares speeds only if the player
        // walks straight on during those 30 frames.
        return std::hypot(dx, dy);
    }

    testsupport::TempDataFolder folder;
};

TEST_F(HudFlowTest, AnAdvertisementWatchedInTheMenuMakesTheNextLevelsWalkFaster) {
    const std::string script = "Menu_watch_ad_then_new_game";
    const std::string timing = " --ads-ready-delay 1 --dump-at 1820,1850";

    // Without the served configuration the same taps find no offer, which gives the normal walk to
    // measure against.
    std::string plain = Play(script, 1900, timing);
    EXPECT_NE(plain.find("EnableAds: False"), std::string::npos) << plain;
    EXPECT_EQ(plain.find("TryToWatchAds"), std::string::npos) << "no offer to tap";
    const double normal = Walked();

    // Dropping the first run's save lets the second start from the same state, so the
    // advertisement is what sets the walks apart.
    std::filesystem::remove_all(folder.root / "save");
    testsupport::LocalHttpServer server(R"({"EnableAds": true})");
    std::string watched = Play(script, 1900, timing + DataServedFrom(server.Url()));
    // Each line is searched for on its own, so their order is checked only through the frame
    // numbers they carry.
    for (const char* line : {"frame 31 info: New settings loaded this session; update values accordingly.",
                             "frame 31 info: EnableAds: True", "info: Initialize Android Ads",
                             "frame 150 info: TryToWatchAds", "frame 450 info: Advertisement: finished",
                             "info: Level_1_1: entered at the west gate"})
        EXPECT_NE(watched.find(line), std::string::npos) << line << "\n" << watched;
    const double faster = Walked();

    // This must come before the division: a player who stood still would make the ratio
    // meaningless.
    ASSERT_GT(normal, 0.5);
    // The tolerance is on the ratio: after a normal walk of 1.5 units, the faster one must cover
    // 1.875, give or take 0.015.
    EXPECT_NEAR(faster / normal, 1.25, 0.01) << faster << " against " << normal;
}

TEST_F(HudFlowTest, TheKeyDraggedFromTheBarOntoTheEastDoorOpensIt) {
    // Frame 470 shows the bar after the pick and before the drag, frame 890 the bar reopened by
    // the hat, and the final dump the state after the door.
    std::string log = Play("Level_1_1_drag_key_onto_door", 1300, " --scene Level_1_1 --dump-at 470,890");
    EXPECT_NE(log.find("Key: picked"), std::string::npos) << log;
    EXPECT_NE(log.find("Hat: opened"), std::string::npos) << log;
    EXPECT_NE(log.find("EastDoor: opened"), std::string::npos) << log;

    nlohmann::json beforeDrag = Dump("dump.470.json");
    const nlohmann::json* bar = Object(beforeDrag, "GameplayHUD/InventoryBar");
    ASSERT_TRUE(bar);
    EXPECT_EQ((*bar)["activeSelf"], true) << "the picked key opened the bar";
    EXPECT_EQ((*Component(beforeDrag, "GameplayHUD/InventoryBar", "InventoryUI"))["properties"]["ButtonItems"],
              nlohmann::json::array({"Key"}));

    // The pointer leads into an unnamed dump that lives only until this expression ends, so it is
    // used at once and not stored.
    EXPECT_EQ((*Object(Dump("dump.890.json"), "GameplayHUD/InventoryBar"))["activeSelf"], true)
        << "the walk hid the bar, the hat opened it again";

    nlohmann::json after = Dump();
    EXPECT_EQ((*Object(after, "EastDoor/Open"))["activeSelf"], true);
    // The door uses the key up: the inventory and the bar's buttons are separate lists, and both
    // must be empty.
    EXPECT_EQ((*Component(after, "GameController", "Inventory"))["properties"]["ItemNames"], nlohmann::json::array());
    EXPECT_EQ((*Component(after, "GameplayHUD/InventoryBar", "InventoryUI"))["properties"]["ButtonItems"],
              nlohmann::json::array());
}

TEST_F(HudFlowTest, BackToTheMenuThroughTheDialogSavesAndContinueRestoresTheLevel) {
    // Pick the key; menu, "no"; menu, "yes"; then continue in the menu.
    std::string log = Play("Level_1_1_back_to_menu_and_continue", 1050, " --scene Level_1_1 --dump-at 510,740");

    nlohmann::json answeredNo = Dump("dump.510.json");
    EXPECT_EQ(answeredNo["activeScene"], "Level_1_1") << "play goes on after no";
    EXPECT_EQ((*Object(answeredNo, "GameplayHUD/ConfirmDialog/Panel"))["activeSelf"], false);
    EXPECT_EQ(Dump("dump.740.json")["activeScene"], "MenuScene");

    // The save is read after the whole run, so it must still hold the level and the key once the
    // game has been continued.
    apptest::RunResult inspect = apptest::RunApp("save inspect --save-dir '" + (folder.root / "save").string() + "'");
    ASSERT_EQ(inspect.status, 0) << inspect.output;
    nlohmann::json save = nlohmann::json::parse(inspect.output);
    EXPECT_EQ(save["sceneName"], "Level_1_1");
    EXPECT_EQ(save["items"], nlohmann::json::array({"Key"}));

    nlohmann::json continued = Dump();
    EXPECT_EQ(continued["activeScene"], "Level_1_1");
    EXPECT_EQ((*Component(continued, "GameplayHUD/InventoryBar", "InventoryUI"))["properties"]["ButtonItems"],
              nlohmann::json::array({"Key"}))
        << "the bar of the restored level has the key";
    // The key must be absent from the restored level altogether; a hidden one would still be
    // listed.
    EXPECT_EQ(Object(continued, "Key"), nullptr) << "the picked key stays picked";
}

TEST_F(HudFlowTest, ASkippedOrFailedAdvertisementGivesNoUpgradeAndTheOfferComesBack) {
    // The outcome is what the advertisement service is told to deliver, and line is what the log
    // must then say. The first case asks for "finished" yet expects "skipped", so only the tap on
    // the skip button can bring that about.
    struct Case {
        const char* outcome;
        const char* line;
    };
    // The skip button is tapped a second into the showing; a failing
    // service fails at once.
    const Case cases[] = {{"finished", "frame 240 info: Advertisement: skipped"},
                          {"failed", "frame 150 info: Advertisement: failed"}};
    testsupport::LocalHttpServer server(R"({"EnableAds": true})");
    // One copy serves both cases, since a second call would collide with the files already there.
    const std::string data = DataServedFrom(server.Url());
    for (const Case& c : cases) {
        // 330 frames leave 90 after the skip and 180 after the failure for the next offer to
        // become ready.
        std::string log = Play("Menu_watch_ad_skip", 330,
                               data + " --ads-ready-delay 1 --ads-outcome " + std::string(c.outcome));
        EXPECT_NE(log.find(c.line), std::string::npos) << log;
        nlohmann::json dump = Dump();
        EXPECT_EQ((*Component(dump, "GameController", "GameController"))["properties"]["HasAdsUpgrade"], false)
            << c.outcome;
        EXPECT_EQ((*Object(dump, "Menu/WatchAd"))["activeSelf"], true) << "offered again once ready: " << c.outcome;
        EXPECT_EQ((*Object(dump, "Menu/UpgradeInfo"))["activeSelf"], false) << c.outcome;
    }
}

// Pixels of an off-screen picture, top row first.
class Picture {
public:
    explicit Picture(const std::filesystem::path& png) {
        if (SDL_Surface* loaded = IMG_Load(png.c_str())) {
            // RGBA32 fixes the byte order as red, green, blue, alpha on every platform, which At
            // relies on. If loading or converting fails, image is null and Ok reports it.
            image = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    // Freeing null is allowed, so a failed load needs no special case. The surface belongs to this
    // object alone; a copy would free it a second time.
    ~Picture() { SDL_FreeSurface(image); }
    // At has no checks of its own and counts on this size, so Ok must hold before the first pixel
    // is read.
    bool Ok() const { return image && image->w == 1280 && image->h == 720; }
    // The colour at a point of the screen's own coordinates (origin bottom-left).
    std::array<int, 3> At(int x, int y) const {
        // Rows are stored from the top, so y is turned round: At(700, 30) reads row 689, 2800
        // bytes in. The pitch is used instead of the width because rows may be padded.
        const auto* p = static_cast<const Uint8*>(image->pixels) + (719 - y) * image->pitch + x * 4;
        return {p[0], p[1], p[2]};
    }

private:
    SDL_Surface* image = nullptr;
};

TEST_F(HudFlowTest, PicturesOfTheOpenBarWithTheKeyAndOfTheMenuWithTheOffer) {
    const std::filesystem::path hud = folder.root / "hud.png";
    // The script and the frame are those of the dump at 470 in the key test, so the bar is open
    // with the key in it.
    apptest::RunResult run = apptest::RunApp(
        "play --scene Level_1_1 --frames 470 --save-dir '" + (folder.root / "save").string() +
        "' --input '" TAPQUEST_SOURCE_DIR "/tests/data/scripts/Level_1_1_drag_key_onto_door.json' --screenshot '" +
        hud.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    Picture bar(hud);
    ASSERT_TRUE(bar.Ok());
    auto [r, g, b] = bar.At(700, 30);
    // The three channels together reach at most 765, so a sum below 250 means dark whatever the
    // tint.
    EXPECT_LT(r + g + b, 250) << "the dark bar along the bottom";
    bool yellow = false;
    // One yellow pixel anywhere in this 71 by 66 area is enough, so the icon's exact shape and
    // place may change; both loops stop at the first hit.
    for (int x = 285; x <= 355 && !yellow; ++x)
        for (int y = 40; y <= 105 && !yellow; ++y) {
            auto [kr, kg, kb] = bar.At(x, y);
            yellow = kr > 200 && kg > 150 && kb < 110;
        }
    EXPECT_TRUE(yellow) << "the key's yellow icon in the first slot";

    testsupport::LocalHttpServer server(R"({"EnableAds": true})");
    const std::filesystem::path menu = folder.root / "menu.png";
    // No script is needed: the run opens in the menu, and 120 frames are enough for the offer to
    // appear.
    run = apptest::RunApp("play --frames 120 --ads-ready-delay 1 --save-dir '" + (folder.root / "save").string() +
                          "' --screenshot '" + menu.string() + "'" + DataServedFrom(server.Url()));
    ASSERT_EQ(run.status, 0) << run.output;
    Picture offer(menu);
    ASSERT_TRUE(offer.Ok());
    // The underscore is needed because "or" is an operator word in C++ and cannot name a variable.
    auto [or_, og, ob] = offer.At(420, 120);
    EXPECT_GT(or_, 220) << "the yellow offer button";
    EXPECT_GT(og, 180);
    EXPECT_LT(ob, 130);
}

}  // namespace
