#pragma once
// The arena's progression, indexed by the level counter (0 for the first level ever played):
// which arena scene is played, how many opponents come, which hats lie on the floor and which
// item the player unlocks. Pure functions of the level; the random arena and hat set of the
// levels from kFirstRandomLevel on are drawn by the session (SessionManager).

#include <span>
#include <string_view>

#include "Arena/HatType.h"

namespace engine {
class Random;
}

struct SessionLevelTable {
    /// From this level on (and for any negative level) arena and hats are drawn at random.
    static constexpr int kFirstRandomLevel = 28;
    /// The arena scenes a random level draws from, inclusive.
    static constexpr int kFirstRandomArena = 2;
    static constexpr int kLastRandomArena = 4;
    /// How many distinct hats a random level offers.
    static constexpr int kRandomHatCount = 3;

    static bool IsRandomLevel(int level) { return level < 0 || level >= kFirstRandomLevel; }
    /// Build index of the arena scene; random levels draw anew from `random` on every call.
    static int BuildIndex(int level, engine::Random& random);
    /// Opponents of the level; 0 means the practice dummy.
    static int EnemyCount(int level);
    /// The hat types of a fixed level in pickup order; empty for random levels.
    static std::span<const HatType> FixedHatTypes(int level);
    /// The unlocked item's name; empty for levels without one.
    static std::string_view ItemName(int level);
    /// Unlock picture fill at the start and at the end of the unlock screen, 0..1.
    static float ItemStartProgress(int level);
    static float ItemTargetProgress(int level);
    static bool ShowsItemUnlock(int level) { return level < 25; }
    /// The last levels before the arena changes.
    static bool ShowsLevelUnlock(int level) { return level == 8 || level == 13; }
};
