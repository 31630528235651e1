#pragma once
// A cutscene clip that switches an object on or off (by `activate`) when the clip starts
// playing, and leaves it so.
// Data: { "type": "DeactivateClip", "start": 1, "duration": 0, "target": "/Props/Door", "activate": false }

#include "engine/core/Ref.h"
#include "engine/timeline/TimelineClip.h"

namespace engine {
class SceneObject;
}

namespace Mechanics {

class DeactivateClip : public engine::TimelineClip {
public:
    engine::Ref<engine::SceneObject> target;
    bool activate = false;

    void OnBehaviourPlay(engine::PlayableDirector& director) override;
};

}  // namespace Mechanics
