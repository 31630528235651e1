#pragma once
// A step resolved when an object reaches a place: from its start, every frame, success as soon
// as `transformToObserve` is within `tolerance` of `targetLocationTransform`; failure when
// either object is gone. Without both objects set at the start it does not observe.

#include "engine/core/Ref.h"
#include "Mechanics/BaseSequence.h"

namespace Mechanics {

class ReachLocationSequence : public BaseSequence {
public:
    engine::Ref<engine::SceneObject> transformToObserve;
    engine::Ref<engine::SceneObject> targetLocationTransform;
    float tolerance = 0.1f;  ///< metres

    void SequenceStarted() override;
    void onFrame() override;

    bool IsObserving() const { return isObserving; }

private:
    bool isObserving = false;
    bool notifiedOnce = false;
};

}  // namespace Mechanics
