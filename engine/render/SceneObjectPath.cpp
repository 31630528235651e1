/*
 * Walks from the object up through its parents, putting each name in front, so the root comes
 * first.
 */
#include "engine/render/SceneObjectPath.h"

#include "engine/core/SceneObject.h"

namespace engine::render {

std::string scenePathOf(const SceneObject& object) {
    std::string path = "/" + object.name();
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) path = "/" + t->sceneObject().name() + path;
    return path;
}

}  // namespace engine::render
