/*
 * Fills one dialog with a question at a time. StartOptionPanel prepares both sides and the main
 * text, then activates the panel and finally moves the focus. The callers' actions stay on the
 * buttons until a later question replaces them, and the static Instance lets other code reach the
 * default dialog.
 */
#include "ui/TwoOptionPanel.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace {
void SetUpSide(engine::Button* button, engine::Text* label, const std::string& text,
               std::function<void()> onClicked) {
    if (!button) return;
    // Both must be missing to hide the side: text alone gives a button whose click runs no action,
    // and an action alone gives a working button with an empty label.
    if (text.empty() && !onClicked) {
        button->Object().SetActive(false);
        return;
    }
    // An earlier question may have hidden this side, so it is switched on again.
    button->Object().SetActive(true);
    // Cleared before adding, or one click would also run the answers of earlier questions.
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([onClicked = std::move(onClicked)] {
        if (onClicked) onClicked();
    });
    if (label) label->SetText(text);
}
}  // namespace

void TwoOptionPanel::OnCreated() {
    if (defaultPanel) Instance = SelfRef<TwoOptionPanel>();
}

void TwoOptionPanel::StartOptionPanel(const std::string& leftText, std::function<void()> onLeftClicked,
                                      const std::string& rightText, std::function<void()> onRightClicked,
                                      const std::string& mainText, bool defaultLeft) {
    SetUpSide(leftButtonRef.Get(), leftTextRef.Get(), leftText, std::move(onLeftClicked));
    SetUpSide(rightButtonRef.Get(), rightTextRef.Get(), rightText, std::move(onRightClicked));
    if (engine::Text* main = mainTextRef.Get()) main->SetText(mainText);
    if (engine::SceneObject* panel = panelRef.Get()) panel->SetActive(true);
    // Selected last, once the panel holding the button has been activated.
    if (engine::Button* focus = (defaultLeft ? leftButtonRef : rightButtonRef).Get()) focus->Select();
}

void TwoOptionPanel::ClosePanel() {
    // Only hides the panel; texts and actions remain until the next StartOptionPanel.
    if (engine::SceneObject* panel = panelRef.Get()) panel->SetActive(false);
}

bool TwoOptionPanel::IsOpen() const {
    // A panel reference that does not resolve counts as closed.
    const engine::SceneObject* panel = panelRef.Get();
    return panel && panel->ActiveSelf();
}

TQ_REGISTER_COMPONENT(TwoOptionPanel, engine::Component) {
    type.Field("leftButtonRef", &TwoOptionPanel::leftButtonRef);
    type.Field("rightButtonRef", &TwoOptionPanel::rightButtonRef);
    type.Field("leftTextRef", &TwoOptionPanel::leftTextRef);
    type.Field("rightTextRef", &TwoOptionPanel::rightTextRef);
    type.Field("mainTextRef", &TwoOptionPanel::mainTextRef);
    type.Field("panelRef", &TwoOptionPanel::panelRef);
    type.Field("defaultPanel", &TwoOptionPanel::defaultPanel);
    type.Operation("ClosePanel", &TwoOptionPanel::ClosePanel);
    type.Property("IsOpen", &TwoOptionPanel::IsOpen);
}
