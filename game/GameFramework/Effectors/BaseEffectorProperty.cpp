/*
 * Copies the effector's colliding and target settings into the property at creation, then decides
 * for each routed contact whether the effect starts. A contact has to find the property enabled,
 * match the colliding object or tag and fit the entry or exit limit before the hook fires, the
 * target is resolved and OnModifyProperty runs. What creation settles in haveTargetObject decides
 * whether later contacts search by name.
 */
#include "GameFramework/Effectors/BaseEffectorProperty.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "GameFramework/Effectors/Effector.h"

namespace GameFramework::Effectors {

void BaseEffectorProperty::onCreate() { TargetObjectVerification(); }

void BaseEffectorProperty::TargetObjectVerification() {
    Effector* effector = sceneObject().getComponent<Effector>();
    effectorReference = effector;
    if (!effector) {
        engine::log::warning("No Effector reference found yet you are trying to access it");
        return;
    }
    // The object wins over the tag. When the effector offers neither, the property's own values
    // stay and are judged by the checks below.
    if (effector->HaveCollidingObject()) collidingObject = effector->collidingObject;
    else if (!effector->CollidingTag().empty()) collidingTag = effector->CollidingTag();
    if (effector->HaveTargetObject()) {
        targetObject = effector->targetObject;
        haveTargetObject = true;
    } else if (!effector->TargetName().empty()) {
        targetName = effector->TargetName();
        haveTargetObject = false;
    }
    // A target given directly without a name to search for is kept, not searched away at the
    // first contact.
    if (targetObject && targetName.empty()) haveTargetObject = true;
    if (effector->HaveCollidingObject()) haveCollidingObject = true;

    const std::string& objectName = sceneObject().name();
    if (!collidingObject && collidingTag.empty()) {
        engine::log::error("No collider object with " + objectName + " found");
        setEnabled(false);
    }
    if (!targetObject && targetName.empty()) {
        engine::log::error("No target object in " + objectName + " found");
        setEnabled(false);
    }
}

// Contacts turned away by the filter use up none of the limit. A third matching Enter returns
// before the hook fires, while a Stay after it still goes through.
void BaseEffectorProperty::ModifyProperty(engine::SceneObject& other, TriggerType triggerType) {
    if (!enabled()) return;
    if (!Effector::Matches(other, collidingObject.get(), collidingTag)) return;
    // At most two accepted entries and two exits over the property's life; stays are unlimited.
    if (triggerType == TriggerType::Exit) {
        if (numberOfExitCollisions >= 2) return;
        ++numberOfExitCollisions;
    } else if (triggerType == TriggerType::Enter) {
        if (numberOfEnterCollisions >= 2) return;
        ++numberOfEnterCollisions;
    }
    onEffectorCollided.invoke();
    // Searching at each contact lets a named target that appears later, or is replaced, be picked
    // up. A failed search leaves null, and the contact has still been counted.
    if (!haveTargetObject) {
        engine::World* world = engine::World::current();
        targetObject = world && !targetName.empty() ? world->findByName(targetName) : nullptr;
    }
    OnModifyProperty();
}

Effector* BaseEffectorProperty::EffectorReference() const { return effectorReference.get(); }

}  // namespace GameFramework::Effectors
