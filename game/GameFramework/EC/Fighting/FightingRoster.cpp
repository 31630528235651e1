/*
 * Keeps one provider in the current game context, so registering, querying and testing for it act
 * on whichever context is current at the time of the call.
 */
#include "GameFramework/EC/Fighting/FightingRoster.h"

#include <utility>

#include "GameFramework/Core/GameContext.h"

namespace GameFramework::EC {

namespace {
FightingRoster::Provider& provider() { return GameContext::Current().fightingRoster; }
}  // namespace

void FightingRoster::Set(Provider p) { provider() = std::move(p); }

void FightingRoster::StandingFighters(std::vector<Entity*>& out) {
    out.clear();
    if (provider()) provider()(out);
}

bool FightingRoster::HasProvider() { return static_cast<bool>(provider()); }

}  // namespace GameFramework::EC
