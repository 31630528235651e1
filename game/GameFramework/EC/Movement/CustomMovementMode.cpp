/*
 * Asks a stored function for a world pose on each update and writes it to the transform unchanged,
 * without speed or smoothing.
 */
#include "GameFramework/EC/Movement/CustomMovementMode.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace GameFramework::EC {

// Re-arms the warning, so a later start without a method is reported again.
void CustomMovementMode::OnStart() { warnedMissingMethod = false; }

void CustomMovementMode::OnUpdate(float /*dt*/) {
    engine::Transform* t = GetTransform();
    if (!t) return;
    if (!desiredTransformMethod) {
        // Once per movement: the mode stands still until code sets its method.
        if (!warnedMissingMethod)
            engine::log::warning("CustomMovementMode in entity " + GameObject()->name() +
                                 " has no desired transform method; it does not move.");
        warnedMissingMethod = true;
        return;
    }
    // The first call only returns the stored function; the second pair of parentheses runs it.
    const DesiredTransform desired = desiredTransformMethod.GetDesiredTransform()();
    t->setPositionAndRotation(desired.DesiredPosition, desired.DesiredDirection);
}

}  // namespace GameFramework::EC
