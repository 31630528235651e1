#pragma once
// One effect of an effector: an archetype entry ({"type": "HealthModifier", ...}) in the
// effector's `effectorProperties` list. The effector hands every contact it counts to each
// property (ModifyProperty); the property checks the contact against its colliding object or
// tag, limits how often it reacts and starts its effect on the target (OnModifyProperty).
//
// Lifetime. A property is owned by its Effector and dies with it, while its effects run as
// persistent routines on the game manager and may outlive it. A routine therefore never holds
// the property itself: it copies the settings it needs when it starts and reaches the property
// (for its designer hooks) only through an EffectorLink, which reads null once the effector is
// gone. The effect on the target still completes and reverts.

#include <string>

#include "engine/core/DataObject.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Ease.h"
#include "GameFramework/POI/TriggerType.h"

namespace GameFramework::Effectors {

using TriggerType = POI::TriggerType;
class Effector;

class EffectorProperty : public engine::DataObject {
public:
    // ---- Designer data ---------------------------------------------------------------------
    engine::EventHook<> onEffectorCollided;           ///< each accepted contact
    engine::EventHook<> onEffectorModificationStart;  ///< the effect begins
    engine::EventHook<> onEffectorModificationEnd;    ///< the effect is fully applied
    engine::EventHook<> onEffectorCooldownStart;      ///< the revert begins
    engine::EventHook<> onEffectorCooldownEnd;        ///< the revert is complete

    bool hasEffectCountdown = false;  ///< revert the effect after effectCountdown
    float effectCountdown = 1.5f;     ///< seconds the effect lasts before the revert, >= 0
    bool tweenWhileSetting = false;
    float durationOfSetterTween = 1.0f;  ///< seconds, >= 0
    engine::Ease scalingOfSetterTween = engine::Ease::Linear;
    bool tweenWhileReverting = false;
    float durationOfReverterTween = 1.0f;  ///< seconds, >= 0
    engine::Ease scalingOfReverterTween = engine::Ease::Linear;

    // The property's own colliding and target settings; overwritten from the effector's when
    // the effector is created (TargetObjectVerification).
    bool haveCollidingObject = false;
    std::string collidingTag;
    engine::Ref<engine::SceneObject> collidingObject;
    bool haveTargetObject = false;
    std::string targetName;
    engine::Ref<engine::SceneObject> targetObject;

    // ---- State -----------------------------------------------------------------------------
    int numberOfEnterCollisions = 0;  ///< accepted Enter contacts, at most 2
    int numberOfExitCollisions = 0;   ///< accepted Exit contacts, at most 2
    /// The latest use's change is fully applied. Each use waits on its own flag (two uses of one
    /// property may overlap); this mirrors the latest for readers.
    bool effectorChangeComplete = false;
    /// False after a failed verification: the property ignores every contact.
    bool enabled = true;

    virtual ~EffectorProperty() = default;

    float EffectCountdown() const { return effectCountdown; }
    Effector* EffectorReference() const;

    /// Takes the effector's colliding and target settings; logs and disables the property when
    /// it is left without a colliding object and tag, or without a target object and name.
    /// `effector` may be null (no effector on the object): warning, own settings kept.
    void TargetObjectVerification(Effector* effector, const std::string& objectName);

    /// One counted contact of the effector with `other`'s object.
    void ModifyProperty(engine::SceneObject& other, TriggerType triggerType);

    /// Starts the effect on targetObject (which may be null: the named target is absent).
    virtual void OnModifyProperty() = 0;

protected:
    /// The scene object of the owning effector (null before verification or once gone).
    engine::SceneObject* EffectorObject() const;

    engine::Ref<Effector> effectorReference;
};

}  // namespace GameFramework::Effectors
