#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A sphere collider. A non-uniform scale uses its largest axis for the radius.
class SphereCollider : public Collider {
public:
    float radius = 0.5f;  // metres, > 0

    physics::ShapeDef shapeDef(const glm::vec3& scale) const override;
    Bounds bounds() const override;

protected:
    void localBox(glm::vec3& min, glm::vec3& max) const override;
};

}  // namespace engine
