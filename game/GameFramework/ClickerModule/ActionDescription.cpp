/*
 * Builds a working action from a description, copying its functions and flags into the new object.
 * Later edits to those fields do not reach an action already created.
 */
#include "GameFramework/ClickerModule/ActionDescription.h"

#include "GameFramework/ClickerModule/Action.h"

namespace GameFramework::ClickerModule {

// Pure, so the base is never created from data, yet subclasses need no destructor of their own.
ActionDescription::~ActionDescription() = default;

std::shared_ptr<Action> CreateAction(ActionDescription& description) {
    // Has to run before any function is read, since a subclass may bind them here.
    description.OnValidate();
    std::function<bool()> interactable;
    // With both tests set, the second is asked only if the first holds. With neither, the empty
    // function selects the action's default.
    if (description.isInteractable && description.isActionInteractable)
        interactable = [a = description.isInteractable, b = description.isActionInteractable] { return a() && b(); };
    else
        interactable = description.isInteractable ? description.isInteractable : description.isActionInteractable;
    auto action = std::make_shared<Action>(description.name, description.actionButton.get(), description.uIActivationCondition,
                                           description.getMaxAmount, description.getRechargeRate, description.performAction,
                                           std::move(interactable));
    action->automaticallyPerformAction = description.automaticallyPerformAction;
    action->destroyOnPerform = description.destroyOnPerform;
    return action;
}

}  // namespace GameFramework::ClickerModule
