#pragma once
// Where an idle fighter that picks its own enemies (autoEvaluateTargets) finds the fighters still
// standing: the match's list of players, in registration order. The arena's session registers a
// provider for its match; without one nobody is offered and such fighters stay idle until a
// target is given to them.
//
// The provider is the current world's (GameContext.h); it must be cleared (Set({})) before
// whatever it reads goes away while the world lives on.

#include <functional>
#include <vector>

namespace GameFramework::EC {

class Entity;

class FightingRoster {
public:
    /// Appends the standing fighters, in registration order, to the vector passed in.
    using Provider = std::function<void(std::vector<Entity*>&)>;

    static void Set(Provider provider);
    /// Clears `out`, then fills it from the provider (stays empty without one).
    static void StandingFighters(std::vector<Entity*>& out);
    static bool HasProvider();
};

}  // namespace GameFramework::EC
