#pragma once
// How a running effect reaches its property: through the effector that owns it. Reads null once
// the effector is destroyed (the property died with it), so hooks are skipped from then on
// while the effect itself completes.

#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "GameFramework/Effectors/Effector.h"
#include "GameFramework/Effectors/EffectorProperty.h"

namespace GameFramework::Effectors {

struct EffectorLink {
    engine::Ref<Effector> effector;
    EffectorProperty* property = nullptr;  ///< valid exactly while `effector` resolves

    EffectorProperty* get() const { return effector ? property : nullptr; }
    void Invoke(engine::EventHook<> EffectorProperty::*hook) const {
        if (EffectorProperty* p = get()) (p->*hook).invoke();
    }
    void SetChangeComplete(bool complete) const {
        if (EffectorProperty* p = get()) p->effectorChangeComplete = complete;
    }
};

}  // namespace GameFramework::Effectors
