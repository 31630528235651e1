/*
 * Sets the target's active state from the clip's enter and leave callbacks, skipping a target that
 * does not resolve.
 */
#include "engine/timeline/ActivationClip.h"

#include "engine/core/SceneObject.h"

namespace engine {

void ActivationClip::OnBehaviourPlay(PlayableDirector&) {
    if (SceneObject* object = target.get()) object->setActive(true);
}

void ActivationClip::OnBehaviourPause(PlayableDirector&) {
    if (SceneObject* object = target.get()) object->setActive(false);
}

}  // namespace engine
