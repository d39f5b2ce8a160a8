#include "engine/base/JsonFile.h"

#include <filesystem>

#include "engine/base/Files.h"

namespace engine {

Result<nlohmann::json> ParseJson(const std::string& text, const std::string& label) {
    try {
        return nlohmann::json::parse(text);
    } catch (const nlohmann::json::parse_error& e) {
        // e.byte is the offset of the error; turn it into line and column.
        std::size_t line = 1;
        std::size_t column = 1;
        for (std::size_t i = 0; i + 1 < e.byte && i < text.size(); ++i) {
            if (text[i] == '\n') {
                ++line;
                column = 1;
            } else {
                ++column;
            }
        }
        return MakeError(label + ": not valid JSON at line " + std::to_string(line) + ", column " +
                         std::to_string(column));
    }
}

Result<nlohmann::json> ReadJsonFile(const std::filesystem::path& path, const std::string& label) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return MakeError(label + ": file not found");
    auto text = ReadTextFile(path);
    if (!text) return MakeError(label + ": cannot be read");
    return ParseJson(*text, label);
}

}  // namespace engine
