#pragma once
// A trigger (or collision) volume that applies its effector properties to a target when a
// chosen object touches it. The properties are components on the effector's own object. The
// effector only routes contacts: it keeps the contact phases it listens to, hands each counted
// contact to every property in component order, and may hide and
// destroy itself after a qualifying contact. The thing that touches (collidingObject, or any
// object tagged collidingTag) only triggers; the effects land on the target (targetObject, or
// the first active object named targetName, looked up again at each contact).
//
// The scene object needs a collider; with a trigger collider the trigger contacts arrive, with a
// solid one the collision contacts (both are routed the same way).

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "GameFramework/Effectors/BaseEffectorProperty.h"
#include "GameFramework/Effectors/SerializableEffectorProperty.h"

namespace engine {
class Collider;
struct Collision;
class SceneObject;
}  // namespace engine

namespace GameFramework::Effectors {

class Effector : public engine::Component {
public:
    // ---- Designer data ---------------------------------------------------------------------
    /// Contact phases reacted to; [Enter] when empty at creation.
    std::vector<TriggerType> triggerTypes;
    /// Property types named for the designers' tools; never read at run time (the working
    /// properties are the components beside the effector).
    std::vector<SerializableEffectorProperty> effectorProperties;
    bool haveCollidingObject = false;
    std::string collidingTag;
    engine::Ref<engine::SceneObject> collidingObject;
    bool haveTargetObject = false;
    std::string targetName;
    engine::Ref<engine::SceneObject> targetObject;
    bool destroysSelfUponCollision = false;
    /// Keep destructionTime as set instead of deriving it from the properties' countdowns.
    bool enterDestructionTimeManually = false;
    /// Seconds between a qualifying contact and the destruction, >= 0.
    float destructionTime = 0.0f;
    /// Deactivate the object at once when it is going to be destroyed.
    bool hideBeforeDestroy = true;

    bool HaveCollidingObject() const { return haveCollidingObject; }
    const std::string& CollidingTag() const { return collidingTag; }
    engine::SceneObject* CollidingObject() const { return collidingObject.get(); }
    bool HaveTargetObject() const { return haveTargetObject; }
    const std::string& TargetName() const { return targetName; }
    engine::SceneObject* TargetObject() const { return targetObject.get(); }

    /// Every property component on the effector's object, in component order, as found at
    /// creation (a property destroyed since reads null).
    const std::vector<engine::Ref<BaseEffectorProperty>>& EffectorComponents() const { return effectorComponents; }

    /// destructionTime becomes the greatest of itself and every property's countdown, + 0.1 s.
    void InitializeDestructionTime();
    /// Routes one contact with `other`'s object in phase `triggerType`.
    void HandleTrigger(engine::SceneObject& other, TriggerType triggerType);

    /// True when `other` is `object` or carries `tag` (an empty tag and a null object match
    /// nothing).
    static bool Matches(const engine::SceneObject& other, const engine::SceneObject* object, const std::string& tag);

    void onCreate() override;
    void onStart() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
    void onCollisionEnter(const engine::Collision& collision) override;
    void onCollisionStay(const engine::Collision& collision) override;
    void onCollisionExit(const engine::Collision& collision) override;

private:
    std::vector<engine::Ref<BaseEffectorProperty>> effectorComponents;
    bool destructionScheduled = false;
};

}  // namespace GameFramework::Effectors
