/*
 * Turns pointer events into clicks and a tint. A press records whether the button was usable at
 * that moment and takes the selection, a release clears that mark, and a tap goes through Click.
 * Press, release, SetInteractable, enabling and disabling all end in RefreshTint, which works the
 * colour out afresh from the flags and from the selection that UiSystem holds.
 */
#include "engine/ui/Button.h"

#include "engine/object/EngineContext.h"
#include "engine/ui/UiGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void Button::SetInteractable(bool value) {
    interactable = value;
    RefreshTint();
}

bool Button::IsInteractable() const { return interactable && UiGroup::AllowsInteraction(Object()); }

void Button::Select() { GetEngine().Service<UiSystem>().SetSelected(this); }

bool Button::IsSelected() const {
    const UiSystem* ui = GetEngine().FindService<UiSystem>();
    return ui && ui->Selected() == this;
}

void Button::Click() {
    // Tested at the click itself, not taken from `pressed`, so a button that becomes
    // non-interactable between press and tap does not fire.
    if (!IsRunning() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerPressed(const PointerEvent&) {
    pressed = IsInteractable();
    if (pressed) Select();
    RefreshTint();
}

void Button::OnPointerReleased(const PointerEvent&) {
    pressed = false;
    RefreshTint();
}

void Button::OnPointerTapped(const PointerEvent&) { Click(); }

Graphic* Button::TargetGraphic() const {
    if (Graphic* target = targetGraphic.Get()) return target;
    return Object().FindComponent<Graphic>();
}

void Button::RefreshTint() {
    Graphic* target = TargetGraphic();
    if (!target) return;
    // The first match wins: a non-interactable button shows disabledColor even while selected, and
    // a press hides the selected colour until the release.
    if (!IsInteractable())
        target->tint = disabledColor;
    else if (pressed)
        target->tint = pressedColor;
    else if (IsSelected())
        target->tint = selectedColor;
    else
        target->tint = normalColor;
}

void Button::OnEnabled() {
    GetEngine().Service<UiSystem>().AddButton(*this);
    RefreshTint();
}

void Button::OnDisabled() {
    // Cleared before RefreshTint, or a button disabled in mid-press would keep the pressed colour.
    pressed = false;
    if (UiSystem* ui = GetEngine().FindService<UiSystem>()) ui->RemoveButton(*this);
    RefreshTint();
}

TQ_REGISTER_COMPONENT(Button, engine::Component) {
    type.Field("interactable", &Button::interactable);
    type.Field("targetGraphic", &Button::targetGraphic);
    type.Field("normalColor", &Button::normalColor);
    type.Field("pressedColor", &Button::pressedColor);
    type.Field("selectedColor", &Button::selectedColor);
    type.Field("disabledColor", &Button::disabledColor);
    type.Field("onClick", &Button::onClick);
    type.Operation("SetInteractable", &Button::SetInteractable);
    type.Operation("Select", &Button::Select);
    type.Operation("Click", &Button::Click);
    type.Property("Interactable", &Button::Interactable);
}

}  // namespace engine
