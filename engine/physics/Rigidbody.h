#pragma once
// A simulated body for its scene object: the solid colliders on its object and below it form
// the body's shape. The PhysicsSystem writes the body's pose to the object's transform after each
// step; moving the transform from game code teleports the body at the next step (use
// movePosition for a kinematic body that must push others on its way).
//
// The public fields are the data settings, read when the body is built; change them at run
// time through the setters, which also update the live body.

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/BodyDef.h"
#include "engine/physics/BodyId.h"
#include "engine/physics/ForceMode.h"

namespace engine {

class PhysicsSystem;
using ForceMode = physics::ForceMode;

/// Axes a body may not move along or turn about (world axes).
struct RigidbodyConstraints {
    physics::AxisLock freezePosition;
    physics::AxisLock freezeRotation;
    bool operator==(const RigidbodyConstraints&) const = default;
};

class Rigidbody : public Component {
public:
    float mass = 1.0f;          // kg, > 0
    float drag = 0.0f;          // 1/s, >= 0
    float angularDrag = 0.05f;  // 1/s, >= 0
    bool useGravity = true;
    bool isKinematic = false;
    /// Draw between physics steps: the transform shows the pose blended between the last two
    /// steps each frame (the body's own pose stays exact; read it through position()).
    bool interpolate = false;
    /// Swept collision for small fast bodies (projectiles), at some cost per step.
    bool continuousCollision = false;
    RigidbodyConstraints constraints;

    void setMass(float kilograms);
    void setDrag(float perSecond);
    void setAngularDrag(float perSecond);
    void setUseGravity(bool use);
    void setKinematic(bool kinematic);
    void setConstraints(const RigidbodyConstraints& c);

    /// m/s. Kinematic bodies report the velocity of their last move.
    glm::vec3 velocity() const;
    void setVelocity(const glm::vec3& metresPerSecond);
    /// rad/s, world axes.
    glm::vec3 angularVelocity() const;
    void setAngularVelocity(const glm::vec3& radiansPerSecond);

    /// Dynamic bodies only; see ForceMode for units.
    void addForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
    void addForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode = ForceMode::Force);
    void addTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);

    /// The body's pose (exact, not interpolated); the transform's before the body exists.
    glm::vec3 position() const;
    glm::quat rotation() const;
    /// Teleports the body and its transform at once.
    void setPosition(const glm::vec3& position);
    void setRotation(const glm::quat& rotation);
    /// The pose to reach by the end of the next step. A kinematic body travels there with the
    /// implied velocity, pushing dynamic bodies and reporting contacts; a dynamic body is placed
    /// there at the start of the step. The latest call before a step wins. This is the seam for
    /// root motion and scripted movers.
    void movePosition(const glm::vec3& position);
    void moveRotation(const glm::quat& rotation);

    bool isSleeping() const;
    /// Puts the body to rest at once (zero velocity) until something touches or moves it.
    void sleep();
    void wakeUp();

    physics::BodyId bodyId() const;

    void onEnable() override;
    void onDisable() override;

private:
    friend class PhysicsSystem;
    /// The live body, building pending bodies first; null while not in the physics world.
    physics::BodyId liveBody() const;

    PhysicsSystem* system_ = nullptr;  // set while registered
    physics::BodyId body_;
    bool dirty_ = false;
};

}  // namespace engine
