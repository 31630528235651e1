#include "GameFramework/ClickerModule/ClickerTypes.h"

#include "GameFramework/ClickerModule/ActionDescription.h"
#include "GameFramework/ClickerModule/EventActionDescription.h"
#include "GameFramework/ClickerModule/LinearActionDescription.h"
#include "GameFramework/ClickerModule/LinearEquation.h"
#include "GameFramework/ClickerModule/TestActionDescription.h"
#include "GameFramework/IdleModule/DefaultIdleActionDescription.h"
#include "engine/core/TypeRegistry.h"

namespace GameFramework::ClickerModule {

void RegisterClickerTypes(engine::TypeRegistry& registry) {
    registry.enumeration<LEQMode>("LEQMode", {{"MXC", 0}, {"YXC", 1}, {"YMC", 2}, {"YMX", 3}});
    registry.record<LinearEquation>("LinearEquation")
        .fullName("GameFramework.ClickerModule.LinearEquation")
        .field("y", &LinearEquation::y)
        .field("m", &LinearEquation::m)
        .field("x", &LinearEquation::x)
        .field("c", &LinearEquation::c)
        .field("cm", &LinearEquation::cm);

    registry.dataObject<ActionDescription>("ActionDescription")
        .fullName("GameFramework.ClickerModule.ActionDescription")
        .field("name", &ActionDescription::name)
        .field("actionButton", &ActionDescription::actionButton)
        .field("automaticallyPerformAction", &ActionDescription::automaticallyPerformAction)
        .field("destroyOnPerform", &ActionDescription::destroyOnPerform);
    registry.dataObject<IdleModule::DefaultIdleActionDescription>("DefaultIdleActionDescription", "ActionDescription")
        .fullName("GameFramework.IdleModule.DefaultIdleActionDescription");
    registry.dataObject<EventActionDescription>("EventActionDescription", "ActionDescription")
        .fullName("GameFramework.ClickerModule.EventActionDescription")
        .field("eventToPerform", &EventActionDescription::eventToPerform)
        .field("setActionAmountToZeroOnUse", &EventActionDescription::setActionAmountToZeroOnUse);
    registry.dataObject<LinearActionDescription>("LinearActionDescription", "EventActionDescription")
        .fullName("GameFramework.ClickerModule.LinearActionDescription")
        .field("maxAmountEquation", &LinearActionDescription::maxAmountEquation)
        .field("rechargeRateEquation", &LinearActionDescription::rechargeRateEquation);
    registry.dataObject<TestActionDescription>("TestActionDescription", "ActionDescription")
        .fullName("GameFramework.ClickerModule.TestActionDescription");
}

}  // namespace GameFramework::ClickerModule
