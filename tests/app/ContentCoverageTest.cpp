// The bundled game shows every component the runtime has: each registered
// component type is used by some scene or template under data/, except the
// ones nobody writes into a file (listed with the reason).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include <regex>

#include <nlohmann/json.hpp>

#include "engine/reflect/TypeInfo.h"

namespace {

void CollectTypes(const nlohmann::json& value, std::set<std::string>& types) {
    if (value.is_object()) {
        if (auto type = value.find("type"); type != value.end() && type->is_string()) types.insert(type->get<std::string>());
        for (const auto& [key, inner] : value.items()) CollectTypes(inner, types);
    } else if (value.is_array()) {
        for (const auto& inner : value) CollectTypes(inner, types);
    }
}

TEST(ContentCoverageTest, EveryComponentTypeAppearsInTheBundledGame) {
    // Made by the code, never named in a file.
    const std::map<std::string, std::string> madeAtRunTime = {
        {"ConveyorItem", "a belt adds it to what it carries"},
        {"MessageOnDestroy", "an end container adds it to what it receives"},
        {"GameMusicController", "its Instance makes it on demand"},
        {"CommandBehaviourBase", "the base the command components share"},
    };

    // The runtime's own types, as registered in its source folders (the test
    // program registers helpers of its own).
    std::set<std::string> runtime;
    const std::regex registration(R"(TQ_REGISTER_COMPONENT\(\s*(?:[A-Za-z0-9_]+::)*([A-Za-z0-9_]+))");
    for (const char* folder : {"engine", "game", "utils", "player", "interaction", "commands", "mechanisms", "ui"}) {
        for (const auto& entry :
             std::filesystem::recursive_directory_iterator(std::filesystem::path(TAPQUEST_SOURCE_DIR) / folder)) {
            if (entry.path().extension() != ".cpp") continue;
            std::ifstream in(entry.path());
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            for (std::sregex_iterator it(text.begin(), text.end(), registration), end; it != end; ++it)
                runtime.insert((*it)[1]);
        }
    }
    ASSERT_GT(runtime.size(), madeAtRunTime.size());

    std::set<std::string> used;
    const std::filesystem::path data = TAPQUEST_SOURCE_DIR "/data";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(data)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const nlohmann::json file = nlohmann::json::parse(in, nullptr, false);
        ASSERT_FALSE(file.is_discarded()) << entry.path();
        CollectTypes(file, used);
    }

    std::set<std::string> missing;
    for (const engine::TypeInfo* type : engine::TypeRegistry::All()) {
        if (type->kind != engine::TypeKind::Component || !type->createComponent) continue;  // abstract bases
        if (!runtime.contains(type->name)) continue;
        if (madeAtRunTime.contains(type->name) || used.contains(type->name)) continue;
        missing.insert(type->name);
    }
    std::string names;
    for (const std::string& name : missing) names += " " + name;
    EXPECT_TRUE(missing.empty()) << "component types no level or template uses:" << names;
    // The exceptions are still real component types.
    for (const auto& [name, reason] : madeAtRunTime) EXPECT_NE(engine::TypeRegistry::Find(name), nullptr) << name;
}

}  // namespace
