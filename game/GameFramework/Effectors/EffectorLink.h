#pragma once
// How a running effect reaches its property: a checked reference that reads null once the
// property is destroyed (usually with its effector's object), so hooks are skipped from then on
// while the effect itself completes.

#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "GameFramework/Effectors/BaseEffectorProperty.h"

namespace GameFramework::Effectors {

struct EffectorLink {
    engine::Ref<BaseEffectorProperty> property;

    BaseEffectorProperty* get() const { return property.get(); }
    void Invoke(engine::EventHook<> BaseEffectorProperty::*hook) const {
        if (BaseEffectorProperty* p = get()) (p->*hook).invoke();
    }
    void SetChangeComplete(bool complete) const {
        if (BaseEffectorProperty* p = get()) p->effectorChangeComplete = complete;
    }
};

}  // namespace GameFramework::Effectors
