#pragma once
// The state a run ends in, reduced to what a recorded run and its replay must share: every
// entity (name, world position and rotation, health and alive flag, in the world's object
// order), the session's match result and the level counter, hashed (FNV-1a 64, floats by bit
// pattern) into one checksum.

#include <cstdint>
#include <string>

namespace engine {
class World;
}

struct FinalState {
    std::uint64_t checksum = 0;
    int entities = 0;
    int level = 0;
    std::string result;  ///< "no match", "fighting", "ending", "won" or "lost"
};

FinalState finalStateOf(engine::World& world);

/// "12 entities, level 2, match won, checksum 0123456789abcdef"
std::string describe(const FinalState& state);
