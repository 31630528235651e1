/*
 * Turns physics contacts and particle hits into runs over the info list. The three trigger
 * callbacks differ only in the TriggerType they hand to HandlePOI.
 */
#include "GameFramework/POI/PointOfInterest.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"

namespace GameFramework::POI {

// Covers the infos present at creation. One added later needs its own Init call if its
// triggerTypes is empty.
void PointOfInterest::onCreate() {
    for (POIInfo& info : pointOfInterestInfos) info.Init();
}

void PointOfInterest::HandlePOI(engine::SceneObject* target, TriggerType triggerType) {
    // Listeners hear of each contact, even one that no info matches or reacts to.
    onPOIActivated.invoke();
    // By index: an action's hook may append infos; those run from the next contact on.
    const size_t count = pointOfInterestInfos.size();
    for (size_t i = 0; i < count && i < pointOfInterestInfos.size(); ++i) pointOfInterestInfos[i].Execute(target, triggerType);
}

void PointOfInterest::HandlePOIParticle() {
    onPOIActivated.invoke();
    const size_t count = pointOfInterestInfos.size();
    for (size_t i = 0; i < count && i < pointOfInterestInfos.size(); ++i) pointOfInterestInfos[i].Execute();
}

void PointOfInterest::onTriggerEnter(engine::Collider& other) { HandlePOI(&other.sceneObject(), TriggerType::Enter); }
void PointOfInterest::onTriggerStay(engine::Collider& other) { HandlePOI(&other.sceneObject(), TriggerType::Stay); }
void PointOfInterest::onTriggerExit(engine::Collider& other) { HandlePOI(&other.sceneObject(), TriggerType::Exit); }

}  // namespace GameFramework::POI
