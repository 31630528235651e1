#pragma once
// Moves an object along the clip: from the `from` object's world pose to the `to` object's,
// eased by `ease` over the clip's duration (position and rotation). Without `from`, the target
// starts where it stands when the clip is entered. The last frame lands exactly on `to`.
// Data: { "type": "MoveClip", "start": 0, "duration": 2, "target": "/Hero", "to": "/Marks/Door", "ease": "InOutCubic" }

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "engine/core/Ref.h"
#include "engine/timeline/TimelineClip.h"
#include "engine/tween/Ease.h"

namespace engine {

class SceneObject;

class MoveClip : public TimelineClip {
public:
    Ref<SceneObject> target;
    Ref<SceneObject> from;
    Ref<SceneObject> to;
    Ease ease = Ease::InOutCubic;

    void OnBehaviourPlay(PlayableDirector& director) override;
    void ProcessFrame(PlayableDirector& director, float localTime) override;

private:
    glm::vec3 startPosition_{0.0f};
    glm::quat startRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace engine
