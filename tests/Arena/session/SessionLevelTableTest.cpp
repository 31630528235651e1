// The progression tables, level by level, as the session answers them to the rest of the game.

#include <set>

#include "SessionFixture.h"

#include "Arena/SessionLevelTable.h"
#include "GameFramework/LevelManager.h"

namespace sessiontest {
namespace {

using H = HatType;

// What one level is expected to answer. Rows are filled by position, so the order of the fields
// matters. start and target are the item's progress before and after the level: level 3 goes from
// 0 to 0.5 and level 4 from 0.5 to 1, where the item's name appears.
struct LevelRow {
    int level;
    int arena;  // build index
    int opponents;
    std::vector<HatType> hats;
    std::string item;
    float start;
    float target;
    bool itemUnlock;
    bool levelUnlock;
};

// Covers levels 0 to 27; from 28 on levels are random. Hats are compared in order, so the order
// within a row is part of the expectation. Rows without opponents offer a single hat. The level
// unlock shows at 8 and 13, each just before the arena changes: 3 to 2 at level 9, and 2 to 4 at
// level 14.
const std::vector<LevelRow> kFixedLevels = {
    {0, 1, 0, {H::HammerHat}, "", 0.0f, 0.0f, true, false},
    {1, 3, 1, {H::HammerHat}, "Dragon Hat", 0.0f, 1.0f, true, false},
    {2, 3, 0, {H::FireHat}, "", 0.0f, 0.0f, true, false},
    {3, 3, 2, {H::HammerHat, H::FireHat}, "", 0.0f, 0.5f, true, false},
    {4, 3, 3, {H::HammerHat, H::FireHat}, "Archer Hat", 0.5f, 1.0f, true, false},
    {5, 3, 0, {H::ArrowsHat}, "", 0.0f, 0.0f, true, false},
    {6, 3, 3, {H::HammerHat, H::FireHat, H::ArrowsHat}, "Warrior Hat", 0.0f, 1.0f, true, false},
    {7, 3, 0, {H::AxeThrowHat}, "", 0.0f, 0.0f, true, false},
    {8, 3, 2, {H::AxeThrowHat}, "Turbine Hat", 0.0f, 1.0f, true, true},
    {9, 2, 0, {H::AirPushHat}, "", 0.0f, 0.0f, true, false},
    {10, 2, 3, {H::AxeThrowHat, H::AirPushHat}, "Psychic Hat", 0.0f, 1.0f, true, false},
    {11, 2, 0, {H::TelekinesisHat}, "", 0.0f, 0.0f, true, false},
    {12, 2, 2, {H::TelekinesisHat}, "", 0.0f, 0.5f, true, false},
    {13, 2, 3, {H::AxeThrowHat, H::AirPushHat, H::TelekinesisHat}, "Bunny Hat", 0.5f, 1.0f, true, true},
    {14, 4, 0, {H::JumpSmashHat}, "", 0.0f, 0.0f, true, false},
    {15, 4, 2, {H::JumpSmashHat}, "Boomerang Hat", 0.0f, 1.0f, true, false},
    {16, 4, 0, {H::BoomerangHat}, "", 0.0f, 0.0f, true, false},
    {17, 4, 2, {H::JumpSmashHat, H::BoomerangHat}, "Bomber Hat", 0.0f, 1.0f, true, false},
    {18, 4, 0, {H::BombsRollHat}, "", 0.0f, 0.0f, true, false},
    {19, 4, 2, {H::BombsRollHat}, "", 0.0f, 0.5f, true, false},
    {20, 4, 3, {H::JumpSmashHat, H::BoomerangHat, H::BombsRollHat}, "Mole Hat", 0.5f, 1.0f, true, false},
    {21, 2, 0, {H::DigHat}, "", 0.0f, 0.0f, true, false},
    {22, 2, 2, {H::DigHat}, "Carpenter Hat", 0.0f, 1.0f, true, false},
    {23, 2, 0, {H::SawsHat}, "", 0.0f, 0.0f, true, false},
    {24, 2, 2, {H::DigHat, H::SawsHat}, "Plague Hat", 0.0f, 1.0f, true, false},
    {25, 2, 0, {H::PoisonBottleHat}, "", 0.0f, 0.0f, false, false},
    {26, 2, 2, {H::PoisonBottleHat}, "", 0.0f, 0.0f, false, false},
    {27, 2, 3, {H::DigHat, H::SawsHat, H::PoisonBottleHat}, "", 0.0f, 0.0f, false, false},
};

// Starts one session at level 0 and then lets each test move the level counter under it. This
// works because the answers are worked out from the counter at the time of the call, so no new
// session is needed for each level.
class LevelTables : public SessionWorld {
protected:
    void SetUp() override {
        SessionWorld::SetUp();
        MakeArenaForLevel(0);
        CreateSession();
    }
    // The counter is static and outlives the test; MakeArena sets it again for the next one.
    static void SetLevelCounter(int level) { GameFramework::LevelManager::levelsPlayed() = level; }

    // Reduces the session's answer to its types, in order, and checks on the way that each has a
    // template. It uses EXPECT because GoogleTest's ASSERT macros cannot be used in a function
    // that returns a value. On a random level, the first call also makes the draw.
    std::vector<HatType> HatTypes() {
        std::vector<HatType> types;
        for (const auto& [type, tmpl] : session->GetHatTypesForLevel()) {
            EXPECT_NE(tmpl, nullptr) << HatTypeName(type) << " comes with its template";
            types.push_back(type);
        }
        return types;
    }
};

TEST_F(LevelTables, EveryFixedLevelGivesItsArenaOpponentsHatsItemProgressAndScreens) {
    for (const LevelRow& row : kFixedLevels) {
        // Adds the level to each failure message, as one test body goes through every row.
        SCOPED_TRACE("level " + std::to_string(row.level));
        SetLevelCounter(row.level);
        EXPECT_EQ(SessionManager::GetBuildIdxForLevel(), row.arena);
        EXPECT_EQ(SessionManager::GetEnemyCountAccLevel(), row.opponents);
        EXPECT_EQ(HatTypes(), row.hats);
        EXPECT_EQ(session->GetItemNameAccLevel(), row.item);
        EXPECT_FLOAT_EQ(session->GetItemSPAccLevel(), row.start);
        EXPECT_FLOAT_EQ(session->GetItemTPAccLevel(), row.target);
        EXPECT_EQ(session->ShouldShowItemUnlock(), row.itemUnlock);
        EXPECT_EQ(session->ShouldShowLevelUnlock(), row.levelUnlock);
    }
}

TEST_F(LevelTables, LevelsFrom28OnDrawTheirArenaEveryCallAndOfferThreeOpponentsAndNoItem) {
    for (int level = 28; level <= 40; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        SetLevelCounter(level);
        std::set<int> arenas;
        // If the draws are even, 60 of them miss one of the three arenas with a chance of about 3
        // * (2/3)^60, or less than one in a billion. Comparing whole sets also rules out any index
        // outside 2 to 4.
        for (int draw = 0; draw < 60; ++draw) arenas.insert(SessionManager::GetBuildIdxForLevel());
        EXPECT_EQ(arenas, (std::set<int>{2, 3, 4})) << "uniform over 2..4, drawn anew on every call";
        EXPECT_EQ(SessionManager::GetEnemyCountAccLevel(), 3);
        EXPECT_EQ(session->GetItemNameAccLevel(), "");
        EXPECT_FLOAT_EQ(session->GetItemSPAccLevel(), 0.0f);
        EXPECT_FLOAT_EQ(session->GetItemTPAccLevel(), 0.0f);
        EXPECT_FALSE(session->ShouldShowItemUnlock());
        EXPECT_FALSE(session->ShouldShowLevelUnlock());
    }
}

// A counter below zero matches no fixed row, so it must fall through to the random rules: an arena
// from 2 to 4 and three hats.
TEST_F(LevelTables, ANegativeLevelIsPlayedLikeARandomOne) {
    SetLevelCounter(-1);
    std::set<int> arenas;
    for (int draw = 0; draw < 60; ++draw) arenas.insert(SessionManager::GetBuildIdxForLevel());
    EXPECT_EQ(arenas, (std::set<int>{2, 3, 4}));
    EXPECT_EQ(HatTypes().size(), 3u);
}

TEST_F(LevelTables, ARandomLevelDrawsThreeDistinctHatsOnceAndKeepsThemForTheMatch) {
    SetLevelCounter(30);
    const std::vector<HatType> first = HatTypes();
    ASSERT_EQ(first.size(), 3u);
    EXPECT_EQ(std::set<HatType>(first.begin(), first.end()).size(), 3u) << "three distinct types";
    // The lists are compared as vectors, so the cached hats must keep their order as well as their
    // types.
    for (int call = 0; call < 5; ++call) EXPECT_EQ(HatTypes(), first);
    // Over many matches (the cache cleared each time) every hat type turns up.
    std::set<HatType> seen;
    // Each match offers three of the twelve types, so with even draws a given type is missed by
    // one match with chance 9/12. Over 60 matches that falls to about 3 in 100 million.
    for (int match = 0; match < 60; ++match) {
        // Emptying the cache stands in for a new match; otherwise HatTypes would return the same
        // three hats every time.
        session->randomCache.clear();
        for (HatType t : HatTypes()) seen.insert(t);
    }
    EXPECT_EQ(seen.size(), static_cast<size_t>(kHatTypeCount));
}

TEST_F(LevelTables, AHatTypeWithoutTemplateIsReportedAndOfferedWithoutOne) {
    // Empties the lookup by type after the session has started. The hatPrefabs list stays filled,
    // so the error expected below comes from the lookup even though its text names the list.
    session->hatPrefabsDict.clear();
    SetLevelCounter(3);
    // Asks the session directly, because HatTypes would report the missing templates as failures.
    const SessionManager::HatSet set = session->GetHatTypesForLevel();
    ASSERT_EQ(set.size(), 2u);
    // Level 3 offers HammerHat and FireHat in that order, so entry 0 is the HammerHat named in the
    // message. The type is still offered, only with a null template.
    EXPECT_EQ(set[0].second, nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "No hat template for HammerHat in hatPrefabs of SessionManager Session!"));
}

}  // namespace
}  // namespace sessiontest
