#pragma once
// The telekinesis hat: hold it to pull loose throwables (tag "Throwable") that enter its sphere
// trigger into orbit above it; release to fuse all of them into one TelekinesisProjectile.
//
// A grabbed throwable loses its collider, rigid body and Throwable marker (it is no longer free),
// flies in kGrabSeconds to throwablesParent plus a random 0.2..0.3 m offset per axis at half
// size, then follows throwablesParent with its FollowMovementMode. A release (DiscreenOnUnUse)
// with n > 0 gathered asks for an attack of damage 0 and launches a projectile with damage
// n × hatDamage and scale min(n, 3); the throwables ride inside it at 1 / scale. The landed
// attack costs useStaminaAmount per throwable thrown and removes as many electric arcs.
//
// States: idle -> absorbing (held) -> release: throw (n > 0) or nothing -> idle. A release while
// the fighting component cools down is ignored (the hat keeps absorbing). Gathered throwables
// stay in orbit across holds until thrown or the hat is unequipped (then they are destroyed).
// The base GetUnused and OnAttack are not used.

#include <memory>
#include <vector>

#include "Arena/Hat.h"
#include "engine/core/Ref.h"

namespace engine {
class Collider;
class Template;
}  // namespace engine

class TelekinesisHat : public Hat {
public:
    static constexpr float kGrabSeconds = 0.25f;     ///< flight of a grabbed throwable to the orbit
    static constexpr float kOrbitScale = 0.5f;       ///< scale of an orbiting throwable
    static constexpr float kMinOrbitOffset = 0.2f;   ///< metres, per axis, from throwablesParent
    static constexpr float kMaxOrbitOffset = 0.3f;
    static constexpr float kShrinkSeconds = 0.5f;    ///< throwables shrinking into the projectile
    static constexpr int kMaxProjectileScale = 3;

    // ---- designer data
    engine::Ref<engine::SceneObject> throwablesParent;  ///< the point above the hat they orbit
    std::shared_ptr<const engine::Template> telekinesisProjectile;  ///< carries a TelekinesisProjectile
    std::vector<engine::Ref<engine::SceneObject>> electricArcGOs;   ///< one goes per throwable spent
    std::shared_ptr<const engine::Template> telekinesisLevitatePrefab;  ///< on the wearer while held
    engine::EventHook<> onGrabThrowable;  ///< a throwable starts flying to the hat

    // ---- state
    bool absorbThrowables = false;
    int previousThrowablesAmount = 0;  ///< throwables fused in the last throw

    TelekinesisHat() { hatType = HatType::TelekinesisHat; }

    /// The gathered throwables, in order of arrival (those since destroyed read null).
    const std::vector<engine::Ref<GameFramework::EC::Entity>>& Throwables() const { return throwables; }
    /// Gathered throwables that still exist.
    int ThrowableCount() const;
    /// The arcs still shown, in electricArcGOs order.
    const std::vector<engine::Ref<engine::SceneObject>>& ElectricArcs() const { return electricArcSet; }
    engine::SceneObject* LevitateFX() const { return telekinesisLevitateFXGO.get(); }

    /// Switches the hat's sphere trigger off and on, so the throwables already inside it are
    /// reported again.
    void ResetTrigger();

    void GetUnequipped() override;
    void GetUsed(bool invokeUseEvent) override;
    void GetUnused() override;
    void OnAttack(bool wasContinuous) override;

    void onTriggerEnter(engine::Collider& other) override;

protected:
    void OnHatCreate() override;

private:
    void Grab(engine::Collider& collider);
    void Throw(int count);
    void EndLevitation();

    std::vector<engine::Ref<engine::SceneObject>> electricArcSet;
    std::vector<engine::Ref<GameFramework::EC::Entity>> throwables;
    engine::Ref<engine::SceneObject> telekinesisLevitateFXGO;
};
