#pragma once
// Base of every collider component. A collider gives its scene object a shape in the physics
// world of the PhysicsSystem:
// - with no Rigidbody on its object or an ancestor it is a static body of its own (moving its
//   transform teleports it);
// - a solid (non-trigger) collider on the object of a Rigidbody, or below it, is one shape of
//   that body's compound: it moves with the body and its offset from the body is fixed when the
//   body is built;
// - a trigger below a Rigidbody is a kinematic trigger body of its own that follows its
//   transform every step, reporting to its own object and to the body's object.
// Shape sizes take the object's lossy scale when the body is built; call refresh() after
// changing a size, the trigger flag or the parent of a collider at run time.

#include <cstdint>
#include <vector>

#include <glm/ext/quaternion_float.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/physics/BodyId.h"
#include "engine/physics/ShapeDef.h"

namespace engine {

class PhysicsSystem;
class Rigidbody;

/// An axis-aligned box in world space, metres.
struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};

    glm::vec3 centre() const { return (min + max) * 0.5f; }
    glm::vec3 size() const { return max - min; }
    bool contains(const glm::vec3& p) const;
    /// Distance from `p` to the box, 0 inside.
    float distanceTo(const glm::vec3& p) const;
};

class Collider : public Component {
public:
    // Read when the body is built (see refresh()).
    bool isTrigger = false;
    glm::vec3 centre{0.0f};   // metres, in the object's local frame (scaled with it)
    float friction = 0.5f;    // Coulomb coefficient, >= 0; a compound uses its first collider's
    float bounciness = 0.0f;  // restitution 0..1; likewise

    /// The Rigidbody whose compound (or, for a trigger, whose motion) this collider belongs to,
    /// or nullptr for a static collider. Valid from the first physics step or query after the
    /// collider was enabled.
    Rigidbody* attachedRigidbody() const;
    /// World-space box around the shape at its object's current pose.
    virtual Bounds bounds() const;
    /// The body this collider is part of (null while not in the physics world).
    physics::BodyId bodyId() const { return body_; }

    void setTrigger(bool trigger);
    /// Rebuilds the body this collider is part of from the current fields, scale and parent.
    /// Its contacts end now and those still touching begin again in the next step.
    void refresh();

    /// The shape in the object's local frame (centre applied), sized by `scale` (the absolute
    /// lossy scale of the object).
    virtual physics::ShapeDef shapeDef(const glm::vec3& scale) const = 0;
    /// Appends the collider's surface as world-space triangles (3 indices each, wound
    /// counter-clockwise seen from outside), for baking navigation. Round shapes give their
    /// bounding box.
    virtual void appendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<uint32_t>& indices) const;

    void onEnable() override;
    void onDisable() override;

protected:
    /// The box around the shape in the object's unscaled local frame, centre included (metres).
    virtual void localBox(glm::vec3& min, glm::vec3& max) const = 0;

private:
    friend class PhysicsSystem;
    PhysicsSystem* system_ = nullptr;  // set while registered (enabled on an active object)
    physics::BodyId body_;
    Rigidbody* compoundOwner_ = nullptr;  // the Rigidbody whose compound holds this shape
    Rigidbody* attached_ = nullptr;       // compoundOwner_, or the body a trigger follows
    bool dirty_ = false;                  // queued for (re)building in the system
};

}  // namespace engine
