/*
 * Describes the point-of-interest types to the type registry, so that designer data can name their
 * values, fields and methods. The two enumerations cover the enum fields of POIInfo that are
 * declared beside it, and the component holds the list of those records.
 */
#include "GameFramework/POI/POITypes.h"

#include "engine/core/TypeRegistry.h"
#include "GameFramework/POI/PointOfInterest.h"

namespace GameFramework::POI {

void RegisterPOITypes(engine::TypeRegistry& r) {
    r.enumeration<TriggerType>("POITriggerType", {{"Enter", 0}, {"Exit", 1}, {"Stay", 2}});
    // The numbers repeat the enumerators' own values, for example EndMove is 6 in both places. A
    // new action needs an entry here as well as a case in POIInfo::Act.
    r.enumeration<POIAction>("POIAction", {{"CallEvent", 0},
                                           {"PlayAnimation", 1},
                                           {"PauseGame", 2},
                                           {"ResumeGame", 3},
                                           {"EndGame", 4},
                                           {"SwitchInputTranslationMode", 5},
                                           {"EndMove", 6}});
    r.record<POIInfo>("POIInfo")
        .field("haveMatchObject", &POIInfo::haveMatchObject)
        .field("matchTag", &POIInfo::matchTag)
        .field("matchObject", &POIInfo::matchObject)
        .field("triggerTypes", &POIInfo::triggerTypes)
        .field("poiAction", &POIInfo::poiAction)
        .field("eventToCall", &POIInfo::eventToCall)
        .field("animState", &POIInfo::animState)
        .field("customAnim", &POIInfo::customAnim)
        .field("triggerAnim", &POIInfo::triggerAnim)
        .field("customAnimTrigger", &POIInfo::customAnimTrigger)
        .field("customAnimState", &POIInfo::customAnimState)
        .field("customAnimStateValue", &POIInfo::customAnimStateValue)
        .field("wasLevelComplete", &POIInfo::wasLevelComplete)
        .field("targetInputTranslationComponent", &POIInfo::targetInputTranslationComponent)
        .field("inputTranslationModeToSwitchTo", &POIInfo::inputTranslationModeToSwitchTo)
        .field("OnPOITrigger", &POIInfo::OnPOITrigger);
    // HandlePOIParticle is registered by name because data binds it to particle hits.
    // onPOIActivated is not registered, so listeners attach to it from code.
    r.component<PointOfInterest>("PointOfInterest")
        .fullName("GameFramework.POI.PointOfInterest")
        .field("pointOfInterestInfos", &PointOfInterest::pointOfInterestInfos)
        .method("HandlePOIParticle", &PointOfInterest::HandlePOIParticle);
}

}  // namespace GameFramework::POI
