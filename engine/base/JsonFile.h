#pragma once
#include <cstddef>
#include <filesystem>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/Result.h"

namespace engine {

// Arrays and objects may nest this deep in any JSON file the game reads;
// deeper input is refused while it is parsed, before anything recurses over it.
constexpr int kMaxJsonDepth = 256;
// Numbers a file gives for positions, sizes, radii, speeds and other
// quantities lie within +-kMaxFileNumber, far inside float range.
constexpr double kMaxFileNumber = 1e6;

// Reads and parses a JSON file; messages start with `label` (the file as
// the designer knows it) and give the line and column of a syntax error.
// Never throws: numbers out of double range and too deep nesting are errors
// too, and so is a file longer than `maxBytes` (refused unread). The limits
// cost time in proportion to the text.
Result<nlohmann::json> ReadJsonFile(const std::filesystem::path& path, const std::string& label,
                                    std::size_t maxBytes = std::numeric_limits<std::size_t>::max());
Result<nlohmann::json> ParseJson(const std::string& text, const std::string& label);

// A JSON value for a message: compact, escaped, at most a couple of hundred bytes.
std::string DescribeJson(const nlohmann::json& value);
// What a JSON library exception says, for a message (without its code prefix).
std::string DescribeJsonException(const nlohmann::json::exception& error);

// Whether `value` is a number within +-kMaxFileNumber.
bool IsFileNumber(const nlohmann::json& value);

}  // namespace engine
