#pragma once
// The HUD of a level: the access point to the inventory bar, the
// back-to-menu button with its confirmation, and a debug action. The
// confirmation's two answers are made once and reused for every question.
// The back key (Escape) asks the same question as the menu button; with a
// question open it answers no.
#include <functional>

#include "engine/base/CallbackList.h"
#include "engine/base/Ref.h"
#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"

class InventoryUI;

class GameplayUI : public engine::Component {
    TQ_REFLECT(GameplayUI)
public:
    // The scene's HUD: the last one created.
    static inline engine::Ref<GameplayUI> Instance;

    static constexpr const char* YesKey = "LOC_YES";
    static constexpr const char* NoKey = "LOC_NO";
    static constexpr const char* TitleKey = "LOC_CONFIRM_QUIT";
    static constexpr const char* MenuSceneName = "MenuScene";

    engine::Ref<InventoryUI> inventoryUIRef;

    // Asks whether to leave; "yes" saves the level and fades to the menu.
    void BackToMenu();
    // Rebuilds the navigation mesh after this frame.
    void TestDebug();
    // Shows the inventory bar (the hat opens it).
    void ShowInventoryBar();
    // What the back key does in a level: closes an open question, or asks
    // whether to go back to the menu.
    void OnBackKey();

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    engine::CallbackList<>::Id backKeyListener = 0;
    std::function<void()> onNo;
    std::function<void()> onYes;
};
