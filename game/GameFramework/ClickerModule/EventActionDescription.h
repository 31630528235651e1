#pragma once
// A description whose effect is a designer hook: performing invokes `eventToPerform` with the
// action, after emptying its meter when `setActionAmountToZeroOnUse`. A missing action fails.
//
// Data fields (besides the base's): "eventToPerform", "setActionAmountToZeroOnUse".

#include "GameFramework/ClickerModule/ActionDescription.h"
#include "engine/core/EventHook.h"

namespace GameFramework::ClickerModule {

class EventActionDescription : public ActionDescription {
public:
    engine::EventHook<Action*> eventToPerform;
    bool setActionAmountToZeroOnUse = true;

    EventActionDescription();

    engine::EventHook<Action*>& EventToPerform() { return eventToPerform; }
};

}  // namespace GameFramework::ClickerModule
