#pragma once
// Switches an object on while the clip is live and off again when it is left.
// Data: { "type": "ActivationClip", "start": 0, "duration": 2, "target": "/Door" }

#include "engine/core/Ref.h"
#include "engine/timeline/TimelineClip.h"

namespace engine {

class SceneObject;

class ActivationClip : public TimelineClip {
public:
    Ref<SceneObject> target;

    void OnBehaviourPlay(PlayableDirector& director) override;
    void OnBehaviourPause(PlayableDirector& director) override;
};

}  // namespace engine
