#include "engine/base/JsonFile.h"

#include <cmath>
#include <filesystem>
#include <utility>
#include <vector>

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

namespace {
// Builds the document as the library's own reader does, but counts the open
// arrays and objects, so the nesting limit costs nothing per value. (The
// library's filtering reader rescans the parent at every closing brace,
// which made a long array of objects quadratic.)
class DepthLimitedBuilder {
public:
    using Json = nlohmann::json;
    explicit DepthLimitedBuilder(Json& root) : root(root) {}

    bool null() { return Add(nullptr), true; }
    bool boolean(bool value) { return Add(value), true; }
    bool number_integer(Json::number_integer_t value) { return Add(value), true; }
    bool number_unsigned(Json::number_unsigned_t value) { return Add(value), true; }
    bool number_float(Json::number_float_t value, const std::string&) { return Add(value), true; }
    bool string(std::string& value) { return Add(std::move(value)), true; }
    bool binary(Json::binary_t& value) { return Add(std::move(value)), true; }
    bool start_object(std::size_t) { return Open(Json::value_t::object); }
    bool start_array(std::size_t) { return Open(Json::value_t::array); }
    bool end_object() { return open.pop_back(), true; }
    bool end_array() { return open.pop_back(), true; }
    bool key(std::string& name) {
        member = &(*open.back())[std::move(name)];
        return true;
    }
    // The same exceptions the library's reader throws, caught below.
    template <class Exception>
    bool parse_error(std::size_t, const std::string&, const Exception& error) {
        throw error;
    }

private:
    bool Open(Json::value_t kind) {
        if (open.size() >= static_cast<std::size_t>(kMaxJsonDepth)) throw TooDeep{};
        open.push_back(Add(kind));
        return true;
    }
    // Where a value goes: the root, the end of the open array, or the member
    // whose key came last. A container is filled only while it is the last
    // open one, so the pointers stay valid.
    template <class Value>
    Json* Add(Value&& value) {
        if (open.empty()) {
            root = Json(std::forward<Value>(value));
            return &root;
        }
        if (open.back()->is_array()) {
            open.back()->push_back(Json(std::forward<Value>(value)));
            return &open.back()->back();
        }
        *member = Json(std::forward<Value>(value));
        return member;
    }

    Json& root;
    std::vector<Json*> open;
    Json* member = nullptr;
};
}  // namespace

Result<nlohmann::json> ParseJson(const std::string& text, const std::string& label) {
    nlohmann::json root;
    DepthLimitedBuilder builder(root);
    try {
        nlohmann::json::sax_parse(text, &builder);
        return root;
    } catch (const TooDeep&) {
        return MakeError(label + ": arrays and objects nested more than " + std::to_string(kMaxJsonDepth) + " deep");
    } catch (const nlohmann::json::parse_error& e) {
        return MakeError(label + ": not valid JSON at " + Place(text, e.byte));
    } catch (const nlohmann::json::exception& e) {
        // A number beyond double range, for one.
        return MakeError(label + ": not valid JSON: " + DescribeJsonException(e));
    }
}

Result<nlohmann::json> ReadJsonFile(const std::filesystem::path& path, const std::string& label,
                                    std::size_t maxBytes) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return MakeError(label + ": file not found");
    if (std::filesystem::file_size(path, ec) > maxBytes && !ec)
        return MakeError(label + ": larger than " + std::to_string(maxBytes) + " bytes");
    auto text = ReadTextFile(path, maxBytes);
    if (!text) return MakeError(label + ": cannot be read");
    return ParseJson(*text, label);
}

}  // namespace engine
