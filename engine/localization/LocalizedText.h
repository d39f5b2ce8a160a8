#pragma once
// Keeps the UI text on its object showing the current language's text of
// `key`, also after the language changes.
#include <string>

#include "engine/base/CallbackList.h"
#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {

class LocalizedText : public Component {
    TQ_REFLECT(LocalizedText)
public:
    std::string key;

    void SetKey(std::string value);
    void Refresh();

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    CallbackList<>::Id subscription = 0;
};

}  // namespace engine
