#pragma once
// One reaction of a point of interest: which targets match (by tag or by object), which contacts
// count (enter, exit, stay) and what to do. OnPOITrigger follows every action that was carried
// out; an action that found nothing to act on (no hook, no component, a custom animation
// without a trigger) does not invoke it.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "GameFramework/EC/Presentation/AnimState.h"
#include "GameFramework/POI/POIAction.h"
#include "GameFramework/POI/TriggerType.h"

namespace engine {
class SceneObject;
}

namespace GameFramework::POI {

struct POIInfo {
    bool haveMatchObject = false;  ///< kept for the data; matching does not read it
    std::string matchTag;          ///< objects carrying this tag match; empty matches none by tag
    engine::Ref<engine::SceneObject> matchObject;
    /// Contacts that react; empty (or absent) becomes {Enter} in Init().
    std::vector<TriggerType> triggerTypes;
    POIAction poiAction = POIAction::CallEvent;
    engine::EventHook<> eventToCall;
    EC::AnimState animState = EC::AnimState::Idling;  ///< kept for the data; no action reads it
    bool customAnim = false;
    bool triggerAnim = false;
    std::string customAnimTrigger;  ///< trigger fired with customAnim and triggerAnim
    std::string customAnimState;    ///< bool parameter set without customAnim
    bool customAnimStateValue = false;
    bool wasLevelComplete = false;
    /// The input translation component to switch; it is sent the data method
    /// "SwitchInputTranslationMode" with inputTranslationModeToSwitchTo.
    engine::Ref<engine::Component> targetInputTranslationComponent;
    /// Position of the mode in that component's list; -1 until set.
    int inputTranslationModeToSwitchTo = -1;
    engine::EventHook<> OnPOITrigger;

    void Init();
    /// The CallEvent action alone (particle hits): other actions do nothing here.
    void Execute();
    /// Acts when `target` matches and `triggerType` is listed.
    void Execute(engine::SceneObject* target, TriggerType triggerType);
    bool Matches(const engine::SceneObject* target) const;
    bool Reacts(TriggerType triggerType) const;

private:
    /// True when the action was carried out.
    bool Act(engine::SceneObject* target);
};

}  // namespace GameFramework::POI
