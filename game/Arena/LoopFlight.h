#pragma once
// The flight shared by the thrown axe and the boomerang: a kinematic body that flies a flat
// ellipse anchored to a followed object (the weapon on the thrower's hat) and hurts every other
// entity it passes through.
//
// Path, in the frame q that turns world forward (+Z) onto the throw direction, with the anchor
// A = follow.TransformPoint(startPosLocalOffset) taken anew every frame (so the path travels with
// the thrower) and theta = t * 2 pi / time - pi / 2:
//     P(t) = A + q * (width * cos theta, 0, dist * (1 + sin theta))
// It leaves from the anchor, is `dist` ahead and `width` to the right at a quarter of `time`,
// 2 * dist ahead at half of it and back at the anchor at `time`. FlightLength() says how much of
// the loop is flown: all of it for the boomerang, a little past the far point for the axe.
//
// States: resting -> flying (Throw) -> resting (the flight length reached: the body rests at the
// launch anchor and onCompleteMovement runs; OnFlightComplete follows). A flight whose followed
// object dies (the hat was removed) ends where it is without completion and the projectile
// removes itself, since the hat that would have removed it is gone.
//
// Hits: a non-trigger collider entering the projectile's trigger whose object has an Entity other
// than the thrower with a LifeComponent takes HitDamage() with [HitHatType()], the thrower as the
// causer; onHit follows. Every entry is a new hit; nothing is hit while resting.

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>

#include "Arena/HatType.h"
#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "GameFramework/EC/Life/DamageParams.h"

namespace engine {
class Rigidbody;
class Transform;
}  // namespace engine
namespace GameFramework::EC {
class Entity;
}

class LoopFlight : public engine::Component {
public:
    // ---- designer data
    /// Offset of the path's anchor from the followed object, in its local frame, metres.
    glm::vec3 startPosLocalOffset{0.0f};
    /// Invoked when the flight reaches its length (not when it ends early).
    engine::EventHook<> onCompleteMovement;
    /// Invoked after each hit.
    engine::EventHook<> onHit;

    // ---- properties
    GameFramework::EC::Entity* Thrower() const { return thrower.get(); }
    /// The transform the path is anchored to (the hat's weapon); null once it is gone.
    engine::Transform* FollowTransform() const;
    bool IsFlying() const { return flying; }

    // ---- operations
    /// Stores the thrower and the followed object and starts the projectile's own flight.
    virtual void Throw(GameFramework::EC::Entity* thrower, engine::SceneObject* followeTransform) = 0;
    /// The flight routine: `dist` and `width` in metres, `time` in seconds for the whole loop
    /// (> 0), `direction` the horizontal throw direction (zero: world forward). A new throw
    /// replaces a running one.
    void Throw(float dist, float width, const glm::vec3& direction, float time);

    /// The path point at `t` seconds of a loop of `time` seconds (see above).
    static glm::vec3 PathPoint(const glm::vec3& anchor, const glm::quat& q, float dist, float width, float time,
                               float t);
    /// The yaw that turns world forward onto the horizontal part of `direction`.
    static glm::quat ThrowFrame(const glm::vec3& direction);

    void onCreate() override;
    void onTriggerEnter(engine::Collider& other) override;

protected:
    /// Seconds of the loop flown, for a loop of `time` seconds.
    virtual float FlightLength(float time) const = 0;
    virtual float HitDamage() const = 0;
    virtual HatType HitHatType() const = 0;
    /// After onCompleteMovement.
    virtual void OnFlightComplete() {}

    void SetThrower(GameFramework::EC::Entity* entity, engine::SceneObject* follow);

    engine::Ref<engine::Rigidbody> rb;

private:
    engine::Routine Fly(float dist, float width, glm::quat q, float time);
    void Complete(const glm::vec3& restPoint);

    engine::Ref<GameFramework::EC::Entity> thrower;
    engine::Ref<engine::SceneObject> followObject;
    engine::RoutineHandle flight;
    GameFramework::EC::DamageParams hitParams;
    bool flying = false;
};
