#include "engine/content/Preferences.h"

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/base/Files.h"
#include "engine/base/JsonFile.h"
#include "engine/base/Log.h"

namespace engine {

Preferences::Preferences(Engine& engine) : EngineService(engine) {
    file = engine.Config().persistentFolder / "preferences.json";
    std::error_code ec;
    if (engine.Config().persistentFolder.empty() || !std::filesystem::exists(file, ec)) return;
    auto root = ReadJsonFile(file, file.string());
    if (!root || !root->is_object()) {
        // A damaged preferences file is replaced on the next change; defaults meanwhile.
        Log::Warning((root ? file.string() + ": expected an object" : root.Message()) + "; using defaults");
        return;
    }
    for (auto it = root->begin(); it != root->end(); ++it) {
        const nlohmann::json& v = it.value();
        if (v.is_number_integer())
            values[it.key()] = v.get<int>();
        else if (v.is_number())
            values[it.key()] = v.get<float>();
        else if (v.is_string())
            values[it.key()] = v.get<std::string>();
    }
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
    auto it = values.find(key);
    if (it == values.end()) return defaultValue;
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
    if (values.erase(key)) Write();
}

void Preferences::DeleteAll() {
    values.clear();
    Write();
}

std::string Preferences::DumpJson() const {
    nlohmann::json root = nlohmann::json::object();
    for (const auto& [key, value] : values) std::visit([&root, &name = key](const auto& v) { root[name] = v; }, value);
    return root.dump(2);
}

void Preferences::Write() {
    if (engine.Config().persistentFolder.empty()) return;
    auto written = WriteFileAtomically(file, DumpJson() + "\n");
    if (!written) Log::Error("Stored preferences not written: " + written.Message());
}

}  // namespace engine
