#pragma once
// A modal question with two answer buttons. The dialog never closes itself:
// the caller's actions decide (the HUD's "no" closes it, its "yes" leaves
// the scene). Every StartOptionPanel replaces the actions of the previous
// question, so an old answer never fires; calls wired in the file stay.
#include <functional>
#include <string>

#include "engine/base/Ref.h"
#include "engine/object/Component.h"
#include "engine/object/SceneObject.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

class TwoOptionPanel : public engine::Component {
    TQ_REFLECT(TwoOptionPanel)
public:
    // The scene's default dialog: the last one created with defaultPanel.
    static inline engine::Ref<TwoOptionPanel> Instance;

    engine::Ref<engine::Button> leftButtonRef;
    engine::Ref<engine::Button> rightButtonRef;
    engine::Ref<engine::Text> leftTextRef;
    engine::Ref<engine::Text> rightTextRef;
    engine::Ref<engine::Text> mainTextRef;
    engine::Ref<engine::SceneObject> panelRef;
    bool defaultPanel = true;

    // Shows the question. A side with neither text nor action is hidden;
    // the default side's button gets the input focus.
    void StartOptionPanel(const std::string& leftText, std::function<void()> onLeftClicked,
                          const std::string& rightText, std::function<void()> onRightClicked,
                          const std::string& mainText, bool defaultLeft);
    void ClosePanel();
    bool IsOpen() const;

protected:
    void OnCreated() override;
};
