// The bundled menu asks before anything is lost: "New game" over a save asks
// first and "no" keeps the save; the back key (Escape) asks whether to quit;
// the language button switches every text of the menu and its questions and
// keeps the choice in the stored preferences.
#include <gtest/gtest.h>

#include "engine/base/Files.h"
#include "engine/content/ObjectTemplate.h"
#include "engine/content/Preferences.h"
#include "engine/core/Engine.h"
#include "engine/input/BackKey.h"
#include "engine/input/PointerInput.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Text.h"
#include "game/GameSaveManager.h"
#include "tests/game/GameTestSupport.h"
#include "ui/LanguageChoice.h"
#include "ui/TwoOptionPanel.h"

namespace {

// Where the bundled menu's buttons sit on the 1280 x 720 screen.
constexpr engine::Vector2 kNewGame{640, 360};
constexpr engine::Vector2 kLanguage{1150, 664};
// The two answers lie 150 to either side of x = 640, the middle of the screen, so a tap meant for
// one cannot land on the other's centre.
constexpr engine::Vector2 kNo{490, 270};
constexpr engine::Vector2 kYes{790, 270};

// Differs from a default GameSaveData on purpose: comparing a load with this and with
// GameSaveData{} tells a kept save from a cleared one.
const GameSaveManager::GameSaveData kSaved{{"Level_1_1_KeyPicked"}, {"Key"}, std::string("Level_1_2"), 0, 0};

// Runs the project from the source tree's data folder, but with a save folder inside the test's
// own temporary folder, so a test can write saves and preferences without touching the source
// tree.
class MenuQuestionsTest : public gametest::GameTest {
protected:
    // Brings the menu up in a fixed order: save file, project, language, kept templates, scene.
    // The save has to be on disk before the scene loads, because the menu should meet it from its
    // first frame. A failing ASSERT here leaves only this helper, not the calling test.
    void Open(bool withSave) {
        if (withSave) {
            std::filesystem::create_directories(folder.SaveFile().parent_path());
            ASSERT_TRUE(GameSaveManager::WriteFile(folder.SaveFile(), kSaved));
        }
        ASSERT_TRUE(engine.LoadProject());
        // The expected texts in the tests are English, so the language is fixed before the scene
        // is loaded.
        engine.Service<engine::Localization>().SetLanguage("en");
        auto kept = engine.Service<engine::TemplateLibrary>().MakeKeptTemplates();
        ASSERT_TRUE(kept) << kept.Message();
        ASSERT_TRUE(engine.LoadScene("MenuScene"));
        // Ten frames, a sixth of a second, let the menu settle before the first tap.
        Run(10);
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) engine.RunFrame(1.0f / 60);
    }
    // Goes through the pointer input at a screen position, so button layout is tested too. The two
    // frames afterwards let the input take effect before the caller checks anything.
    void Tap(engine::Vector2 at) {
        engine.Service<engine::PointerInput>().Tap(at);
        Run(2);
    }
    void Escape() {
        engine.Service<engine::BackKey>().Press();
        Run(2);
    }
    // The instance is tested first because there may be no panel at all, which counts as not
    // asking.
    bool Asking() const { return TwoOptionPanel::Instance && TwoOptionPanel::Instance->IsOpen(); }
    // Splits the path at its first slash: "Menu/ConfirmDialog/Panel/No/Label" looks up "Menu" in
    // the engine and "ConfirmDialog/Panel/No/Label" below it. Without a slash the whole path is
    // the object's name. A missing object or Text component gives "(none)", so a wrong path fails
    // the comparison instead of crashing.
    std::string TextOf(const std::string& path) const {
        const std::size_t slash = path.find('/');
        const engine::SceneObject* object = engine.FindObject(path.substr(0, slash));
        if (object && slash != std::string::npos) object = object->FindChild(path.substr(slash + 1));
        const engine::Text* text = object ? object->FindComponent<engine::Text>() : nullptr;
        return text ? text->text : "(none)";
    }
    std::string Question() const { return TextOf("Menu/ConfirmDialog/Panel/Question"); }
    // A file that cannot be read gives an empty vector, so callers must check that the first
    // reading is not empty before they compare two readings.
    std::vector<std::uint8_t> SaveBytes() const {
        auto bytes = engine::ReadBinaryFile(folder.SaveFile());
        return bytes ? *bytes : std::vector<std::uint8_t>{};
    }

    // The temporary folder belongs to the base class, so it exists before the engine is built and
    // outlives it.
    engine::Engine engine{{std::filesystem::path(TAPQUEST_SOURCE_DIR) / "data", folder.root / "save"}};
};

TEST_F(MenuQuestionsTest, NewGameOverASaveAsksAndNoKeepsTheSave) {
    Open(true);
    const std::vector<std::uint8_t> before = SaveBytes();
    // Without this check a save that was never written would compare equal to itself below.
    ASSERT_FALSE(before.empty());

    Tap(kNewGame);
    ASSERT_TRUE(Asking());
    EXPECT_EQ(Question(), "Start a new game? It replaces your saved progress.");
    EXPECT_EQ(TextOf("Menu/ConfirmDialog/Panel/No/Label"), "No");
    Tap(kNo);
    EXPECT_FALSE(Asking());
    // Five seconds are enough for a wrongly started scene change to show up.
    Run(300);
    EXPECT_EQ(engine.ActiveScene().Name(), "MenuScene");
    EXPECT_EQ(SaveBytes(), before) << "the save is untouched";
    // The bytes show that the file was not rewritten differently; this load shows that the manager
    // still reads the same data from it.
    EXPECT_EQ(GameController::GameSaveManager->LoadData(), kSaved);

    // The buttons still work after "no"; "yes" starts anew.
    Tap(kNewGame);
    ASSERT_TRUE(Asking());
    Tap(kYes);
    // Waits for the story scene for at most 600 frames, ten seconds, and stops as soon as it is
    // active.
    for (int frame = 0; frame < 600 && engine.ActiveScene().Name() != "StoryCards"; ++frame) Run(1);
    EXPECT_EQ(engine.ActiveScene().Name(), "StoryCards");
    EXPECT_EQ(GameController::GameSaveManager->LoadData(), GameSaveManager::GameSaveData{}) << "the save was cleared";
}

TEST_F(MenuQuestionsTest, NewGameWithoutASaveStartsAtOnce) {
    Open(false);
    Tap(kNewGame);
    EXPECT_FALSE(Asking());
    for (int frame = 0; frame < 600 && engine.ActiveScene().Name() != "StoryCards"; ++frame) Run(1);
    EXPECT_EQ(engine.ActiveScene().Name(), "StoryCards");
}

// Walks through every way of answering the quit question: Escape, the "no" button and the "yes"
// button. Only the last may request quitting.
TEST_F(MenuQuestionsTest, EscapeAsksWhetherToQuitAndAnswersNoWhenAsked) {
    Open(true);
    Escape();
    ASSERT_TRUE(Asking());
    EXPECT_EQ(Question(), "Quit the game?");
    Escape();
    EXPECT_FALSE(Asking()) << "a second Escape answers no";
    EXPECT_FALSE(engine.QuitRequested());

    // Escape over the new-game question answers that one no, too.
    Tap(kNewGame);
    Escape();
    EXPECT_FALSE(Asking());
    EXPECT_EQ(GameController::GameSaveManager->LoadData(), kSaved);

    // Each Escape here opens the question afresh, since the previous answer closed it.
    Escape();
    Tap(kNo);
    EXPECT_FALSE(engine.QuitRequested());
    Escape();
    Tap(kYes);
    EXPECT_TRUE(engine.QuitRequested());
    EXPECT_EQ(GameController::GameSaveManager->LoadData(), kSaved) << "quitting keeps the save";
}

TEST_F(MenuQuestionsTest, TheLanguageButtonSwitchesEveryTextAndIsRemembered) {
    Open(true);
    EXPECT_EQ(TextOf("Menu/NewGame/Label"), "New game");
    EXPECT_EQ(TextOf("Menu/Language/Label"), "English");

    Tap(kLanguage);
    EXPECT_EQ(engine.Service<engine::Localization>().Language(), "de");
    // The choice is checked in the preferences as well as in the running localization, because
    // only the stored value can reach a later start.
    EXPECT_EQ(engine.Service<engine::Preferences>().GetString(LanguageChoice::LanguageKey), "de");
    const struct {
        const char* path;
        const char* text;
    } german[] = {{"Menu/NewGame/Label", "Neues Spiel"},
                  {"Menu/Continue/Label", "Weiterspielen"},
                  {"Menu/WatchAd/Label", "Werbung: schneller gehen"},
                  {"Menu/UpgradeInfo/Label", "Schneller unterwegs:"},
                  {"Menu/Language/Label", "Deutsch"}};
    // The advertisement's two labels are hidden here; they speak German once shown.
    engine.FindObject("WatchAd")->SetActive(true);
    engine.FindObject("UpgradeInfo")->SetActive(true);
    // The path is added to the message so that a failure names the label that kept its old text.
    for (const auto& line : german) EXPECT_EQ(TextOf(line.path), line.text) << line.path;
    Tap(kNewGame);
    EXPECT_EQ(Question(), "Ein neues Spiel beginnen? Es ersetzt deinen gespeicherten Fortschritt.");
    EXPECT_EQ(TextOf("Menu/ConfirmDialog/Panel/Yes/Label"), "Ja");
    Tap(kNo);

    // The next start speaks the stored language.
    engine::Engine next{{std::filesystem::path(TAPQUEST_SOURCE_DIR) / "data", folder.root / "save"}};
    // English is set first so that the "de" expected below can come only from the stored
    // preference. This second engine shares the save folder with the first, which is still
    // running, so the choice must have been stored by then.
    next.Service<engine::Localization>().SetLanguage("en");
    LanguageChoice::ApplyStoredLanguage(next);
    EXPECT_EQ(next.Service<engine::Localization>().Language(), "de");
}

// Two taps go from "en" to "de" and back to "en", so the list wraps after its last language. The
// preference then holds "en" explicitly.
TEST_F(MenuQuestionsTest, TheLanguageButtonGoesRoundTheList) {
    Open(false);
    Tap(kLanguage);
    Tap(kLanguage);
    EXPECT_EQ(engine.Service<engine::Localization>().Language(), "en");
    EXPECT_EQ(TextOf("Menu/NewGame/Label"), "New game");
    EXPECT_EQ(engine.Service<engine::Preferences>().GetString(LanguageChoice::LanguageKey), "en");
}

}  // namespace
