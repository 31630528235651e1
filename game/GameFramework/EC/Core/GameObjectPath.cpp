/*
 * Follows a list of parent and child steps through the scene tree.
 */
#include "GameFramework/EC/Core/GameObjectPath.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace GameFramework::EC {

engine::SceneObject* GameObjectPath::GetGOFromPath(engine::SceneObject* parent) const {
    engine::SceneObject* current = parent;
    // From an object, {-1, 2} climbs to its parent and then takes that parent's third child.
    for (const int32_t step : path) {
        // Stops a walk whose previous step led nowhere before it is dereferenced.
        if (!current) return nullptr;
        if (step < -1) {
            engine::log::error("Invalid GO path idx given in path!");
            return nullptr;
        }
        engine::Transform* next = step == -1 ? current->transform().parent() : current->transform().child(step);
        current = next ? &next->sceneObject() : nullptr;
    }
    return current;
}

}  // namespace GameFramework::EC
