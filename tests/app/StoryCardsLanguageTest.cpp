// The story cards and the ending cards speak the language the game is
// started in: their texts come from the phrase tables.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/app/AppRunner.h"
#include "tests/support/TempDataFolder.h"

namespace {

// Starts a card scene headless in a given language and reads the first card's text from the state
// dump. Each case names a scene, a language and the opening words expected there, and the same
// test body runs once per case. Only the beginning of the text is compared, so later wording can
// change freely.
struct CardCase {
    const char* scene;
    const char* language;
    const char* firstWords;
};

class StoryCardsLanguageTest : public ::testing::TestWithParam<CardCase> {};

TEST_P(StoryCardsLanguageTest, TheFirstCardShowsTheTextOfTheChosenLanguage) {
    const CardCase& card = GetParam();
    testsupport::TempDataFolder folder;
    const std::filesystem::path dump = folder.root / "cards.json";
    apptest::RunResult run = apptest::RunApp(std::string("play --headless --scene ") + card.scene + " --language " +
                                             card.language + " --frames 90 --save-dir '" +
                                             (folder.root / "save").string() + "' --dump-state '" + dump.string() + "'");
    ASSERT_EQ(run.status, 0) << run.output;
    // A run that merely logs a warning still exits with 0, so the log is searched separately.
    EXPECT_EQ(run.output.find("warning"), std::string::npos) << run.output;
    std::ifstream in(dump);
    const nlohmann::json state = nlohmann::json::parse(in, nullptr, false);
    ASSERT_FALSE(state.is_discarded());
    // Stays empty if the card or its Text component is not in the dump; the prefix check below
    // then fails, because no expected opening is empty.
    std::string shown;
    for (const auto& scene : state["scenes"])
        for (const auto& object : scene["objects"])
            if (object["path"] == "Story/Card1/Text")
                for (const auto& component : object["components"])
                    if (component["type"] == "Text") shown = component["fields"]["text"];
    EXPECT_EQ(shown.rfind(card.firstWords, 0), 0u) << shown;
}

// Each scene appears in both languages, so a card that ignored the language setting would fail one
// of its two cases.
INSTANTIATE_TEST_SUITE_P(Cards, StoryCardsLanguageTest,
                         ::testing::Values(CardCase{"StoryCards", "en", "The storm passed in the night."},
                                           CardCase{"StoryCards", "de", "Der Sturm ist in der Nacht"},
                                           CardCase{"Ending", "en", "The bell rings out"},
                                           CardCase{"Ending", "de", "Die Glocke läutet"}),
                         [](const ::testing::TestParamInfo<CardCase>& info) {
                             // Test names must be unique and the scene alone occurs twice, so the
                             // language is appended, as in Ending_de. The joining underscore is a
                             // character that googletest allows here.
                             return std::string(info.param.scene) + "_" + info.param.language;
                         });

}  // namespace
