/*
 * Gathers the property components of its object once at creation, then passes contacts from the
 * trigger and collision callbacks through one routing method. That method filters by phase, offers
 * the contact to the properties, and afterwards decides by the effector's own colliding object or
 * tag whether to schedule its destruction.
 */
#include "GameFramework/Effectors/Effector.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"

namespace GameFramework::Effectors {

// Either test is enough: an untagged object still matches by identity, and another object matches
// by sharing the tag.
bool Effector::Matches(const engine::SceneObject& other, const engine::SceneObject* object, const std::string& tag) {
    if (object && &other == object) return true;
    return !tag.empty() && other.tag() == tag;
}

void Effector::onCreate() {
    std::vector<BaseEffectorProperty*> found;
    sceneObject().getComponents(found);
    effectorComponents.assign(found.begin(), found.end());
    if (triggerTypes.empty()) triggerTypes.push_back(TriggerType::Enter);
}

void Effector::onStart() {
    if (!enterDestructionTimeManually) InitializeDestructionTime();
}

// The search starts from destructionTime itself, so a longer time set in data is kept. With 0 set
// and countdowns of 1.5 and 3, the result is 3.1 s. A countdown counts even if its property has
// hasEffectCountdown off.
void Effector::InitializeDestructionTime() {
    float longest = destructionTime;
    for (const auto& property : effectorComponents)
        if (property) longest = std::max(longest, property->EffectCountdown());
    destructionTime = longest + 0.1f;
}

void Effector::HandleTrigger(engine::SceneObject& other, TriggerType triggerType) {
    if (std::find(triggerTypes.begin(), triggerTypes.end(), triggerType) == triggerTypes.end()) return;
    // Ref: a property's hook may destroy this effector's object; the contact still reaches the
    // remaining properties (they are freed only at the end of the frame).
    engine::Ref<engine::SceneObject> otherRef(other);
    for (size_t i = 0; i < effectorComponents.size(); ++i) {
        // A hook may also destroy the touching object; routing then stops and no self-destruction
        // is scheduled.
        if (!otherRef) return;
        if (BaseEffectorProperty* property = effectorComponents[i].get()) property->ModifyProperty(other, triggerType);
    }
    if (!Matches(other, collidingObject.get(), collidingTag)) return;
    if (!destroysSelfUponCollision || destructionScheduled) return;
    // Set before the object is deactivated, so further contacts during the delay can't schedule a
    // second destruction.
    destructionScheduled = true;
    if (hideBeforeDestroy) sceneObject().setActive(false);
    world().destroy(&sceneObject(), destructionTime);
}

void Effector::onTriggerEnter(engine::Collider& other) { HandleTrigger(other.sceneObject(), TriggerType::Enter); }
void Effector::onTriggerStay(engine::Collider& other) { HandleTrigger(other.sceneObject(), TriggerType::Stay); }
void Effector::onTriggerExit(engine::Collider& other) { HandleTrigger(other.sceneObject(), TriggerType::Exit); }

void Effector::onCollisionEnter(const engine::Collision& c) {
    if (c.collider) HandleTrigger(c.collider->sceneObject(), TriggerType::Enter);
}
void Effector::onCollisionStay(const engine::Collision& c) {
    if (c.collider) HandleTrigger(c.collider->sceneObject(), TriggerType::Stay);
}
void Effector::onCollisionExit(const engine::Collision& c) {
    if (c.collider) HandleTrigger(c.collider->sceneObject(), TriggerType::Exit);
}

}  // namespace GameFramework::Effectors
