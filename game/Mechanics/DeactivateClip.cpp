/*
 * Sets the target's active state once, at clip start; an empty target is skipped.
 */
#include "Mechanics/DeactivateClip.h"

#include "engine/core/SceneObject.h"

namespace Mechanics {

void DeactivateClip::OnBehaviourPlay(engine::PlayableDirector&) {
    if (engine::SceneObject* object = target.get()) object->setActive(activate);
}

}  // namespace Mechanics
