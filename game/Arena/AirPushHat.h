#pragma once
// The air cannon: hold to charge, release to blast. Charging grows airAccumulationScaleAmt from
// airAccumulationFXRange.lowerBound at airAccumulationRate per second up to (never beyond) its
// upperBound, spinning the whirlwind faster. The release asks the fighting component for a hit of
// damage 0 (the animation was started at use); that hit is the blast: every other fighter in a
// capsule swept 50 m along the wearer's forward is pushed away, and the charge sets both the
// push-back multiplier (pushbackRange) and the stamina cost (staminaDepletionRange). The blast
// deals no damage itself.
//
// States: idle -> charging (use) -> released (un-use accepted) -> blast (hit) -> idle. A release
// while the fighting component cools down is ignored; the hat keeps charging until the next one.
// The base GetUnused and the base OnAttack are not used: the hat ends its use state at the blast
// and pays its own stamina.

#include <memory>
#include <vector>

#include "Arena/Hat.h"
#include "engine/core/Ref.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"
#include "GameFramework/Utility/Ranges.h"

namespace engine {
class Template;
}
namespace GameFramework::EC {
class MovementComponent;
}

class AirPushHat : public Hat {
public:
    float airAccumulationRate = 1.0f;  ///< charge per second while held, >= 0
    GameFramework::Utility::FloatRange airAccumulationFXRange{0.0f, 1.0f};  ///< the charge's range
    GameFramework::Utility::FloatRange staminaDepletionRange{10.0f, 40.0f};  ///< cost at min and max charge
    GameFramework::Utility::FloatRange pushbackRange{1.0f, 4.0f};  ///< push-back multiplier at min and max charge
    /// The whirlwind's movement; its BobbingMovementMode spins it by the charge.
    engine::Ref<GameFramework::EC::MovementComponent> airAccumulationMC;
    std::shared_ptr<const engine::Template> airPushFXPrefab;  ///< the blast effect
    engine::Ref<engine::SceneObject> whirlwindFXGO;           ///< shown once the charge is full
    /// Layers the blast sweeps (fighters); every layer by default.
    engine::physics::LayerMask hitLayers = engine::physics::LayerMask::all();

    bool accumulateAir = false;
    float airAccumulationScaleAmt = 1.0f;  ///< the current charge
    engine::Ref<engine::SceneObject> airPushFX;  ///< the most recent blast effect

    static constexpr float kBlastDistance = 50.0f;   ///< metres swept along the wearer's forward
    static constexpr float kBlastFXSeconds = 0.3f;   ///< lifetime of a blast effect

    AirPushHat() { hatType = HatType::AirPushHat; }

    void GetUsed(bool invokeUseEvent) override;
    void GetUnused() override;
    void OnAttack(bool wasContinuous) override;

    /// Push-back multiplier and stamina cost of a blast at the current charge.
    float PushbackMultiplier() const;
    float StaminaCost() const;

protected:
    void OnHatCreate() override;
    void OnHatFrame(float dt) override;

private:
    void Blast();
    std::vector<engine::RaycastHit> hitsScratch;
    std::vector<GameFramework::EC::Entity*> victimsScratch;
};
