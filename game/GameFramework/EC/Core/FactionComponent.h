#pragma once
#include <cstdint>

#include "GameFramework/EC/Core/EntityComponent.h"

namespace GameFramework::EC {

/// The side an entity fights on: equal indices are the same side and never target each other.
class FactionComponent : public EntityComponent {
public:
    int32_t factionIdx = 0;

    int32_t Faction() const { return factionIdx; }
    void SetFaction(int32_t faction) { factionIdx = faction; }
    bool IsSameSide(const FactionComponent& other) const { return factionIdx == other.factionIdx; }

protected:
    void OnInit() override { updateMode = UpdateMode::None; }
    void OnUpdate(float) override {}
};

}  // namespace GameFramework::EC
