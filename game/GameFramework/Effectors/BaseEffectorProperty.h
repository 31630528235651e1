#pragma once
// One effect of an effector: a component beside the Effector on the same scene object. The
// effector gathers every property of its object, in component order, and hands each contact it
// counts to all of them (ModifyProperty); the property checks the contact against its colliding
// object or tag, limits how often it reacts and starts its effect on the target
// (OnModifyProperty).
//
// Lifetime. A property dies with its object (usually when the effector destroys itself), while
// its effects run as persistent routines on the game manager and may outlive it. A routine
// therefore never holds the property itself: it copies the settings it needs when it starts and
// reaches the property (for its designer hooks) only through an EffectorLink, a checked
// reference that reads null once the property is gone. The effect on the target still
// completes and reverts.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "engine/tween/Ease.h"
#include "GameFramework/POI/TriggerType.h"

namespace GameFramework::Effectors {

using TriggerType = POI::TriggerType;
class Effector;

class BaseEffectorProperty : public engine::Component {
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
    // the property is created (TargetObjectVerification).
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

    float EffectCountdown() const { return effectCountdown; }
    /// The Effector on this property's object (null when there is none, or once it is gone).
    Effector* EffectorReference() const;

    /// Takes the effector's colliding and target settings; logs and disables the property when
    /// it is left without a colliding object and tag, or without a target object and name.
    /// Without an Effector on the object: a warning, and the property keeps its own settings.
    void TargetObjectVerification();

    /// One counted contact of the effector with `other`'s object. A disabled property (a failed
    /// verification, or switched off in data) ignores every contact.
    void ModifyProperty(engine::SceneObject& other, TriggerType triggerType);

    /// Starts the effect on targetObject (which may be null: the named target is absent).
    virtual void OnModifyProperty() = 0;

    void onCreate() override;

private:
    engine::Ref<Effector> effectorReference;
};

}  // namespace GameFramework::Effectors
