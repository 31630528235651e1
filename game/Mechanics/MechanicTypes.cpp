/*
 * Describes the mechanic and option types to the registry so that designer data can fill in their
 * fields and hooks can reach their methods. One function does it all, entering each type by its
 * kind: data object, component, enumeration or record. The strings are the names data uses and the
 * member pointers say where the values go, so the two must be kept in step when a member is added
 * or renamed. Nothing here checks values, unlike the drink types, some of which attach a validate
 * step.
 */
#include "Mechanics/MechanicTypes.h"

#include "engine/core/TypeRegistry.h"
#include "Mechanics/BaseMechanicDefinition.h"
#include "Mechanics/BaseMechanicManager.h"
#include "Mechanics/OptionButton.h"
#include "Mechanics/OptionData.h"
#include "Mechanics/OptionDragHandler.h"
#include "Mechanics/OptionHover.h"
#include "Mechanics/OptionsPanel.h"
#include "Mechanics/UIOptionType.h"

namespace Mechanics {

void RegisterMechanicTypes(engine::TypeRegistry& r) {
    // Has a name but no fields of its own in this entry, so data can refer to the type without
    // setting anything on it through here.
    r.dataObject<BaseMechanicDefinition>("BaseMechanicDefinition").fullName("Mechanics.BaseMechanicDefinition");

    // Its fields mix settings, definitions and hooks, while the debug methods are bound by
    // pointer. EndMechanic cannot be bound that way because it wants a result object, which a hook
    // with no argument does not bring; the lambda makes a new default BaseMechanicResult on each
    // call, so ending a mechanic from data passes on no specific outcome.
    r.component<BaseMechanicManager>("BaseMechanicManager")
        .fullName("Mechanics.BaseMechanicManager")
        .field("useLocalDefinition", &BaseMechanicManager::useLocalDefinition)
        .field("debug", &BaseMechanicManager::debug)
        .field("nullifyDebugDefinition", &BaseMechanicManager::nullifyDebugDefinition)
        .field("localMechanicDefinition", &BaseMechanicManager::localMechanicDefinition)
        .field("debugMechanicDefinition", &BaseMechanicManager::debugMechanicDefinition)
        .field("directStartManager", &BaseMechanicManager::directStartManager)
        .field("autoCompleteOnSubManagerCompletion", &BaseMechanicManager::autoCompleteOnSubManagerCompletion)
        .field("onManagerStarted", &BaseMechanicManager::onManagerStarted)
        .field("onSubManagerComplete", &BaseMechanicManager::onSubManagerComplete)
        .field("onManagerComplete", &BaseMechanicManager::onManagerComplete)
        .method("DebugSetupMechanic", &BaseMechanicManager::DebugSetupMechanic)
        .method("DebugStartMechanic", &BaseMechanicManager::DebugStartMechanic)
        .method("DebugRunMechanic", &BaseMechanicManager::DebugRunMechanic)
        .methodFn("EndMechanic", engine::HookArgumentKind::None,
                  [](BaseMechanicManager& m, const engine::HookArgument&) { m.EndMechanic(std::make_shared<BaseMechanicResult>()); });

    // Pairs each name with its number by hand. The numbers have to match the values of
    // UIOptionType, and a new enumerator needs its own pair here before data can name it.
    r.enumeration<UIOptionType>("UIOptionType", {{"Normal", 0}, {"Text", 1}});

    // A record rather than a component, so it describes values and offers no methods to bind. The
    // last four fields, the events, begin with a capital letter because their members do; the
    // strings keep that spelling.
    r.record<OptionData>("OptionData")
        .field("optionIconScale", &OptionData::optionIconScale)
        .field("optionHasText", &OptionData::optionHasText)
        .field("optionText", &OptionData::optionText)
        .field("shouldOptionInstantiatePrefab", &OptionData::shouldOptionInstantiatePrefab)
        .field("prefabToInstantiate", &OptionData::prefabToInstantiate)
        .field("instantiationParent", &OptionData::instantiationParent)
        .field("instantiationLocation", &OptionData::instantiationLocation)
        .field("instantiationRotation", &OptionData::instantiationRotation)
        .field("instantiationScale", &OptionData::instantiationScale)
        .field("clearParentBeforeParenting", &OptionData::clearParentBeforeParenting)
        .field("setParentLocation", &OptionData::setParentLocation)
        .field("parentLocation", &OptionData::parentLocation)
        .field("shouldOptionActivateObjects", &OptionData::shouldOptionActivateObjects)
        .field("objectsToActivate", &OptionData::objectsToActivate)
        .field("shouldOptionDeactivateObjects", &OptionData::shouldOptionDeactivateObjects)
        .field("objectsToDeactivate", &OptionData::objectsToDeactivate)
        .field("canOptionBeClicked", &OptionData::canOptionBeClicked)
        .field("hideOptionOnClick", &OptionData::hideOptionOnClick)
        .field("canOptionBeDragged", &OptionData::canOptionBeDragged)
        .field("canOptionBecomeSelected", &OptionData::canOptionBecomeSelected)
        .field("callSequenceCompleteOnPress", &OptionData::callSequenceCompleteOnPress)
        .field("isSuccessfulOption", &OptionData::isSuccessfulOption)
        .field("optionHasCost", &OptionData::optionHasCost)
        .field("optionCost", &OptionData::optionCost)
        .field("disableOptionIfNotEnoughFunds", &OptionData::disableOptionIfNotEnoughFunds)
        .field("OptionPressEvent", &OptionData::OptionPressEvent)
        .field("OptionDragStartEvent", &OptionData::OptionDragStartEvent)
        .field("OptionDragEvent", &OptionData::OptionDragEvent)
        .field("OptionDragEndEvent", &OptionData::OptionDragEndEvent);

    // The references to the button's parts are set from data, whereas its three methods can be
    // called by hooks. They are bound without an adapter, so changing a signature may call for a
    // methodFn lambda like the one used for EndMechanic.
    r.component<OptionButton>("OptionButton")
        .fullName("Mechanics.OptionButton")
        .field("optionImage", &OptionButton::optionImage)
        .field("optionText", &OptionButton::optionText)
        .field("optionCostText", &OptionButton::optionCostText)
        .field("selectionBorder", &OptionButton::selectionBorder)
        .field("selectionTick", &OptionButton::selectionTick)
        .field("currencyPanel", &OptionButton::currencyPanel)
        .method("OnPressOption", &OptionButton::OnPressOption)
        .method("DisableOption", &OptionButton::DisableOption)
        .method("ShowButtonSelected", &OptionButton::ShowButtonSelected);

    // Registers the drag target alone; no method is offered, so hooks in data cannot start or end
    // a drag through this entry.
    r.component<OptionDragHandler>("OptionDragHandler")
        .fullName("Mechanics.OptionDragHandler")
        .field("dragTarget", &OptionDragHandler::dragTarget);

    // Both scale methods are exposed, so data can bind one to the start of a hover and the other
    // to its end.
    r.component<OptionHover>("OptionHover")
        .fullName("Mechanics.OptionHover")
        .field("newScale", &OptionHover::newScale)
        .field("tweenTimeTaken", &OptionHover::tweenTimeTaken)
        .method("IncreaseScale", &OptionHover::IncreaseScale)
        .method("DecreaseScale", &OptionHover::DecreaseScale);

    // Two separate prefab fields are registered, one for normal and one for text options, which
    // are also the two names of UIOptionType.
    r.component<OptionsPanel>("OptionsPanel")
        .fullName("Mechanics.OptionsPanel")
        .field("normalOptionPrefab", &OptionsPanel::normalOptionPrefab)
        .field("textOptionPrefab", &OptionsPanel::textOptionPrefab)
        .field("optionsParent", &OptionsPanel::optionsParent)
        .field("optionsPanelImage", &OptionsPanel::optionsPanelImage)
        .field("tickObject", &OptionsPanel::tickObject)
        .method("DisableAllOptions", &OptionsPanel::DisableAllOptions)
        .method("OnSequenceCompletePressed", &OptionsPanel::OnSequenceCompletePressed);
}

}  // namespace Mechanics
