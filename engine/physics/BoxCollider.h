#pragma once
#include "engine/physics/Collider.h"

namespace engine {

/// A box collider: `size` metres along the object's local axes, centred on `centre`.
class BoxCollider : public Collider {
public:
    glm::vec3 size{1.0f};  // metres, each > 0

    physics::ShapeDef shapeDef(const glm::vec3& scale) const override;
    void appendWorldTriangles(std::vector<glm::vec3>& vertices, std::vector<uint32_t>& indices) const override;

protected:
    void localBox(glm::vec3& min, glm::vec3& max) const override;
};

}  // namespace engine
