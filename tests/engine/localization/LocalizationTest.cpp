// Localization: the current language's text of a phrase key, the language
// from the system locale or an option, missing keys and broken tables.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/base/Log.h"
#include "engine/localization/Localization.h"
#include "engine/localization/LocalizedText.h"
#include "engine/ui/Text.h"
#include "tests/engine/render/RenderTestSupport.h"

using namespace engine;

namespace {

// Sets environment variables for one test and puts the old values back.
class Environment {
public:
    // Remembers the value before changing it. A null value removes the variable, which is not the
    // same as setting it to an empty text.
    void Set(const char* name, const char* value) {
        const char* old = std::getenv(name);
        // The old text is copied at once, because the pointer from getenv may no longer be valid
        // after setenv or unsetenv. An empty optional records that the variable was not set.
        saved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~Environment() {
        // Goes backwards so that a name set twice ends at its first saved value: with A changed to
        // B and then to C, this restores B and then A.
        for (auto it = saved.rbegin(); it != saved.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }

private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved;
};

class LocalizationTest : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Write("localization/en.json", R"({"LOC_YES": "Yes", "LOC_NO": "No", "LOC_CONFIRM_QUIT": "Back to the menu?"})");
        // Leaves out LOC_CONFIRM_QUIT on purpose; the test of missing keys depends on that gap.
        folder.Write("localization/de.json", R"({"LOC_YES": "Ja", "LOC_NO": "Nein"})");
        // Shields the tests from the language of the machine they run on: with this locale the
        // language starts as English.
        environment.Set("LC_ALL", "C");
    }
    Environment environment;
    rendertest::PresentationFolder folder;
};

TEST_F(LocalizationTest, APhraseShowsInTheCurrentLanguage) {
    Engine engine{folder.Config()};
    Localization& localization = engine.Service<Localization>();
    EXPECT_EQ(localization.Language(), "en");
    EXPECT_EQ(localization.GetText("LOC_YES"), "Yes");
    localization.SetLanguage("de");
    EXPECT_EQ(localization.Language(), "de");
    EXPECT_EQ(localization.GetText("LOC_YES"), "Ja");
    EXPECT_EQ(localization.GetText("LOC_NO"), "Nein");
}

// A missing phrase is not taken from the English table, although that one has it. The key itself
// is shown, and repeated lookups must not fill the log.
TEST_F(LocalizationTest, AMissingKeyShowsTheKeyWithOneWarning) {
    Engine engine{folder.Config()};
    Localization& localization = engine.Service<Localization>();
    localization.SetLanguage("de");
    // Starts after the language change, so the count of warnings covers the two lookups alone.
    LogCapture log;
    EXPECT_EQ(localization.GetText("LOC_CONFIRM_QUIT"), "LOC_CONFIRM_QUIT");
    EXPECT_EQ(localization.GetText("LOC_CONFIRM_QUIT"), "LOC_CONFIRM_QUIT");
    EXPECT_EQ(log.Count("Phrase 'LOC_CONFIRM_QUIT' is missing in language 'de'"), 1);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1);
    EXPECT_FALSE(localization.HasKey("LOC_CONFIRM_QUIT"));
}

TEST_F(LocalizationTest, TheLanguageComesFromTheSystemLocale) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* expected;
        int warnings;
    };
    const Case cases[] = {
        {nullptr, nullptr, "de_DE.UTF-8", "de", 0},       // no de_DE table: its language part
        {nullptr, "de_AT@euro", "en_GB.UTF-8", "de", 0},  // LC_MESSAGES before LANG
        {"en_US.UTF-8", nullptr, "de_DE.UTF-8", "en", 0}, // LC_ALL before everything
        {nullptr, nullptr, "fr_FR.UTF-8", "en", 1},       // no French table: English, said once
        {"POSIX", nullptr, "de_DE", "en", 0},             // the plain C locale names no language
        {nullptr, nullptr, nullptr, "en", 0},
    };
    for (const Case& c : cases) {
        // Lives for one row, so the variables are back to their former values before the next row
        // sets its own.
        Environment scoped;
        scoped.Set("LC_ALL", c.lcAll);
        scoped.Set("LC_MESSAGES", c.lcMessages);
        scoped.Set("LANG", c.lang);
        LogCapture log;
        // Created after the variables are set and the capture has begun, so that the choice of
        // language sees the row's values and its warning is counted.
        Engine engine{folder.Config()};
        EXPECT_EQ(engine.Service<Localization>().Language(), c.expected) << (c.lang ? c.lang : "(none)");
        EXPECT_EQ(log.Count(LogLevel::Warning), c.warnings) << (c.lang ? c.lang : "(none)");
    }
}

// Here the override is a call to SetLanguage while the scene is loaded. No frame runs between the
// call and the check, so the label must be updated within the call.
TEST_F(LocalizationTest, AnOptionOverridesTheLocaleAndTextsFollowIt) {
    folder.Scene(R"([{"name": "Label", "components": [{"type": "Text"}, {"type": "LocalizedText", "key": "LOC_NO"}]}])");
    Engine engine{folder.Config()};
    ASSERT_TRUE(engine.LoadProject());
    ASSERT_TRUE(engine.LoadScene("Test"));
    Text* label = engine.FindObject("Label")->FindComponent<Text>();
    EXPECT_EQ(label->text, "No");
    engine.Service<Localization>().SetLanguage("de");
    EXPECT_EQ(label->text, "Nein");

    LogCapture log;
    // An unknown language does not leave German in place: the fallback is English, and the label
    // follows that too.
    engine.Service<Localization>().SetLanguage("xx");
    EXPECT_EQ(engine.Service<Localization>().Language(), "en");
    EXPECT_TRUE(log.Contains("No phrase table for language 'xx'; using 'en'"));
    EXPECT_EQ(label->text, "No");
}

// One bad entry rejects the whole table. LOC_YES is valid in the file, yet its key is shown,
// because nothing is taken from a table that failed to read.
TEST_F(LocalizationTest, ABrokenTableIsAnErrorNamingTheEntryAndShowsKeys) {
    folder.Write("localization/de.json", R"({"LOC_YES": "Ja", "LOC_NO": 7})");
    Engine engine{folder.Config()};
    LogCapture log;
    engine.Service<Localization>().SetLanguage("de");
    EXPECT_EQ(engine.Service<Localization>().GetText("LOC_YES"), "LOC_YES");
    EXPECT_TRUE(log.Contains("localization/de.json: 'LOC_NO': expected a text, got 7"));
    // Reads the table directly to show that the failure is also returned to the caller, not just
    // logged.
    auto read = Localization::ReadTable(engine, "de");
    EXPECT_FALSE(read);
}

}  // namespace
