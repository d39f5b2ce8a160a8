/*
 * Writes the phrase for `key` into the object's Text component when enabled, when SetKey is called
 * and whenever the language changes.
 */
#include "engine/localization/LocalizedText.h"

#include "engine/object/EngineContext.h"
#include "engine/localization/Localization.h"
#include "engine/ui/Text.h"

namespace engine {

void LocalizedText::SetKey(std::string value) {
    key = std::move(value);
    Refresh();
}

void LocalizedText::Refresh() {
    // An empty key leaves the text as it is.
    if (key.empty()) return;
    if (Text* text = Object().FindComponent<Text>()) text->text = GetEngine().Service<Localization>().GetText(key);
}

void LocalizedText::OnEnabled() {
    Ref<LocalizedText> self = SelfRef<LocalizedText>();
    // The callback holds a Ref rather than `this`, so it does nothing once the component is gone.
    subscription = GetEngine().Service<Localization>().languageChanged.Add([self] {
        if (LocalizedText* alive = self.Get()) alive->Refresh();
    });
    Refresh();
}

void LocalizedText::OnDisabled() {
    // The service may already be gone here, and the subscription with it.
    if (Localization* localization = GetEngine().FindService<Localization>())
        localization->languageChanged.Remove(subscription);
}

TQ_REGISTER_COMPONENT(LocalizedText, engine::Component) {
    type.Field("key", &LocalizedText::key);
    type.Operation("SetKey", &LocalizedText::SetKey);
}

}  // namespace engine
