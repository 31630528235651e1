/*
 * Filters contacts for one point-of-interest info and carries out its action. A contact has to
 * pass Matches and then Reacts before Act runs, and Act's result decides whether OnPOITrigger
 * follows. The parameterless Execute skips both filters and serves the CallEvent action alone.
 * Init has to run before contacts arrive, because an empty trigger list reacts to none of them.
 */
#include "GameFramework/POI/POIInfo.h"

#include <algorithm>

#include "engine/core/HookArgument.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "GameFramework/EC/Presentation/AnimationComponent.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/EC/Core/EntityLookup.h"

namespace GameFramework::POI {

void POIInfo::Init() {
    if (triggerTypes.empty()) triggerTypes.push_back(TriggerType::Enter);
}

// Tag and object are alternatives: a target that fails the tag test can still match as
// matchObject. With neither set, nothing matches.
bool POIInfo::Matches(const engine::SceneObject* target) const {
    if (!target) return false;
    if (!matchTag.empty() && target->compareTag(matchTag)) return true;
    return matchObject && matchObject.get() == target;
}

bool POIInfo::Reacts(TriggerType triggerType) const {
    return std::find(triggerTypes.begin(), triggerTypes.end(), triggerType) != triggerTypes.end();
}

// A particle hit brings no target or contact kind, so matchTag, matchObject and triggerTypes have
// no say here.
void POIInfo::Execute() {
    if (poiAction != POIAction::CallEvent || eventToCall.empty()) return;
    eventToCall.invoke();
    OnPOITrigger.invoke();
}

void POIInfo::Execute(engine::SceneObject* target, TriggerType triggerType) {
    if (!Matches(target) || !Reacts(triggerType)) return;
    if (Act(target)) OnPOITrigger.invoke();
}

bool POIInfo::Act(engine::SceneObject* target) {
    switch (poiAction) {
        case POIAction::CallEvent:
            if (eventToCall.empty()) return false;
            eventToCall.invoke();
            return true;
        case POIAction::PlayAnimation: {
            auto* animation = Utility::GetEntityComponent<EC::AnimationComponent>(target);
            if (!animation) return false;
            // Without customAnim the bool parameter is set. With customAnim but no triggerAnim
            // nothing is played, and the false result keeps OnPOITrigger quiet.
            if (!customAnim) {
                animation->TransitionVariableBool(customAnimState, customAnimStateValue);
                return true;
            }
            if (!triggerAnim) return false;
            animation->TransitionTrigger(customAnimTrigger);
            return true;
        }
        case POIAction::PauseGame:
            GameManager::PauseGame();
            return true;
        case POIAction::ResumeGame:
            GameManager::ResumeGame();
            return true;
        case POIAction::EndGame:
            GameManager::EndGame(wasLevelComplete);
            return true;
        case POIAction::SwitchInputTranslationMode: {
            engine::Component* component = targetInputTranslationComponent.get();
            if (!component) return false;
            // The method is called by its registered name, so this code does not depend on the
            // component's concrete type. A false result is logged and counts as not carried out.
            if (!engine::TypeRegistry::instance().invoke(*component, "SwitchInputTranslationMode",
                                                         engine::HookArgument(inputTranslationModeToSwitchTo))) {
                engine::log::error("Point of interest target " + component->sceneObject().name() +
                                   " cannot switch input translation modes!");
                return false;
            }
            return true;
        }
        case POIAction::EndMove: {
            auto* movement = Utility::GetEntityComponent<EC::MovementComponent>(target);
            if (!movement) return false;
            movement->EndMove(false);
            return true;
        }
    }
    return false;
}

}  // namespace GameFramework::POI
