/*
 * Turns JSON text into a parsed value or a message that starts with the caller's label.
 * ReadJsonFile loads the text and passes it to ParseJson, where a callback limits nesting and the
 * handlers turn exceptions into errors. The remaining functions make values and library exceptions
 * printable through Escape() and test numbers against the file range.
 */
#include "engine/base/JsonFile.h"

#include <cmath>
#include <filesystem>

#include "engine/base/Files.h"
#include "engine/base/Quote.h"

namespace engine {

namespace {
// Thrown by the parser callback to abandon a parse. It is no library exception, so it gets a
// message of its own.
struct TooDeep {};

// Line and column of a byte offset, both from 1.
std::string Place(const std::string& text, std::size_t offset) {
    std::size_t line = 1;
    std::size_t column = 1;
    for (std::size_t i = 0; i + 1 < offset && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}
}  // namespace

// The replace handler substitutes invalid UTF-8, where the default handler would throw.
std::string DescribeJson(const nlohmann::json& value) {
    if (value.is_null()) return "null";
    // Escape() cuts to its limit; the dump of a huge value is cut the same way.
    std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    return Escape(text);
}

std::string DescribeJsonException(const nlohmann::json::exception& error) {
    std::string what = error.what();
    if (what.rfind("[json.exception.", 0) == 0) {
        std::size_t end = what.find("] ");
        if (end != std::string::npos) what.erase(0, end + 2);
    }
    return Escape(what);
}

bool IsFileNumber(const nlohmann::json& value) {
    if (!value.is_number()) return false;
    const double number = value.get<double>();
    return std::isfinite(number) && std::fabs(number) <= kMaxFileNumber;
}

Result<nlohmann::json> ParseJson(const std::string& text, const std::string& label) {
    auto depthCheck = [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
        // The outermost container starts at depth 0, so 256 levels pass and the 257th, at depth
        // 256, throws.
        if ((event == nlohmann::json::parse_event_t::object_start ||
             event == nlohmann::json::parse_event_t::array_start) &&
            depth >= kMaxJsonDepth)
            throw TooDeep{};
        return true;
    };
    try {
        return nlohmann::json::parse(text, depthCheck);
    } catch (const TooDeep&) {
        return MakeError(label + ": arrays and objects nested more than " + std::to_string(kMaxJsonDepth) + " deep");
    } catch (const nlohmann::json::parse_error& e) {
        return MakeError(label + ": not valid JSON at " + Place(text, e.byte));
    } catch (const nlohmann::json::exception& e) {
        // A number beyond double range, for one.
        return MakeError(label + ": not valid JSON: " + DescribeJsonException(e));
    }
}

Result<nlohmann::json> ReadJsonFile(const std::filesystem::path& path, const std::string& label) {
    std::error_code ec;
    // With an error code the check does not throw; a folder or a failed lookup also ends here.
    if (!std::filesystem::is_regular_file(path, ec)) return MakeError(label + ": file not found");
    auto text = ReadTextFile(path);
    if (!text) return MakeError(label + ": cannot be read");
    return ParseJson(*text, label);
}

}  // namespace engine
