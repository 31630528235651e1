#pragma once
// The puddle a broken poison bottle leaves: for puddleTime seconds every fighter but its owner
// that steps into its trigger volume is poisoned, damagePerSecond for overtimeDamageTime seconds
// in the life component's "Poison" slot (a fighter still poisoned is not poisoned afresh), with
// the owner as causer and [PoisonBottleHat] as damage parameters. It looks red when an
// opponent threw it and green when the player did.
//
// States: live (timer counting up) -> ended (destroyed flag set, the object destroyed).

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "GameFramework/EC/Life/DamageParams.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine
namespace GameFramework::EC {
class Entity;
}

class PoisonPuddle : public engine::Component {
public:
    static constexpr const char* kPoisonSlot = "Poison";

    // ---- designer data
    float damagePerSecond = 4.0f;     ///< poison damage per second, >= 0
    float overtimeDamageTime = 5.0f;  ///< seconds the poison lasts on a fighter, >= 0
    float puddleTime = 5.0f;          ///< seconds the puddle lasts, >= 0
    engine::Ref<engine::SceneObject> greenPuddleFXGO;  ///< the player's puddle look
    engine::Ref<engine::SceneObject> redPuddleFXGO;    ///< an opponent's puddle look
    engine::EventHook<> onDamage;  ///< the puddle poisoned a fighter

    float timer = 0.0f;  ///< age, seconds
    bool destroyed = false;

    // ---- properties
    GameFramework::EC::Entity* Owner() const { return owner.get(); }
    /// Shows the look of the owner's side (the other look is hidden).
    void SetOwner(GameFramework::EC::Entity* value);

    void onCreate() override;
    void onFrame() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<GameFramework::EC::Entity> owner;
    GameFramework::EC::DamageParams poisonParams;
};
