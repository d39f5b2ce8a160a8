/*
 * Holds typed key-value settings in memory and mirrors them to a JSON file. The constructor reads
 * the file once; after that the getters answer from the map, and each setter or effective delete
 * rewrites the whole file through Write. DumpJson makes the text for both the file and outside
 * callers. With no persistent folder configured nothing is read or written, and the values last as
 * long as this object.
 */
#include "engine/content/Preferences.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>

#include "engine/object/EngineContext.h"
#include "engine/base/Files.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"

namespace engine {

Preferences::Preferences(EngineContext& engine) : EngineService(engine) {
    file = engine.Config().persistentFolder / "preferences.json";
    std::error_code ec;
    if (engine.Config().persistentFolder.empty() || !std::filesystem::exists(file, ec)) return;
    RemoveStaleTemporaryFiles(file);
    auto root = ReadJsonFile(file, file.string(), kMaxPersistentFileBytes);
    if (!root || !root->is_object()) {
        // A damaged preferences file is replaced on the next change; defaults meanwhile.
        Log::Warning((root ? file.string() + ": expected an object" : root.Message()) + "; using defaults");
        return;
    }
    for (auto it = root->begin(); it != root->end(); ++it) {
        // Booleans, null, arrays and objects match no branch below. Skipped values also leave the
        // file at the next Write, which dumps just the map.
        const nlohmann::json& v = it.value();
        // Stored values are ints and floats; a number beyond their range is
        // not one the game wrote, and is dropped like other foreign values.
        if (v.is_number_integer()) {
            if (v.get<long long>() >= std::numeric_limits<int>::min() && v.get<long long>() <= std::numeric_limits<int>::max())
                values[it.key()] = static_cast<int>(v.get<long long>());
        } else if (v.is_number()) {
            // Tested before narrowing, because converting a double beyond the float range is
            // undefined; 1e39 is dropped.
            if (std::fabs(v.get<double>()) <= std::numeric_limits<float>::max())
                values[it.key()] = static_cast<float>(v.get<double>());
        }
        else if (v.is_string())
            values[it.key()] = v.get<std::string>();
    }
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    // Types are not converted: a key stored by SetFloat gives GetInt its default, although HasKey
    // reports it as present.
    if (auto v = std::get_if<int>(&it->second)) return *v;
    return defaultValue;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    if (auto v = std::get_if<float>(&it->second)) return *v;
    return defaultValue;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
    if (auto v = std::get_if<std::string>(&it->second)) return *v;
    return defaultValue;
}

void Preferences::SetInt(const std::string& key, int value) {
    values[key] = value;
    Write();
}

void Preferences::SetFloat(const std::string& key, float value) {
    values[key] = value;
    Write();
}

void Preferences::SetString(const std::string& key, const std::string& value) {
    values[key] = value;
    Write();
}

bool Preferences::HasKey(const std::string& key) const { return values.count(key) > 0; }

void Preferences::DeleteKey(const std::string& key) {
    // Deleting an absent key costs no file write.
    if (values.erase(key)) Write();
}

void Preferences::DeleteAll() {
    values.clear();
    Write();
}

std::string Preferences::DumpJson() const {
    nlohmann::json root = nlohmann::json::object();
    for (const auto& entry : values) std::visit([&](const auto& v) { root[entry.first] = v; }, entry.second);
    // The replace handler substitutes invalid UTF-8 in a stored string; the default one would
    // throw out of a setter.
    return root.dump(2, ' ', false, nlohmann::json::error_handler_t::replace);
}

void Preferences::Write() {
    if (engine.Config().persistentFolder.empty()) return;
    // The newline is part of the size checked below. When the text is too large the map keeps the
    // new value, so a later, smaller write still saves it.
    const std::string text = DumpJson() + "\n";
    // A file the next start would refuse keeps the previous one instead.
    if (text.size() > kMaxPersistentFileBytes) {
        Log::Error("Stored preferences not written: " + file.string() + ": larger than " +
                   std::to_string(kMaxPersistentFileBytes) + " bytes");
        return;
    }
    // A failure is logged and not returned: callers of the setters see the new value for the rest
    // of the session.
    auto written = WriteFileAtomically(file, text);
    if (!written) Log::Error("Stored preferences not written: " + written.Message());
}

}  // namespace engine
