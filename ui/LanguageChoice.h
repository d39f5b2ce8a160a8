#pragma once
// The menu's language button: each tap switches to the next language of
// `languages` and keeps the choice in the stored preference "language", so
// the next start speaks it too (ApplyStoredLanguage; a --language option
// wins for its run). Every LocalizedText refreshes when the language
// changes; the button's own label is the phrase "LOC_LANGUAGE", the
// language's name in itself.
#include <string>
#include <vector>

#include "engine/object/Component.h"
#include "engine/reflect/TypeRegistry.h"

namespace engine {
class EngineContext;
}

class LanguageChoice : public engine::Component {
    TQ_REFLECT(LanguageChoice)
public:
    static constexpr const char* LanguageKey = "language";

    // Language codes with a phrase table in data/localization/, in the order the button goes through.
    std::vector<std::string> languages{"en", "de"};

    // Switches to the language after the current one (the first when the
    // current one is not in the list) and stores it.
    void NextLanguage();
    // At start: the stored choice, if there is one.
    static void ApplyStoredLanguage(engine::EngineContext& engine);
};
