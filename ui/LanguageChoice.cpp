/*
 * Steps the game's language through the configured list and remembers the result. NextLanguage
 * writes the preference that ApplyStoredLanguage reads back, so both have to use the same
 * LanguageKey.
 */
#include "ui/LanguageChoice.h"

#include <algorithm>

#include "engine/content/Preferences.h"
#include "engine/object/EngineContext.h"
#include "engine/localization/Localization.h"

void LanguageChoice::NextLanguage() {
    if (languages.empty()) return;
    engine::Localization& localization = GetEngine().Service<engine::Localization>();
    auto current = std::find(languages.begin(), languages.end(), localization.Language());
    // With {"en", "de"}, "en" leads to "de"; the last entry "de" and an unlisted "fr" both lead to
    // "en". The empty check above keeps front() valid.
    const std::string& next = current == languages.end() || current + 1 == languages.end() ? languages.front() : *(current + 1);
    localization.SetLanguage(next);
    GetEngine().Service<engine::Preferences>().SetString(LanguageKey, localization.Language());
}

void LanguageChoice::ApplyStoredLanguage(engine::EngineContext& engine) {
    const engine::Preferences& preferences = engine.Service<engine::Preferences>();
    if (preferences.HasKey(LanguageKey))
        engine.Service<engine::Localization>().SetLanguage(preferences.GetString(LanguageKey));
}

TQ_REGISTER_COMPONENT(LanguageChoice, engine::Component) {
    type.Field("languages", &LanguageChoice::languages);
    type.Operation("NextLanguage", &LanguageChoice::NextLanguage);
}
