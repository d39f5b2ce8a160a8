// The game's own presentation assets in data/ load: every sprite, the mixer
// "Mixer" with its group "Music", every sound, and the phrases the HUD asks
// for in each language, the same keys in every table, and a phrase for
// every LocalizedText of the scenes and templates.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/Engine.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/localization/Localization.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"

using namespace engine;

namespace {

// Runs the engine's loaders over the real data folder instead of a temporary fixture. Directory
// listings supply most asset names, so a new file is covered without touching the tests, while
// short fixed lists name what has to exist. The phrase tables are compared with the English one,
// and the scene and template files are then searched for the keys they use.
const std::filesystem::path kData = std::filesystem::path(TAPQUEST_SOURCE_DIR) / "data";

// Sorts the names because a directory iterator promises no order. Subfolders are not entered, and
// a folder that does not exist throws instead of giving an empty list.
std::vector<std::string> NamesIn(const char* folder, const char* extension) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(kData / folder))
        if (entry.path().extension() == extension) names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(GameAssetsTest, SpritesSoundsMixerAndPhrasesLoad) {
    Engine engine{{kData, {}}};
    auto& assets = engine.Service<AssetLibrary>();
    const auto sprites = NamesIn("sprites", ".svg");
    EXPECT_FALSE(sprites.empty());
    for (const std::string& name : sprites) {
        auto sprite = assets.Load<Sprite>(name);
        // The && keeps a failed load from being dereferenced, so the failure is reported with its
        // message and the loop goes on to the next sprite.
        EXPECT_TRUE(sprite && (*sprite)->texture->IsVector()) << name << ": " << sprite.Message();
    }
    for (const std::string& name : NamesIn("sprites", ".json")) {
        auto sprite = assets.Load<Sprite>(name);
        EXPECT_TRUE(sprite) << sprite.Message();
    }
    const auto sounds = NamesIn("audio", ".ogg");
    // The loop over the files found cannot notice one that is gone, so the required sounds are
    // listed by name.
    for (const char* expected : {"pick", "drop", "refuse", "put", "switch", "door", "power_on", "power_off", "conveyor",
                                 "machine", "music_menu", "music_chapter1", "music_chapter2"})
        EXPECT_NE(std::find(sounds.begin(), sounds.end(), expected), sounds.end()) << expected;
    for (const std::string& name : sounds) {
        auto clip = assets.Load<AudioClip>(name);
        EXPECT_TRUE(clip && (*clip)->Length() > 0) << name;
    }
    auto mixer = assets.Load<AudioMixer>("Mixer");
    ASSERT_TRUE(mixer) << mixer.Message();
    EXPECT_FALSE((*mixer)->FindMatchingGroups("Music").empty());

    const auto languages = NamesIn("localization", ".json");
    EXPECT_GE(languages.size(), 2u);
    auto english = Localization::ReadTable(engine, "en");
    ASSERT_TRUE(english) << english.Message();
    for (const std::string& language : languages) {
        auto table = Localization::ReadTable(engine, language);
        ASSERT_TRUE(table) << table.Message();
        for (const char* key : {"LOC_CONFIRM_QUIT", "LOC_YES", "LOC_NO"})
            EXPECT_EQ(table->count(key), 1u) << language << " " << key;
        // Every language says everything: the same keys as English.
        for (const auto& [key, text] : *english) EXPECT_EQ(table->count(key), 1u) << language << " lacks " << key;
        // Together with the loop above this makes the key sets equal: the first finds phrases a
        // language lacks, this one finds phrases English does not have.
        for (const auto& [key, text] : *table) EXPECT_EQ(english->count(key), 1u) << language << " has extra " << key;
    }
}

// Collects the keys of every LocalizedText in a scene or template file.
void CollectPhraseKeys(const nlohmann::json& value, std::vector<std::string>& keys) {
    if (value.is_object()) {
        // An object without a "type" yields "" and is passed over, but its children are still
        // searched, so nested components are found at any depth. A key used twice is collected
        // twice.
        if (value.value("type", "") == "LocalizedText" && value.contains("key")) keys.push_back(value["key"]);
        for (const auto& [name, child] : value.items()) CollectPhraseKeys(child, keys);
    } else if (value.is_array()) {
        for (const auto& child : value) CollectPhraseKeys(child, keys);
    }
}

TEST(GameAssetsTest, EveryLocalizedTextOfTheContentHasItsPhrase) {
    Engine engine{{kData, {}}};
    auto english = Localization::ReadTable(engine, "en");
    ASSERT_TRUE(english) << english.Message();
    std::size_t seen = 0;
    for (const char* folder : {"scenes", "templates"})
        for (const std::string& name : NamesIn(folder, ".json")) {
            std::ifstream in(kData / folder / (name + ".json"));
            std::vector<std::string> keys;
            CollectPhraseKeys(nlohmann::json::parse(in), keys);
            seen += keys.size();
            for (const std::string& key : keys) EXPECT_EQ(english->count(key), 1u) << folder << "/" << name << ": " << key;
        }
    // Without this floor the test would pass even if the search found no keys at all.
    EXPECT_GE(seen, 10u) << "the menu, the HUD and the cards speak through phrases";
}

}  // namespace
