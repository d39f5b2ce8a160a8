#pragma once
// The current language's text of a phrase key. Each language has a table of
// keys and texts in data/localization/<language>.json ({"LOC_YES": "Yes"}).
// The language is taken from the system locale (LC_ALL, LC_MESSAGES, LANG:
// "de_DE.UTF-8" gives "de"), falls back to "en" when there is no table for
// it, and may be set by an option. A key the table lacks shows as the key
// itself, with one warning per key and language.
#include <map>
#include <set>
#include <string>

#include "engine/base/CallbackList.h"
#include "engine/object/EngineService.h"
#include "engine/base/Result.h"

namespace engine {

class Localization : public EngineService {
public:
    static constexpr const char* kFallbackLanguage = "en";

    explicit Localization(EngineContext& engine);

    const std::string& Language() const { return language; }
    // Switches to `code` ("de", "pt_BR"); without a table for it, to the
    // code's language part, then to "en", with a warning.
    void SetLanguage(const std::string& code);
    std::string GetText(const std::string& key);
    bool HasKey(const std::string& key);

    // Raised after the language changed; localized texts refresh on it.
    CallbackList<> languageChanged;

    // The language code of the system locale, or "en".
    static std::string SystemLanguage();
    // Reads one table; the message names the file and the entry.
    static Result<std::map<std::string, std::string>> ReadTable(EngineContext& engine, const std::string& code);

private:
    bool HasTable(const std::string& code) const;
    const std::map<std::string, std::string>& Table();

    std::string language;
    bool loaded = false;
    std::map<std::string, std::string> table;
    std::set<std::string> warned;
};

}  // namespace engine
