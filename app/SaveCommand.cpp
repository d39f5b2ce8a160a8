/*
 * Lets a saved game be viewed, tested or replaced from the command line. RunSaveCommand picks the
 * file and hands it to Inspect, to Write or straight to GameSaveManager, which does the reading
 * and writing of the save format. JSON is the form shown to the user: ToJson turns a record into
 * it, and FromJson turns it back, strictly. Both use the same five keys, so what inspect prints
 * has the shape that write accepts on standard input.
 */
#include "app/SaveCommand.h"

#include <cstdint>
#include <cstdio>
#include <iostream>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/base/JsonFile.h"
#include "engine/base/Result.h"
#include "game/GameSaveManager.h"

using Json = nlohmann::json;
using SaveData = GameSaveManager::GameSaveData;

namespace {

// A key added here must also be added to FromJson's list of known keys, or write will refuse what
// inspect printed.
Json ToJson(const SaveData& data) {
    Json json = Json::object();
    json["eventsSave"] = data.eventsSave;
    json["items"] = data.items;
    json["sceneName"] = data.sceneName ? Json(*data.sceneName) : Json(nullptr);
    json["startPointIndex"] = data.startPointIndex;
    json["lastAdsWatchTimeTicks"] = data.lastAdsWatchTimeTicks;
    return json;
}

// A missing key and null both give an empty list. A single entry that is not a string refuses the
// whole array, so no partial list gets through.
engine::Result<std::vector<std::string>> ReadStrings(const Json& json, const char* key) {
    std::vector<std::string> strings;
    if (!json.contains(key) || json[key].is_null()) return strings;
    if (!json[key].is_array()) return engine::MakeError(std::string("'") + key + "': expected an array of strings");
    for (const Json& entry : json[key]) {
        if (!entry.is_string()) return engine::MakeError(std::string("'") + key + "': expected an array of strings");
        strings.push_back(entry.get<std::string>());
    }
    return strings;
}

// A missing key gives 0, which FromJson assigns over the field's initial value, so 0 must suit a
// new record. Unlike in ReadStrings, null is an error here.
template <class T>
engine::Result<T> ReadInteger(const Json& json, const char* key) {
    if (!json.contains(key)) return T{0};
    const Json& value = json[key];
    const std::string expected = std::string("'") + key + "': expected an integer from " +
                                 std::to_string(std::numeric_limits<T>::min()) + " to " +
                                 std::to_string(std::numeric_limits<T>::max());
    // Large unsigned values are compared before any cast to a signed type, which could wrap them
    // to negative. With a 32-bit T, 2147483647 passes and 2147483648 is refused.
    if (value.is_number_unsigned()) {
        if (value.get<std::uint64_t>() > static_cast<std::uint64_t>(std::numeric_limits<T>::max()))
            return engine::MakeError(expected);
        return static_cast<T>(value.get<std::uint64_t>());
    }
    // Fractions, strings and null stop here, and so does 1.0, which the JSON library holds as a
    // floating-point number.
    if (!value.is_number_integer()) return engine::MakeError(expected);
    const std::int64_t number = value.get<std::int64_t>();
    if (number < std::numeric_limits<T>::min() || number > std::numeric_limits<T>::max())
        return engine::MakeError(expected);
    return static_cast<T>(number);
}

// Missing keys take the values of a new record.
engine::Result<SaveData> FromJson(const Json& json) {
    if (!json.is_object()) return engine::MakeError("expected a JSON object");
    // Refusing unknown keys catches a misspelt one, which would otherwise count as missing and
    // quietly become a default.
    for (auto it = json.begin(); it != json.end(); ++it)
        if (it.key() != "eventsSave" && it.key() != "items" && it.key() != "sceneName" &&
            it.key() != "startPointIndex" && it.key() != "lastAdsWatchTimeTicks")
            return engine::MakeError("'" + it.key() + "': not a field of the save record");
    SaveData data;
    auto events = ReadStrings(json, "eventsSave");
    if (!events) return events.TakeError();
    data.eventsSave = std::move(*events);
    auto items = ReadStrings(json, "items");
    if (!items) return items.TakeError();
    data.items = std::move(*items);
    // Null or a missing key leaves the name unset, mirroring the null that ToJson prints. An empty
    // string is still a set name.
    if (json.contains("sceneName") && !json["sceneName"].is_null()) {
        if (!json["sceneName"].is_string()) return engine::MakeError("'sceneName': expected a string or null");
        data.sceneName = json["sceneName"].get<std::string>();
    }
    auto startPoint = ReadInteger<std::int32_t>(json, "startPointIndex");
    if (!startPoint) return startPoint.TakeError();
    data.startPointIndex = *startPoint;
    auto ticks = ReadInteger<std::int64_t>(json, "lastAdsWatchTimeTicks");
    if (!ticks) return ticks.TakeError();
    data.lastAdsWatchTimeTicks = *ticks;
    return data;
}

// The record goes to standard output and errors to standard error, so the output can be
// redirected. Replaced bytes are lost: feeding such output back to write stores the replacement
// characters.
int Inspect(const std::filesystem::path& file) {
    auto data = GameSaveManager::ReadFile(file);
    if (!data) {
        std::fprintf(stderr, "%s\n%s\n", std::string(GameSaveManager::kReadError).c_str(), data.Message().c_str());
        return 1;
    }
    // Strings in a save are bytes as written; invalid UTF-8 is shown replaced
    // rather than stopping the output.
    std::cout << ToJson(*data).dump(2, ' ', false, Json::error_handler_t::replace) << "\n";
    return 0;
}

// Input is read to its end, parsed and converted before WriteFile is called, so a mistake in the
// JSON leaves the save file untouched.
int Write(const std::filesystem::path& file) {
    const std::string input((std::istreambuf_iterator<char>(std::cin)), std::istreambuf_iterator<char>());
    // Read with the limits of every JSON file the game reads.
    auto json = engine::ParseJson(input, "standard input");
    if (!json) {
        std::fprintf(stderr, "tapquest save write: %s\n", json.Message().c_str());
        return 1;
    }
    auto data = FromJson(*json);
    if (!data) {
        std::fprintf(stderr, "tapquest save write: %s\n", data.Message().c_str());
        return 1;
    }
    auto written = GameSaveManager::WriteFile(file, *data);
    if (!written) {
        std::fprintf(stderr, "tapquest save write: %s\n", written.Message().c_str());
        return 1;
    }
    return 0;
}

}  // namespace

// Returns 2 for wrong usage, 1 when the command fails and 0 on success.
int RunSaveCommand(const std::vector<std::string>& args, const std::filesystem::path& persistentFolder) {
    if (args.empty() || args.size() > 2) {
        std::fprintf(stderr, "tapquest save: expected inspect, check or write and at most one FILE\n");
        return 2;
    }
    const std::filesystem::path file = args.size() == 2 ? std::filesystem::path(args[1])
                                                        : GameSaveManager::SavePath(persistentFolder);
    // The write command is left out of this test, so a missing file does not stop it here.
    if ((args[0] == "inspect" || args[0] == "check") && !std::filesystem::exists(file)) {
        // Nothing saved yet is not a damaged save.
        std::fprintf(stderr, "no save file at %s\n", file.string().c_str());
        return 1;
    }
    if (args[0] == "inspect") return Inspect(file);
    if (args[0] == "check") return GameSaveManager::IsValidFile(file) ? 0 : 1;
    if (args[0] == "write") return Write(file);
    std::fprintf(stderr, "tapquest save: unknown command '%s'\n", args[0].c_str());
    return 2;
}
