/*
 * Checks how the save store replaces, appends, counts and reports its keyed entries.
 */
#include "GameFramework/SaveData.h"

#include <gtest/gtest.h>

TEST(SaveData, SetEntryReplacesInPlaceAndAppendsNewKeys) {
    SaveData d;
    d.setEntry("levelsPlayed", 1);
    d.setEntry("playerName", std::string("Player"));
    d.setEntry("levelsPlayed", 2);
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d.entries()[0].first, "levelsPlayed");
    EXPECT_EQ(std::get<int32_t>(*d.getEntry("levelsPlayed")), 2);
    // Three calls to setEntry give version 3, though only two entries exist.
    EXPECT_EQ(d.version(), 3) << "every store counts as one modification";
}

TEST(SaveData, CheckEntryIsFalseForMissingKeysAndStoredNulls) {
    SaveData d;
    d.setEntry("gone", std::monostate{});
    d.setEntry("flag", false);
    EXPECT_EQ(d.getEntry("missing"), nullptr);
    EXPECT_FALSE(d.checkEntry("missing"));
    // A stored std::monostate keeps its entry, so getEntry returns a pointer while checkEntry says
    // false.
    ASSERT_NE(d.getEntry("gone"), nullptr);
    EXPECT_FALSE(d.checkEntry("gone"));
    EXPECT_TRUE(d.checkEntry("flag")) << "a false value is still a value";
}
