#pragma once
// The bow's arrow: launched by an ArrowsHat, it flies under gravity from one impulse along the
// thrower's forward and ends at the first entity other than its thrower that enters its trigger
// volume (hurting it when it has a LifeComponent) or at arrowDestroyTime seconds of flight.
// Walls, the floor, trigger colliders and objects without an Entity do not end it.
//
// With a turn target the nose keeps pointing (nearly) at it while the path stays ballistic: the
// target changes only the arrow's orientation. Without one the nose follows the flight.
//
// States: waiting (kinematic, as instantiated) -> flying (Throw) -> completed (CompleteArrow: the
// end effect shown, the body kinematic, the mesh off) -> destroyed arrowDestroyFXGOTime later.

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "GameFramework/EC/Life/DamageParams.h"

#include <glm/vec3.hpp>

namespace engine {
class Collider;
class Rigidbody;
}  // namespace engine
namespace GameFramework::EC {
class Entity;
}

class Arrow : public engine::Component {
public:
    // ---- designer data
    engine::Ref<engine::SceneObject> arrowDestroyFXGO;  ///< child effect shown when the arrow ends
    float arrowDestroyFXGOTime = 1.0f;  ///< seconds between the end and the removal, >= 0
    float arrowDamage = 40.0f;          ///< damage of a hit

    // ---- state
    engine::Ref<engine::Rigidbody> rb;  ///< the arrow's body, taken at creation
    float arrowDestroyTimer = 0.0f;     ///< seconds in flight
    float arrowDestroyTime = 1.0f;      ///< seconds of flight after which the arrow ends by itself
    bool completed = false;
    glm::vec3 previousPosition{0.0f};   ///< the body's position at the previous physics step
    /// The object whose transform the nose keeps pointing at; unset flies nose first.
    engine::Ref<engine::SceneObject> turnTarget;
    engine::EventHook<> onArrowComplete;

    /// Radians per second of nose correction towards the flight direction (a vector step of
    /// this × step length between unit directions).
    static constexpr float kNoseCorrectionRate = 20.0f;
    static constexpr float kThrowImpulse = 20.0f;  ///< newton seconds along the thrower's forward

    GameFramework::EC::Entity* Thrower() const { return thrower.get(); }
    void SetThrower(GameFramework::EC::Entity* value) { thrower = value; }

    /// Launches the arrow along the thrower's forward; `turnTarget` may be null.
    void Throw(GameFramework::EC::Entity* thrower, engine::SceneObject* turnTarget);
    void CompleteArrow();

    /// The nose direction for one physics step of `stepSeconds` (not normalised; zero leaves the
    /// rotation as it is): the flight direction, or with a target the direction to it moved
    /// towards the flight direction.
    static glm::vec3 NoseDirection(const glm::vec3& flightDirection, const glm::vec3* toTarget, float stepSeconds);

    void onCreate() override;
    void onFrame() override;
    void onPhysicsStep() override;
    void onTriggerEnter(engine::Collider& other) override;

private:
    engine::Ref<GameFramework::EC::Entity> thrower;
    GameFramework::EC::DamageParams arrowParams;
};
