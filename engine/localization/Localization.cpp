/*
 * Gives phrase texts in the current language and reads that language's table only when it is first
 * needed. SetLanguage settles on a code, drops the cached table and raises languageChanged; the
 * next GetText or HasKey loads the new file through Table. A table that cannot be read is logged
 * and stays empty until SetLanguage is called again.
 */
#include "engine/localization/Localization.h"

#include <cstdlib>
#include <filesystem>

#include "engine/base/Quote.h"
#include "engine/object/EngineContext.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"
#include "engine/object/Project.h"

namespace engine {

namespace {
std::filesystem::path TablePath(EngineContext& engine, const std::string& code) {
    return engine.Config().dataFolder / "localization" / (code + ".json");
}

// "de_DE.UTF-8@euro" -> "de_DE"; "C" and "POSIX" name no language.
std::string CodeOfLocale(std::string locale) {
    // With neither mark present, find_first_of gives npos and substr keeps the whole name.
    locale = locale.substr(0, locale.find_first_of(".@"));
    if (locale.empty() || locale == "C" || locale == "POSIX") return {};
    return locale;
}
}  // namespace

Localization::Localization(EngineContext& engine) : EngineService(engine) { SetLanguage(SystemLanguage()); }

std::string Localization::SystemLanguage() {
    // The first variable that is set and not empty decides, even if it names no language: LC_ALL=C
    // with LANG=de_DE gives "en".
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        if (value && *value) {
            std::string code = CodeOfLocale(value);
            return code.empty() ? kFallbackLanguage : code;
        }
    }
    return kFallbackLanguage;
}

bool Localization::HasTable(const std::string& code) const {
    // The name is checked first because it becomes part of a file path.
    return IsSafeName(code) && std::filesystem::exists(TablePath(engine, code));
}

void Localization::SetLanguage(const std::string& code) {
    std::string chosen = code;
    if (!HasTable(chosen)) {
        // A code without "_" is its own base, so "fr" without a table goes straight to the
        // fallback.
        std::string base = chosen.substr(0, chosen.find('_'));
        chosen = HasTable(base) ? base : kFallbackLanguage;
        // Dropping the region ("de_AT" to "de") is ordinary; another language is worth a line.
        if (chosen != base && HasTable(chosen))
            Log::Warning("No phrase table for language '" + code + "'; using '" + chosen + "'");
    }
    // The new language and the emptied cache must be in place before the callbacks run, since
    // listeners call GetText from them.
    language = chosen;
    loaded = false;
    table.clear();
    languageChanged.Invoke();
}

const std::map<std::string, std::string>& Localization::Table() {
    if (!loaded) {
        // Set before reading, so a missing or broken file is not tried again at each lookup.
        loaded = true;
        if (HasTable(language)) {
            auto read = ReadTable(engine, language);
            if (read)
                table = std::move(*read);
            else
                Log::Error(read.Message());
        }
    }
    return table;
}

std::string Localization::GetText(const std::string& key) {
    const auto& phrases = Table();
    auto it = phrases.find(key);
    if (it != phrases.end()) return it->second;
    // The insert succeeds only the first time for an entry such as "de/LOC_YES". The set survives
    // language changes, so switching back does not repeat warnings.
    if (warned.insert(language + "/" + key).second)
        Log::Warning("Phrase '" + key + "' is missing in language '" + language + "'");
    return key;
}

bool Localization::HasKey(const std::string& key) { return Table().count(key) > 0; }

// One entry that is not a text rejects the whole table, not just that entry.
Result<std::map<std::string, std::string>> Localization::ReadTable(EngineContext& engine, const std::string& code) {
    const std::string label = "localization/" + code + ".json";
    auto root = ReadJsonFile(TablePath(engine, code), label);
    if (!root) return root.TakeError();
    if (!root->is_object()) return MakeError(label + ": expected an object of phrase keys and texts");
    std::map<std::string, std::string> phrases;
    for (auto it = root->begin(); it != root->end(); ++it) {
        if (!it->is_string()) return MakeError(label + ": " + Quote(it.key()) + ": expected a text, got " + DescribeJson(*it));
        phrases[it.key()] = it->get<std::string>();
    }
    return phrases;
}

}  // namespace engine
