#pragma once
// The designer-facing form of a clicker action: its settings and behaviour, picked per list entry
// as a concrete subclass ({"type": "LinearActionDescription", ...} in data, see
// ActionDescArchetype). CreateAction turns a description into a working Action.
//
// Data fields: "name", "actionButton" (object path of the button), "automaticallyPerformAction",
// "destroyOnPerform". The function-valued fields are filled in code (subclass constructors or
// OnValidate); an empty one means the Action's default.

#include <functional>
#include <memory>
#include <string>

#include "GameFramework/ClickerModule/ActionButtonLink.h"
#include "engine/core/DataObject.h"

namespace GameFramework::ClickerModule {

class Action;

class ActionDescription : public engine::DataObject {
public:
    std::string name;  ///< display name
    ActionButtonLink actionButton;
    std::function<bool()> uIActivationCondition;       ///< whether the button is shown
    std::function<float(float level)> getMaxAmount;    ///< maximum amount at a max-amount level
    std::function<float(float level)> getRechargeRate; ///< refill time in seconds at a recharge level
    std::function<bool()> isActionInteractable;        ///< extra interactability test
    std::function<bool(Action* action)> performAction; ///< the effect; returns success
    std::function<bool()> isInteractable;              ///< extra interactability test
    bool automaticallyPerformAction = false;           ///< perform as soon as the meter is full
    bool destroyOnPerform = false;                     ///< remove the action and its button after performing

    ActionDescription() = default;
    // Subclasses bind functions that capture `this`; a copy would call into the original.
    ActionDescription(const ActionDescription&) = delete;
    ActionDescription& operator=(const ActionDescription&) = delete;
    ~ActionDescription() override = 0;

    /// Validation after the designer's edits; binds functions in some subclasses.
    virtual void OnValidate() {}

    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }
    IActionButton* ActionButton() const { return actionButton.get(); }
    void SetActionButton(IActionButton* button) { actionButton = ActionButtonLink(button); }
    bool AutomaticallyPerformAction() const { return automaticallyPerformAction; }
    void SetAutomaticallyPerformAction(bool value) { automaticallyPerformAction = value; }
    bool DestroyOnPerform() const { return destroyOnPerform; }
    void SetDestroyOnPerform(bool value) { destroyOnPerform = value; }
};

/// The working action for a description: runs OnValidate() first (a linear description binds
/// its equations there), then passes the description's name, button and functions to the
/// Action (both interactability tests must hold when both are set) and copies its automatic and
/// destroy-on-perform flags. The action may call into the description: see Action's lifetime
/// note.
std::shared_ptr<Action> CreateAction(ActionDescription& description);

}  // namespace GameFramework::ClickerModule
