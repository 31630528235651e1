#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A capsule collider along one local axis. The radius scales with the larger of the two other
/// axes' scale, the height with the scale of its own axis.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;  // metres, > 0
    float height = 2.0f;  // metres, end to end including both caps; raised to 2·radius if less
    physics::Axis direction = physics::Axis::Y;

    physics::ShapeDef shapeDef(const glm::vec3& scale) const override;
    Bounds bounds() const override;
    /// The two cap centres in world space at the object's current pose, metres.
    void capCentres(glm::vec3& point0, glm::vec3& point1) const;
    /// The radius after scaling, metres.
    float worldRadius() const;

protected:
    void localBox(glm::vec3& min, glm::vec3& max) const override;
};

}  // namespace engine
