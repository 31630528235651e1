/*
 * Measures how far a pile already reaches: with direction (0, 1, 0), two children of size (1, 2,
 * 1) give (0, 4, 0), an empty pile zero.
 */
#include "GameFramework/Effectors/StackPoint.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"

namespace GameFramework::Effectors {

glm::vec3 StackPoint::GetStackBounds() const {
    glm::vec3 sum{0.0f};
    for (engine::Transform* child : sceneObject().transform().children())
        if (auto* r = child->sceneObject().getComponent<engine::render::MeshRenderer>()) sum += r->bounds().size() * stackDirection;
    return sum;
}

}  // namespace GameFramework::Effectors
