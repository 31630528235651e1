/*
 * Answers questions about a level from constant tables and short range checks, with no state of
 * its own. The enemy counts and hat sets are indexed directly by the level, so random levels are
 * turned away before the lookup, which also keeps negative levels out of the index. Item names and
 * picture fills cover fewer levels and fall back to an empty name or to zero. Randomness enters
 * just in the scene choice, from the caller's generator.
 */
#include "Arena/SessionLevelTable.h"

#include <array>

#include "engine/core/Random.h"

namespace {

using H = HatType;

// The index is the level itself. An entry left out would still compile and read as 0, so the list
// must grow along with kFirstRandomLevel.
constexpr std::array<int, SessionLevelTable::kFirstRandomLevel> kEnemyCounts = {
    0, 1, 0, 2, 3, 0, 3, 0, 2, 0, 3, 0, 2, 3,  // levels 0..13
    0, 2, 0, 2, 0, 2, 3, 0, 2, 0, 2, 0, 2, 3,  // levels 14..27
};
constexpr int kRandomLevelEnemyCount = 3;

// The fixed levels' hat sets; each level names one of them.
constexpr H kHammer[] = {H::HammerHat};
constexpr H kFire[] = {H::FireHat};
constexpr H kHammerFire[] = {H::HammerHat, H::FireHat};
constexpr H kArrows[] = {H::ArrowsHat};
constexpr H kHammerFireArrows[] = {H::HammerHat, H::FireHat, H::ArrowsHat};
constexpr H kAxe[] = {H::AxeThrowHat};
constexpr H kAirPush[] = {H::AirPushHat};
constexpr H kAxeAirPush[] = {H::AxeThrowHat, H::AirPushHat};
constexpr H kTelekinesis[] = {H::TelekinesisHat};
constexpr H kAxeAirPushTelekinesis[] = {H::AxeThrowHat, H::AirPushHat, H::TelekinesisHat};
constexpr H kJumpSmash[] = {H::JumpSmashHat};
constexpr H kBoomerang[] = {H::BoomerangHat};
constexpr H kJumpSmashBoomerang[] = {H::JumpSmashHat, H::BoomerangHat};
constexpr H kBombs[] = {H::BombsRollHat};
constexpr H kJumpSmashBoomerangBombs[] = {H::JumpSmashHat, H::BoomerangHat, H::BombsRollHat};
constexpr H kDig[] = {H::DigHat};
constexpr H kSaws[] = {H::SawsHat};
constexpr H kDigSaws[] = {H::DigHat, H::SawsHat};
constexpr H kPoison[] = {H::PoisonBottleHat};
constexpr H kDigSawsPoison[] = {H::DigHat, H::SawsHat, H::PoisonBottleHat};

// Each span views one of the constant arrays above, which live as long as the program, so a
// returned span stays valid. An entry left out would be an empty span.
const std::array<std::span<const H>, SessionLevelTable::kFirstRandomLevel> kHatsByLevel = {{
    kHammer, kHammer, kFire, kHammerFire, kHammerFire, kArrows, kHammerFireArrows,          // 0..6
    kAxe, kAxe, kAirPush, kAxeAirPush, kTelekinesis, kTelekinesis, kAxeAirPushTelekinesis,  // 7..13
    kJumpSmash, kJumpSmash, kBoomerang, kJumpSmashBoomerang, kBombs, kBombs,                // 14..19
    kJumpSmashBoomerangBombs, kDig, kDig, kSaws, kDigSaws, kPoison, kPoison,                // 20..26
    kDigSawsPoison,                                                                         // 27
}};

struct ItemUnlock {
    int level;
    std::string_view name;
};
constexpr ItemUnlock kItemNames[] = {
    {1, "Dragon Hat"},   {4, "Archer Hat"},     {6, "Warrior Hat"},    {8, "Turbine Hat"},
    {10, "Psychic Hat"}, {13, "Bunny Hat"},     {15, "Boomerang Hat"}, {17, "Bomber Hat"},
    {20, "Mole Hat"},    {22, "Carpenter Hat"}, {24, "Plague Hat"},
};

// Unlock picture fill by level 1..24: start and target. Level 0 and every later level: 0, 0.
struct Progress {
    float start;
    float target;
};
constexpr int kLastProgressLevel = 24;
// A pair of half fills spreads one item over two levels: level 3 fills 0 to 0.5, level 4 goes on
// from 0.5 to 1, and level 4 is the one kItemNames lists.
constexpr std::array<Progress, kLastProgressLevel> kProgress = {{
    {0.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.5f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 1.0f},  // 1..6
    {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 0.5f},  // 7..12
    {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f},  // 13..18
    {0.0f, 0.5f}, {0.5f, 1.0f}, {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}, {0.0f, 1.0f},  // 19..24
}};

Progress ProgressOf(int level) {
    // The table starts at level 1, so level 1 reads index 0 and level 24 index 23.
    if (level < 1 || level > kLastProgressLevel) return {0.0f, 0.0f};
    return kProgress[static_cast<size_t>(level - 1)];
}

}  // namespace

int SessionLevelTable::BuildIndex(int level, engine::Random& random) {
    // The upper bound of range is exclusive, so the + 1 lets arena 4 be drawn besides 2 and 3.
    if (IsRandomLevel(level)) return random.range(kFirstRandomArena, kLastRandomArena + 1);
    if (level == 0) return 1;
    // Negative levels and 0 have already returned, so this covers 1 to 8; the order of the checks
    // matters.
    if (level <= 8) return 3;
    if (level <= 13) return 2;
    if (level <= 20) return 4;
    return 2;  // 21..27
}

int SessionLevelTable::EnemyCount(int level) {
    if (IsRandomLevel(level)) return kRandomLevelEnemyCount;
    return kEnemyCounts[static_cast<size_t>(level)];
}

std::span<const HatType> SessionLevelTable::FixedHatTypes(int level) {
    if (IsRandomLevel(level)) return {};
    return kHatsByLevel[static_cast<size_t>(level)];
}

std::string_view SessionLevelTable::ItemName(int level) {
    for (const ItemUnlock& item : kItemNames)
        if (item.level == level) return item.name;
    return {};
}

float SessionLevelTable::ItemStartProgress(int level) { return ProgressOf(level).start; }
float SessionLevelTable::ItemTargetProgress(int level) { return ProgressOf(level).target; }
