#pragma once
// A step resolved by a point of interest: from its start, the first trigger of any of the point
// of interest's entries resolves it with success. Triggers while it does not observe are ignored.

#include <vector>

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "Mechanics/BaseSequence.h"

namespace GameFramework::POI {
class PointOfInterest;
}

namespace Mechanics {

class POISequence : public BaseSequence {
public:
    engine::Ref<GameFramework::POI::PointOfInterest> targetPOI;

    void onCreate() override;
    void onDestroy() override;
    void SequenceStarted() override;

    bool IsObservingPOI() const { return isObservingPOI; }

private:
    void OnPOITriggered();

    bool isObservingPOI = false;
    std::vector<engine::SubscriptionId> subscriptions;
};

}  // namespace Mechanics
