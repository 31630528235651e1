/*
 * Describes the clicker and idle classes to the type registry, so that designer data can create
 * them, fill their fields and call their methods by name. One public entry registers the equation
 * and the action descriptions, then hands over to two local helpers for the button and the
 * controllers. Within each family the base is registered before the types that name it. The quoted
 * names are plain text tied to the data: renaming a C++ member leaves them unchanged, while
 * changing a quoted name breaks data that uses the old one.
 */
#include "GameFramework/ClickerModule/ClickerTypes.h"

#include "GameFramework/ClickerModule/ActionButton.h"
#include "GameFramework/ClickerModule/ActionDescription.h"
#include "GameFramework/ClickerModule/ClickerController.h"
#include "GameFramework/ClickerModule/EventActionDescription.h"
#include "GameFramework/ClickerModule/LinearActionDescription.h"
#include "GameFramework/ClickerModule/LinearEquation.h"
#include "GameFramework/ClickerModule/TestActionDescription.h"
#include "GameFramework/IdleModule/DefaultIdleActionDescription.h"
#include "GameFramework/IdleModule/IdleController.h"
#include "GameFramework/IdleModule/SaveTestController.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/RenderTypes.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

namespace GameFramework::ClickerModule {

namespace {

// Registers the purchase button: its tuning values, its press hooks, the references to its UI
// parts, and the methods that hooks in data may call.
void RegisterActionButton(engine::TypeRegistry& registry) {
    // The numbers are written out by hand, so they must stay equal to the values of the C++ enum.
    registry.enumeration<ActionButtonType>("ActionButtonType", {{"Normal", 0}, {"Filled", 1}});
    // Registered without a base name, unlike the controllers below, which each name their parent.
    registry.component<ActionButton>("ActionButton")
        .fullName("GameFramework.ClickerModule.ActionButton")
        .field("actionDescArchetype", &ActionButton::actionDescArchetype)
        .field("scaleModificationAmountOnSelect", &ActionButton::scaleModificationAmountOnSelect)
        .field("actionButtonType", &ActionButton::actionButtonType)
        .field("onlyPressWhenFilled", &ActionButton::onlyPressWhenFilled)
        .field("fillCount", &ActionButton::fillCount)
        .field("onValidPress", &ActionButton::onValidPress)
        .field("onSuccessfulPress", &ActionButton::onSuccessfulPress)
        .field("onNotEnoughCurrency", &ActionButton::onNotEnoughCurrency)
        .field("eventsToCallOnFillIdx", &ActionButton::eventsToCallOnFillIdx)
        .field("eqIdx", &ActionButton::eqIdx)
        .field("fillImage", &ActionButton::fillImage)
        .field("actionIcon", &ActionButton::actionIcon)
        .field("bgImage", &ActionButton::bgImage)
        .field("button", &ActionButton::button)
        .field("actionName", &ActionButton::actionName)
        .field("costText", &ActionButton::costText)
        .field("actionBar", &ActionButton::actionBar)
        .field("cover", &ActionButton::cover)
        .field("buttonIconMaterialReference", &ActionButton::buttonIconMaterialReference)
        .field("text", &ActionButton::text)
        .method("OnPressActionButton", &ActionButton::OnPressActionButton)
        .method("SuccessfulPress", &ActionButton::SuccessfulPress)
        .method("IncrementSuccessfulPressCount", &ActionButton::IncrementSuccessfulPressCount)
        .method("UpdateCostText", &ActionButton::UpdateCostText)
        .method("ActivateButton", &ActionButton::ActivateButton)
        .method("DeactivateButton", &ActionButton::DeactivateButton)
        .method("SelectButton", &ActionButton::SelectButton)
        .method("DeselectButton", &ActionButton::DeselectButton)
        .method("StartDestruction", &ActionButton::StartDestruction)
        .method("DealWithInvalidation", &ActionButton::DealWithInvalidation)
        .methodFn("SetPressString", engine::HookArgumentKind::Object, [](ActionButton& b, const engine::HookArgument& a) {
            // A hook hands over a scene object while SetPressString takes a text component, so
            // this adapter looks the component up on the object. A missing object is passed on as
            // null instead of being dereferenced.
            auto* object = engine::detail::argumentAs<engine::SceneObject*>(a);
            b.SetPressString(object ? object->getComponent<engine::ui::UiText>() : nullptr);
        });
}

// Registers the controller chain from base to most derived: ClickerController, IdleController,
// SaveTestController. The first names PlayerController as its base, a type that this function does
// not register itself.
void RegisterControllers(engine::TypeRegistry& registry) {
    // Only the button list is a data field; actions and actionsCache are left out because they
    // hold live shared objects built at run time. The three methods from
    // IncrementActionMaxAmtLevel to AddActionAmountToFunds take an action's position, so a hook
    // bound to them has to supply that index.
    registry.component<ClickerController>("ClickerController", "PlayerController")
        .fullName("GameFramework.ClickerModule.ClickerController")
        .field("actionButtons", &ClickerController::actionButtons)
        .method("IncrementActionMaxAmtLevel", &ClickerController::IncrementActionMaxAmtLevel)
        .method("IncrementActionRechargeLevel", &ClickerController::IncrementActionRechargeLevel)
        .method("AddActionAmountToFunds", &ClickerController::AddActionAmountToFunds)
        .method("InitActions", &ClickerController::InitActions);
    using IdleModule::IdleController;
    // Milestone progress and checkpoint calls are exposed here, on top of what the entry for
    // ClickerController above lists.
    registry.component<IdleController>("IdleController", "ClickerController")
        .fullName("GameFramework.IdleModule.IdleController")
        .field("showMilestoneUI", &IdleController::showMilestoneUI)
        .field("startNextMilestone", &IdleController::startNextMilestone)
        .field("restartCurrentMilestone", &IdleController::restartCurrentMilestone)
        .field("milestoneIdx", &IdleController::milestoneIdx)
        .method("GameStart", &IdleController::GameStart)
        .method("SaveCheckpoint", &IdleController::SaveCheckpoint)
        .method("RestoreCheckpoint", &IdleController::RestoreCheckpoint)
        .method("CompleteMilestone", &IdleController::CompleteMilestone)
        .method("FailMilestone", &IdleController::FailMilestone);
    // Adds only the archetypes of its action descriptions; its parent is the idle controller, not
    // the clicker one.
    registry.component<IdleModule::SaveTestController>("SaveTestController", "IdleController")
        .fullName("GameFramework.IdleModule.SaveTestController")
        .field("idleActionDescArchetypes", &IdleModule::SaveTestController::idleActionDescArchetypes);
}

}  // namespace

// Registers the equation's mode and record first, then the descriptions whose fields use them, and
// last the button and the controllers.
void RegisterClickerTypes(engine::TypeRegistry& registry) {
    // These pairs repeat the values in LEQMode.h; a mode added there needs an entry here before
    // data can name it.
    registry.enumeration<LEQMode>("LEQMode", {{"MXC", 0}, {"YXC", 1}, {"YMC", 2}, {"YMX", 3}});
    // Setting these fields derives nothing, because solving happens only in the constructor and
    // the Evaluate functions. With m 2, x 3 and c 4 filled in, y keeps its earlier value until
    // Evaluate stores 10.
    registry.record<LinearEquation>("LinearEquation")
        .fullName("GameFramework.ClickerModule.LinearEquation")
        .field("y", &LinearEquation::y)
        .field("m", &LinearEquation::m)
        .field("x", &LinearEquation::x)
        .field("c", &LinearEquation::c)
        .field("cm", &LinearEquation::cm);

    // The base holds the settings common to the descriptions below. What an action does on perform
    // is a C++ function set by each class, so it has no field here.
    registry.dataObject<ActionDescription>("ActionDescription")
        .fullName("GameFramework.ClickerModule.ActionDescription")
        .field("name", &ActionDescription::name)
        .field("actionButton", &ActionDescription::actionButton)
        .field("automaticallyPerformAction", &ActionDescription::automaticallyPerformAction)
        .field("destroyOnPerform", &ActionDescription::destroyOnPerform);
    // Adds no fields of its own, so only its name and base are registered.
    registry.dataObject<IdleModule::DefaultIdleActionDescription>("DefaultIdleActionDescription", "ActionDescription")
        .fullName("GameFramework.IdleModule.DefaultIdleActionDescription");
    registry.dataObject<EventActionDescription>("EventActionDescription", "ActionDescription")
        .fullName("GameFramework.ClickerModule.EventActionDescription")
        .field("eventToPerform", &EventActionDescription::eventToPerform)
        .field("setActionAmountToZeroOnUse", &EventActionDescription::setActionAmountToZeroOnUse);
    // Extends the event description, so a linear action has a perform hook as well as its two
    // equations. Of each equation only m and c shape the result, since x is overwritten with the
    // level on each call and y with the answer.
    registry.dataObject<LinearActionDescription>("LinearActionDescription", "EventActionDescription")
        .fullName("GameFramework.ClickerModule.LinearActionDescription")
        .field("maxAmountEquation", &LinearActionDescription::maxAmountEquation)
        .field("rechargeRateEquation", &LinearActionDescription::rechargeRateEquation);
    // Its payout is a compile-time constant, so there is no field to tune it.
    registry.dataObject<TestActionDescription>("TestActionDescription", "ActionDescription")
        .fullName("GameFramework.ClickerModule.TestActionDescription");
    RegisterActionButton(registry);
    RegisterControllers(registry);
}

}  // namespace GameFramework::ClickerModule
