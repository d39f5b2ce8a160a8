/*
 * Connects the level's HUD to the inventory bar, the back key and the dialog for leaving. A
 * request for the bar arrives through Messenger, and a back key press through a listener held only
 * while the HUD is enabled. The key closes an open dialog or else goes on to BackToMenu, which
 * hands the dialog the two answers built in OnCreated. Dialog, controller and scene helper are
 * looked up at the moment of use, so each may be absent.
 */
#include "ui/GameplayUI.h"

#include "engine/base/Log.h"
#include "engine/object/EngineContext.h"
#include "engine/input/BackKey.h"
#include "engine/localization/Localization.h"
#include "engine/object/SceneObject.h"
#include "game/GameController.h"
#include "game/Messenger.h"
#include "player/NavigationController.h"
#include "ui/InventoryUI.h"
#include "ui/TwoOptionPanel.h"
#include "utils/VeskSceneTransitionHelper.h"

void GameplayUI::OnCreated() {
    Instance = SelfRef<GameplayUI>();
    // Only the newest HUD answers, as only it is the Instance.
    Messenger::InventoryBarWanted.Subscribe(
        [self = SelfRef<GameplayUI>()](bool show) {
            // The subscription holds only a reference to the HUD, so it must check that the HUD
            // still exists, and an older HUD stays silent once a newer one has taken Instance.
            GameplayUI* hud = self.Get();
            if (show && hud && Instance.Get() == hud) hud->ShowInventoryBar();
        },
        Object().SelfRef());
    onNo = [] {
        if (TwoOptionPanel* panel = TwoOptionPanel::Instance.Get()) panel->ClosePanel();
    };
    // The save comes before the scene change is started, while the level is still the running
    // scene. Without a transition helper the game is saved and the level stays.
    onYes = [] {
        if (GameController* controller = GameController::Instance.Get()) controller->SaveGame();
        if (auto* helper = VeskUtils::VeskSceneTransitionHelper::Instance().Get())
            helper->StartLoadingScene(MenuSceneName);
    };
}

void GameplayUI::OnEnabled() {
    backKeyListener = GetEngine().Service<engine::BackKey>().pressed.Add([self = SelfRef<GameplayUI>()] {
        if (GameplayUI* hud = self.Get()) hud->OnBackKey();
    });
}

void GameplayUI::OnDisabled() {
    // FindService may find nothing, for which the listener needs no removal.
    if (auto* back = GetEngine().FindService<engine::BackKey>()) back->pressed.Remove(backKeyListener);
}

void GameplayUI::OnBackKey() {
    if (TwoOptionPanel* panel = TwoOptionPanel::Instance.Get(); panel && panel->IsOpen()) {
        panel->ClosePanel();
        // Without this return, the press that closes the dialog would go on to open it again.
        return;
    }
    BackToMenu();
}

void GameplayUI::BackToMenu() {
    TwoOptionPanel* panel = TwoOptionPanel::Instance.Get();
    if (!panel) {
        engine::Log::Warning("GameplayUI: no dialog to confirm going back to the menu");
        return;
    }
    engine::Localization& texts = GetEngine().Service<engine::Localization>();
    // The texts are looked up for each question, so it appears in the language in force at that
    // time.
    panel->StartOptionPanel(texts.GetText(NoKey), onNo, texts.GetText(YesKey), onYes, texts.GetText(TitleKey), true);
}

void GameplayUI::TestDebug() {
    if (NavigationController* navigation = NavigationController::Instance.Get()) navigation->Rebuild();
}

void GameplayUI::ShowInventoryBar() {
    if (InventoryUI* bar = inventoryUIRef.Get()) bar->Object().SetActive(true);
}

TQ_REGISTER_COMPONENT(GameplayUI, engine::Component) {
    type.Field("inventoryUIRef", &GameplayUI::inventoryUIRef);
    type.Operation("BackToMenu", &GameplayUI::BackToMenu);
    type.Operation("TestDebug", &GameplayUI::TestDebug);
    type.Operation("ShowInventoryBar", &GameplayUI::ShowInventoryBar);
}
