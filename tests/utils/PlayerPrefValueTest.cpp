// Stored preference values: typed reads and writes straight through the
// engine's preference store, with defaults for absent keys.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/content/Preferences.h"
#include "utils/PlayerPrefValue.h"

using VeskUtils::PlayerPrefBool;
using VeskUtils::PlayerPrefFloat;
using VeskUtils::PlayerPrefInt;
using VeskUtils::PlayerPrefString;

namespace {

// Checks the typed wrappers against the raw store from both sides: a test writes through a wrapper
// and reads the store, or changes the store and reads through a wrapper. A wrapper that kept its
// own copy of the value would fail. The fixture holds an engine and a reference to its preference
// store, and gtest builds a new fixture for each test.
class PlayerPrefValueTest : public ::testing::Test {
protected:
    engine::Engine engine;
    // Must stay below engine, since members are built in declaration order and this initializer
    // calls into it.
    engine::Preferences& store = engine.Service<engine::Preferences>();
};

TEST_F(PlayerPrefValueTest, ReadsTheDefaultUntilWrittenThenTheStoredValue) {
    PlayerPrefInt level("Level", 3);
    EXPECT_EQ(level.Key(), "Level");
    EXPECT_EQ(level.Value(), 3);
    EXPECT_FALSE(store.HasKey("Level"));  // constructing and reading store nothing
    level.SetValue(7);
    EXPECT_EQ(level.Value(), 7);
    EXPECT_EQ(store.GetInt("Level"), 7);

    PlayerPrefFloat volume("Volume", 0.5f);
    EXPECT_FLOAT_EQ(volume.Value(), 0.5f);
    volume.SetValue(0.25f);
    EXPECT_FLOAT_EQ(store.GetFloat("Volume"), 0.25f);

    PlayerPrefString name("Name", "none");
    EXPECT_EQ(name.Value(), "none");
    name.SetValue("Vesk");
    EXPECT_EQ(store.GetString("Name"), "Vesk");
    EXPECT_EQ(name.Value(), "Vesk");
}

TEST_F(PlayerPrefValueTest, BoolIsStoredAsOneOrZero) {
    PlayerPrefBool firstTime("FirstTimePlay", true);
    EXPECT_TRUE(firstTime.Value());
    firstTime.SetValue(false);
    EXPECT_FALSE(firstTime.Value());
    // The fallback -99 is neither 0 nor 1, so an absent key cannot pass for a stored false.
    EXPECT_EQ(store.GetInt("FirstTimePlay", -99), 0);
    firstTime.SetValue(true);
    EXPECT_EQ(store.GetInt("FirstTimePlay", -99), 1);

    PlayerPrefBool absentFalse("Absent", false);
    EXPECT_FALSE(absentFalse.Value());
}

TEST_F(PlayerPrefValueTest, BoolReadsTrueOnlyForPositiveIntegers) {
    struct Case {
        int stored;
        bool expected;
    };
    for (Case c : {Case{-5, false}, Case{-1, false}, Case{0, false}, Case{1, true}, Case{42, true}}) {
        store.SetInt("Flag", c.stored);
        // The default is true, so the false results for -5, -1 and 0 must come from the stored
        // integer.
        EXPECT_EQ(PlayerPrefBool("Flag", true).Value(), c.expected) << "stored " << c.stored;
    }
}

TEST_F(PlayerPrefValueTest, TwoValuesOfOneKeySeeEachOthersWrites) {
    PlayerPrefInt a("Shared", 0);
    PlayerPrefInt b("Shared", 0);
    a.SetValue(5);
    EXPECT_EQ(b.Value(), 5);
    b.SetValue(9);
    EXPECT_EQ(a.Value(), 9);
    store.DeleteKey("Shared");
    // With the key gone, the read falls back to the default 0, not to the 9 read before.
    EXPECT_EQ(a.Value(), 0);
}

}  // namespace
