/*
 * Checks the table that maps area names to indices and single-bit masks: what a fresh one holds,
 * how define adds or replaces a custom name, and which definitions it refuses. Unknown names and
 * refused definitions are expected to log, so a LogCapture is in place before those calls.
 */
#include "engine/navigation/NavAreas.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(NavAreas, BuiltInAreasHaveTheirConventionalIndicesAndMasks) {
    const NavAreas areas;
    EXPECT_EQ(areas.index("Walkable"), 0);
    EXPECT_EQ(areas.index("Not Walkable"), 1);
    EXPECT_EQ(areas.index("Jump"), 2);
    EXPECT_EQ(areas.mask("Walkable"), 1u);
    EXPECT_EQ(areas.mask("Jump"), 4u);
    EXPECT_EQ(areas.name(2), "Jump");
    // Indices outside 0 to kNavMaxAreas - 1 give an empty mask and are not shifted.
    EXPECT_EQ(navAreaMask(kNavMaxAreas), 0u);
    EXPECT_EQ(navAreaMask(-1), 0u);
}

TEST(NavAreas, CustomAreaIsFoundByNameAfterDefinition) {
    NavAreas areas;
    ASSERT_TRUE(areas.define("Grass", 5));
    EXPECT_EQ(areas.index("Grass"), 5);
    EXPECT_EQ(areas.mask("Grass"), 1u << 5);
    // Renaming a custom index frees the old name.
    ASSERT_TRUE(areas.define("Mud", 5));
    LogCapture log;
    EXPECT_EQ(areas.index("Grass"), -1);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "NavAreas: unknown area 'Grass'"));
}

TEST(NavAreas, BadDefinitionsAreRefusedWithAnError) {
    struct Case {
        const char* name;
        int index;
    };
    // In order: a built-in index, one past the end, a negative index, an empty name, and a name
    // that already belongs to another index.
    const Case cases[] = {{"Road", NavAreas::kWalkable}, {"Road", kNavMaxAreas}, {"Road", -1}, {"", 4}, {"Jump", 4}};
    for (const Case& c : cases) {
        NavAreas areas;
        LogCapture log;
        EXPECT_FALSE(areas.define(c.name, c.index)) << c.name << " at " << c.index;
        EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u) << c.name << " at " << c.index;
        EXPECT_EQ(areas.index("Walkable"), 0);
        EXPECT_EQ(areas.index("Jump"), 2);
    }
}

TEST(NavAreas, UnknownNameGivesAMaskThatMatchesNothing) {
    const NavAreas areas;
    LogCapture log;
    EXPECT_EQ(areas.mask("Lava"), 0u);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "NavAreas: unknown area 'Lava'"));
}

}  // namespace
}  // namespace engine
