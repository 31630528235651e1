#pragma once
// A spinning saw flung by the saw hat. It grows to unit scale over kGrowSeconds from creation,
// flies off when thrown (no gravity, heavy drag), comes to rest where its velocity dies out and
// stays a hazard until sawDestroyTime: every fighter other than its thrower that enters its
// trigger takes sawDamage with [SawsHat], again on every entry. Opponents' directional
// movement steers around it from the throw until it completes.
//
// States: growing / flying (thrown) -> resting (kinematic) -> completed (effect shown, blade
// hidden, no more hits) -> removed sawCompleteFXGOTime later. Hits count only once thrown.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialInstance.h"
#include "GameFramework/EC/Life/DamageParams.h"

namespace engine {
class Collider;
class Rigidbody;
class SceneObject;
}  // namespace engine
namespace GameFramework::EC {
class Entity;
}

class MaterialChanger;
class Transformer;

class Saw : public engine::Component {
public:
    static constexpr float kGrowSeconds = 0.35f;    ///< from creation to unit scale
    static constexpr float kThrowDrag = 5.0f;       ///< 1/s while flying
    static constexpr float kThrowImpulse = 15.0f;   ///< N·s along the thrower's forward
    static constexpr float kInitialSpeed = 0.1f;    ///< m/s away from the thrower before the impulse
    static constexpr float kRestSqrSpeed = 1e-10f;  ///< (m/s)² below which a thrown saw rests

    // ---- designer data
    engine::Ref<engine::SceneObject> sawCompleteFXGO;  ///< child effect shown when the saw ends
    float sawCompleteFXGOTime = 1.0f;                  ///< seconds from the end to the removal, >= 0
    float sawDamage = 15.0f;                           ///< damage of one hit
    engine::Ref<MaterialChanger> sawMatChanger;        ///< the blade's renderer
    engine::render::MaterialInstance materialToChangeTo;  ///< colour of opponents' saws
    engine::EventHook<> onSawComplete;
    float sawDestroyTime = 10.0f;                      ///< seconds of life from creation

    // ---- state
    float sawDestroyTimer = 0.0f;  ///< seconds since creation
    bool completed = false;
    bool beingThrown = false;

    GameFramework::EC::Entity* Thrower() const { return thrower.get(); }
    void SetThrower(GameFramework::EC::Entity* entity) { thrower = entity; }

    /// Launches the saw from `thrower` along its forward (see the header).
    void Throw(GameFramework::EC::Entity* thrower);
    /// Ends the saw: effect on, blade off, no longer avoided, onSawComplete, removal later.
    void CompleteSaw();
    /// Adds the saw to (or removes it from) the avoidance targets of every opponent's
    /// DirectionalMovementMode other than the thrower's, switching their avoidance on.
    void NotifyAvoidable(bool add);

    void onCreate() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;

private:
    void RefreshHitZone();

    engine::Ref<GameFramework::EC::Entity> thrower;
    engine::Ref<engine::Rigidbody> rb;
    engine::Ref<Transformer> transformer;
    GameFramework::EC::DamageParams sawParams;
    // The trigger is sized by the object's scale when its body is built, so it is rebuilt once
    // the growth ends. Entities inside then are not new entries: `inside` remembers them, and
    // the exits the rebuild reports are ignored.
    std::vector<engine::Ref<GameFramework::EC::Entity>> inside;
    bool grown = false;
    bool rebuildingHitZone = false;
};
