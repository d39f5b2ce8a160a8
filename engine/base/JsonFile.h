#pragma once
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Result.h"

namespace engine {

// Reads and parses a JSON file; messages start with `label` (the file as
// the designer knows it) and give the line and column of a syntax error.
Result<nlohmann::json> ReadJsonFile(const std::filesystem::path& path, const std::string& label);
Result<nlohmann::json> ParseJson(const std::string& text, const std::string& label);

}  // namespace engine
