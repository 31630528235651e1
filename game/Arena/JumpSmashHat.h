#pragma once
// The jump smash: release to jump (a DiscreenOnUnUse hat asks for an attack of damage 0 with its
// jump animation, root motion on), and the hit at the landing damages every other entity within
// damageRadius of the hat: damageRange.upperBound at distance 0 falling linearly to
// damageRange.lowerBound at 2.5 m and beyond (the fall-off distance is 2.5 m whatever the radius).
//
// States: ready -> jumping (release accepted) -> ready (the landing hit, or 1.5 s later when the
// hit never comes). A release during a jump is ignored. The base GetUnused is not used.

#include <memory>
#include <vector>

#include "Arena/Hat.h"
#include "engine/physics/LayerMask.h"
#include "GameFramework/Utility/Ranges.h"

namespace engine {
class Collider;
class Template;
}  // namespace engine

class JumpSmashHat : public Hat {
public:
    /// Damage at the edge (lowerBound) and at the centre (upperBound).
    GameFramework::Utility::FloatRange damageRange{10.0f, 40.0f};
    float damageRadius = 2.5f;  ///< metres around the hat, > 0
    std::shared_ptr<const engine::Template> smashFXPrefab;  ///< the landing effect
    /// Layers the landing strike looks at; every layer by default.
    engine::physics::LayerMask hitLayers = engine::physics::LayerMask::all();

    bool isJumpUnderway = false;

    static constexpr float kFallOffDistance = 2.5f;  ///< metres at which the damage reaches lowerBound
    static constexpr float kJumpTimeout = 1.5f;      ///< seconds before a jump without landing hit ends
    static constexpr float kFXHeight = 0.25f;
    static constexpr float kFXSeconds = 0.5f;

    JumpSmashHat() { hatType = HatType::JumpSmashHat; }

    void GetUnused() override;
    void OnAttack(bool wasContinuous) override;
    void DamageInRadius();
    /// The landing damage at `distance` metres from the hat.
    float DamageAt(float distance) const;

protected:
    void OnHatCreate() override;

private:
    engine::Routine EndJump();
    void SetRootMotion(bool on);

    GameFramework::EC::DamageParams smashParams;
    std::vector<engine::Collider*> overlapScratch;
    std::vector<GameFramework::EC::Entity*> struckScratch;
};
