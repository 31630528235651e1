/*
 * Completes its step when an entry of the target fires after SequenceStarted. Listeners are added
 * at creation, and isObservingPOI decides whether a trigger counts.
 */
#include "Mechanics/POISequence.h"

#include "GameFramework/POI/PointOfInterest.h"

namespace Mechanics {

void POISequence::onCreate() {
    BaseSequence::onCreate();
    GameFramework::POI::PointOfInterest* poi = targetPOI.get();
    if (!poi) return;
    engine::Ref<POISequence> self(this);
    for (GameFramework::POI::POIInfo& info : poi->PointOfInterestInfos())
        subscriptions.push_back(info.OnPOITrigger.addListener([self] {
            if (POISequence* sequence = self.get()) sequence->OnPOITriggered();
        }));
}

void POISequence::onDestroy() {
    GameFramework::POI::PointOfInterest* poi = targetPOI.get();
    if (!poi) return;
    auto& infos = poi->PointOfInterestInfos();
    // Ids are matched to entries by position, so the entries must keep the order they had in
    // onCreate.
    for (size_t i = 0; i < infos.size() && i < subscriptions.size(); ++i) infos[i].OnPOITrigger.removeListener(subscriptions[i]);
    subscriptions.clear();
}

void POISequence::SequenceStarted() { isObservingPOI = true; }

void POISequence::OnPOITriggered() {
    if (!isObservingPOI) return;
    // Cleared first, so a trigger raised during SequenceCompleted cannot complete the step again.
    isObservingPOI = false;
    SequenceCompleted(true);
}

}  // namespace Mechanics
