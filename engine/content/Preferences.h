#pragma once
// Stored preferences: int, float and string values by key, kept in
// preferences.json in the persistent folder and written on every change.
#include <filesystem>
#include <map>
#include <string>
#include <variant>

#include "engine/object/EngineService.h"

namespace engine {

class Preferences : public EngineService {
public:
    explicit Preferences(EngineContext& engine);

    int GetInt(const std::string& key, int defaultValue = 0) const;
    float GetFloat(const std::string& key, float defaultValue = 0) const;
    std::string GetString(const std::string& key, const std::string& defaultValue = {}) const;
    void SetInt(const std::string& key, int value);
    void SetFloat(const std::string& key, float value);
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    void DeleteKey(const std::string& key);
    void DeleteAll();

    std::filesystem::path File() const { return file; }
    // Key -> value, for the state dump.
    std::string DumpJson() const;

private:
    using Stored = std::variant<int, float, std::string>;
    void Write();

    std::filesystem::path file;
    std::map<std::string, Stored> values;
};

}  // namespace engine
