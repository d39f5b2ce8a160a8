#pragma once
// Keeps the UI text on its object showing the current language's text of
// `key`, also after the language changes.
#include <string>

#include "engine/CallbackList.h"
#include "engine/Component.h"
#include "engine/TypeRegistry.h"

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
