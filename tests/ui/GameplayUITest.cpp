// The HUD's way back to the menu: a localized question whose "no" closes it
// and whose "yes" saves the level, then fades to the menu; and the hat's
// way to the inventory bar.
#include "ui/GameplayUI.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/localization/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameSaveManager.h"
#include "tests/game/GameTestSupport.h"
#include "ui/TwoOptionPanel.h"

namespace {

// A small project is written to a temporary folder, its menu and then its level are loaded, and
// the HUD is used through its instance and its buttons. This scene text wires the HUD to the bar
// and the dialog by object paths, so renaming an object here means changing the references and the
// names the tests look up. The dialog's panel starts inactive and opens when the HUD asks its
// question. What the answers did is read from the active scene and from the save file.
const char* kHud = R"([{"name": "HUD", "components": [{"type": "Canvas"},
    {"type": "GameplayUI", "inventoryUIRef": "HUD/Bar"}], "children": [
  {"name": "Bar", "components": [{"type": "UiRect"}, {"type": "InventoryUI"}]},
  {"name": "Dialog", "components": [
    {"type": "TwoOptionPanel", "leftButtonRef": "HUD/Dialog/Panel/No", "rightButtonRef": "HUD/Dialog/Panel/Yes",
     "leftTextRef": "HUD/Dialog/Panel/No", "rightTextRef": "HUD/Dialog/Panel/Yes",
     "mainTextRef": "HUD/Dialog/Panel/Question", "panelRef": "HUD/Dialog/Panel"}],
   "children": [{"name": "Panel", "active": false, "children": [
     {"name": "Question", "components": [{"type": "UiRect"}, {"type": "Text"}]},
     {"name": "No", "components": [{"type": "UiRect"}, {"type": "Text"}, {"type": "Button"}]},
     {"name": "Yes", "components": [{"type": "UiRect"}, {"type": "Text"}, {"type": "Button"}]}]}]}]}])";

class GameplayUITest : public gametest::GameTest {
protected:
    void SetUp() override {
        GameTest::SetUp();
        // Comes before the other writes, so that where they name the same file, their text is the
        // one that stays.
        WriteProject(kHud);
        // The game's own transition helper, which passes through its loading scene.
        folder.Write("project.json", R"({"scenes": ["MenuScene", "Level_1_1", "Level_1_2", "TransitionScene"]})");
        // An empty scene is enough, as the transition only passes through it.
        folder.Write("scenes/TransitionScene.json", R"({"objects": []})");
        // Copied from the game's own data, so the test runs the template that the game uses.
        std::ifstream helper(TAPQUEST_SOURCE_DIR "/data/templates/VeskSceneTransitionHelper.json");
        std::stringstream text;
        text << helper.rdbuf();
        folder.Write("templates/VeskSceneTransitionHelper.json", text.str());
        // The German texts differ from their keys, so the dialog can only show them if it looked
        // them up.
        folder.Write("localization/de.json", R"({"LOC_CONFIRM_QUIT": "Zurück?", "LOC_YES": "Ja", "LOC_NO": "Nein"})");
        // Loaded only after all the files above are in place.
        ASSERT_TRUE(engine.LoadProject());
        engine.Service<engine::Localization>().SetLanguage("de");
        ASSERT_TRUE(engine.LoadScene("MenuScene"));
        engine.RunFrame(1.0f / 60);
        ASSERT_TRUE(engine.LoadScene("Level_1_1"));
        engine.RunFrame(1.0f / 60);
    }
    // The path must lead to an object that has a Text, as neither pointer is checked.
    std::string TextAt(const char* path) { return engine.FindObject(path)->FindComponent<engine::Text>()->text; }
    engine::Button& ButtonAt(const char* path) { return *engine.FindObject(path)->FindComponent<engine::Button>(); }

    engine::Engine engine{folder.Config()};
};

TEST_F(GameplayUITest, NoClosesTheQuestionAndYesSavesTheLevelThenFadesToTheMenu) {
    GameplayUI::Instance->BackToMenu();
    TwoOptionPanel& dialog = *TwoOptionPanel::Instance.Get();
    ASSERT_TRUE(dialog.IsOpen());
    EXPECT_EQ(TextAt("Question"), "Zurück?");
    EXPECT_EQ(TextAt("No"), "Nein");
    EXPECT_EQ(TextAt("Yes"), "Ja");
    EXPECT_TRUE(ButtonAt("No").IsSelected()) << "no is the default answer";

    ButtonAt("No").Click();
    EXPECT_FALSE(dialog.IsOpen());
    // Two seconds, so that a fade started by mistake would have time to show up as a change of
    // scene.
    for (int i = 0; i < 120; ++i) engine.RunFrame(1.0f / 60);
    EXPECT_EQ(engine.ActiveScene().Name(), "Level_1_1");
    EXPECT_FALSE(std::filesystem::exists(folder.SaveFile())) << "nothing saved";

    // Asked a second time, which also shows that "no" leaves the dialog usable.
    GameplayUI::Instance->BackToMenu();
    ButtonAt("Yes").Click();
    // No frame runs between the click and this check, so the file must be written during the click
    // itself.
    ASSERT_TRUE(std::filesystem::exists(folder.SaveFile())) << "saved before the scene changes";
    EXPECT_EQ(GameController::GameSaveManager->LoadData().sceneName, "Level_1_1");
    RunUntilScene(engine, "MenuScene", 240);
}

TEST_F(GameplayUITest, TheHatShowsTheBarThroughTheHud) {
    engine::SceneObject* bar = engine.FindObject("Bar");
    // The scene text does not mark the bar inactive, so it was hidden by code as the level
    // started.
    EXPECT_FALSE(bar->ActiveSelf()) << "every level starts with the bar hidden";
    GameplayUI::Instance->ShowInventoryBar();
    EXPECT_TRUE(bar->ActiveSelf());
}

}  // namespace
