#pragma once
// The burrowing hat: hold to go under ground (the wearer is hidden and leaves dirt mounds on its
// trail), release to burst out; the emerging hit damages every other entity within 2.5 m of the
// hat with digHatDamage, once per life component.
//
// States: on the surface -> under ground (use) -> jumping out (release whose attack request was
// accepted) -> on the surface (the hit). Death or unequip makes the wearer visible again. A use
// while under ground or jumping out is ignored.

#include <memory>
#include <vector>

#include "Arena/Hat.h"
#include "engine/core/Delegate.h"
#include "engine/physics/LayerMask.h"

namespace engine {
class Collider;
class Template;
}  // namespace engine
namespace GameFramework::EC {
class LifeComponent;
}

class DigHat : public Hat {
public:
    std::shared_ptr<const engine::Template> dirtMoundPrefab;  ///< left on the trail under ground
    float dirtMoundSpawnTime = 0.25f;  ///< seconds between mounds; a mound comes once the timer exceeds it
    float digHatDamage = 50.0f;        ///< damage of the emerging strike
    std::shared_ptr<const engine::Template> smashFXPrefab;  ///< the emerging effect
    /// Layers the emerging strike looks at; every layer by default.
    engine::physics::LayerMask hitLayers = engine::physics::LayerMask::all();

    bool spawnDirtMounds = false;    ///< the wearer is under ground
    float dirtMoundSpawnTimer = 0.0f;  ///< seconds since the last mound
    bool isPerformingJump = false;   ///< jumping out, the emerging hit pending

    static constexpr float kDamageRadius = 2.5f;  ///< metres around the hat
    static constexpr float kFXHeight = 0.25f;     ///< metres above the wearer
    static constexpr float kFXSeconds = 0.5f;

    DigHat() { hatType = HatType::DigHat; }

    void GetEquipped(engine::SceneObject* attachmentTo, GameFramework::EC::PropComponent* propComponent,
                     bool previousPropWasBeingUsed) override;
    void GetUnequipped() override;
    void GetUsed(bool invokeUseEvent) override;
    void GetUnused() override;
    void OnAttack(bool wasContinuous) override;
    /// Listener on the wearer's life component's onDeath while worn.
    void OnDie();
    void DamageInRadius();

protected:
    void OnHatCreate() override;
    void OnHatFrame(float dt) override;

private:
    void SetWearerVisible(bool visible);
    void SetRootMotion(bool on);

    engine::Ref<GameFramework::EC::LifeComponent> wearerLife;
    engine::SubscriptionId deathSubscription = 0;
    GameFramework::EC::DamageParams digParams;
    std::vector<engine::Collider*> overlapScratch;
    std::vector<GameFramework::EC::LifeComponent*> struckScratch;
};
