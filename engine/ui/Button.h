#pragma once
// A UI button: a tap on it invokes `onClick` while it is interactable (its
// own flag and every canvas group above it). `onClick` holds the calls wired
// in the file and the listeners code adds; RemoveAllListeners() removes only
// the latter. The button tints its target graphic by state, and can hold
// the input focus (Select), so Enter in the window presses it.
#include "engine/base/Color.h"
#include "engine/object/Component.h"
#include "engine/object/DesignerEvent.h"
#include "engine/base/Ref.h"
#include "engine/reflect/TypeRegistry.h"
#include "engine/input/PointerHandlers.h"

namespace engine {

class Graphic;

class Button : public Component,
               public IPointerPressHandler,
               public IPointerReleaseHandler,
               public IPointerTapHandler {
    TQ_REFLECT(Button)
public:
    bool interactable = true;
    // None: the graphic on the button's own object.
    Ref<Graphic> targetGraphic;
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    DesignerEvent<> onClick;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool value);
    // The own flag and the canvas groups above.
    bool IsInteractable() const;

    // Gives the button the input focus (there is one focus in the UI).
    void Select();
    bool IsSelected() const;

    // A completed tap, or Enter while focused: invokes onClick when interactable.
    void Click();

    // A press selects the button and shows it pressed until the release; a tap clicks it.
    void OnPointerPressed(const PointerEvent& event) override;
    void OnPointerReleased(const PointerEvent& event) override;
    void OnPointerTapped(const PointerEvent& event) override;

    Graphic* TargetGraphic() const;
    // Colours the target graphic for the current state.
    void RefreshTint();

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    bool pressed = false;
};

}  // namespace engine
