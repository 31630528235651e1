#include "Economy/StackMeshPart.h"

#include <glm/gtc/matrix_transform.hpp>

namespace {
/// Bounding-box extents of the engine's built-in primitives at their default sizes (metres).
glm::vec3 PrimitiveExtent(engine::render::PrimitiveShape shape) {
    using engine::render::PrimitiveShape;
    switch (shape) {
        case PrimitiveShape::Capsule:
        case PrimitiveShape::Cylinder: return {1.0f, 2.0f, 1.0f};
        case PrimitiveShape::Plane: return {10.0f, 1.0f, 10.0f};  // flat: y is left as given
        default: return glm::vec3(1.0f);                           // box, sphere, cone
    }
}
}  // namespace

glm::vec3 StackMeshPart::PrimitiveScale() const {
    glm::vec3 s = size / PrimitiveExtent(shape);
    if (shape == engine::render::PrimitiveShape::Plane) s.y = 1.0f;
    return s;
}

glm::mat4 StackMeshPart::MeshToItem() const {
    return glm::scale(glm::translate(glm::mat4(1.0f), offset), PrimitiveScale());
}
