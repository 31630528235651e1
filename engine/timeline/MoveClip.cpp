/*
 * Captures a start pose on entry and blends from it every frame. The destination is read afresh
 * each time, so one that moves is followed.
 */
#include "engine/timeline/MoveClip.h"

#include <glm/common.hpp>

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace engine {

void MoveClip::OnBehaviourPlay(PlayableDirector&) {
    const SceneObject* origin = from.get();
    if (!origin) origin = target.get();
    if (!origin) return;
    startPosition_ = origin->transform().position();
    startRotation_ = origin->transform().rotation();
}

void MoveClip::ProcessFrame(PlayableDirector&, float localTime) {
    SceneObject* moved = target.get();
    const SceneObject* destination = to.get();
    if (!moved || !destination) return;
    // A zero-length clip goes straight to 1 instead of dividing by zero; 0.5 s into a 2 s clip
    // eases 0.25.
    const float t = duration > 0.0f ? engine::ease(ease, localTime / duration) : 1.0f;
    moved->transform().setPositionAndRotation(glm::mix(startPosition_, destination->transform().position(), t),
                                              glm::slerp(startRotation_, destination->transform().rotation(), t));
}

}  // namespace engine
