/*
 * Binds the input types to the names designer data uses, by filling an engine type registry.
 * Enumerations come first, then the input manager and its modes, the axis mapping records, and the
 * translation component with its modes. A derived mode passes its base's registered name as a
 * string, and the bases defined here are registered ahead of the modes that name them. The quoted
 * names are what data is matched against, so renaming a C++ member is harmless while changing its
 * string breaks existing data. A small reader for optional connectors sits in front, where the
 * field bindings can find it.
 */
#include "GameFramework/EC/InputTranslation/InputTypes.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/TypeRegistry.h"
#include "GameFramework/EC/InputTranslation/DraggingInputTranslationMode.h"
#include "GameFramework/EC/InputTranslation/EventInputTranslationMode.h"
#include "GameFramework/EC/InputTranslation/TapInputTranslationMode.h"
#include "GameFramework/EC/InputTranslation/InputTranslationComponent.h"
#include "GameFramework/EC/InputTranslation/ScrubbingInputTypes.h"
#include "GameFramework/EC/InputTranslation/TappingStartInputTranslationMode.h"
#include "GameFramework/EC/InputTranslation/TransformInputTranslationMode.h"
#include "GameFramework/InputFramework/AxisInfo.h"
#include "GameFramework/InputFramework/Dragging.h"
#include "GameFramework/InputFramework/InputManager.h"
#include "GameFramework/InputFramework/Swiping.h"
#include "GameFramework/InputFramework/Tapping.h"
#include "GameFramework/EC/InputTranslation/TransformInputTranslationInfo.h"

namespace GameFramework::EC {

/// The connector of a translation mode: present when the data names it (found by argument-
/// dependent lookup from the field binding below).
bool readField(const engine::Json& j, std::optional<InputConnector>& value, engine::LoadContext& ctx) {
    // An empty optional gets a default connector first, because the read below needs an object to
    // fill. One that already holds a connector is read into as it stands, not replaced. The
    // optional stays filled even if the read then returns false.
    if (!value) value.emplace();
    using engine::readField;
    // The argument is now a plain InputConnector, which cannot bind to the optional parameter of
    // this overload, so the call goes to the engine's reader instead of recursing.
    return readField(j, *value, ctx);
}

}  // namespace GameFramework::EC

namespace GameFramework::InputFramework {

// Call it once the registry exists and before data that uses these names is loaded. The scrubbing
// modes are included through the call at the end, so a caller needs no separate registration for
// them.
void RegisterInputTypes(engine::TypeRegistry& r) {
    using namespace EC;

    // In each of these tables the number stands for the C++ enumerator. Reordering an enum in its
    // header therefore means changing its table here too, or data would silently select a
    // different enumerator.
    r.enumeration<InputLifecycleState>("InputLifecycleState", {{"Start", 0}, {"Update", 1}, {"End", 2}, {"None", 3}});
    r.enumeration<UIHandleMode>("UIHandleMode", {{"None", 0}, {"IgnoreIfOverUI", 1}, {"IgnoreIfNotOverUI", 2}});
    // TransformInputTranslationInfo::Swipe takes its sign from these: Left negates a horizontal
    // binding's effect value and Down a vertical one's.
    r.enumeration<SwipeDirection>("SwipeDirection", {{"Left", 0}, {"Right", 1}, {"Up", 2}, {"Down", 3}, {"None", 4}});
    // TransformInputTranslationInfo picks its handler for update and end records by this type;
    // records of type Other are ignored there.
    r.enumeration<InputModeType>("InputModeType", {{"Tapping", 0}, {"Dragging", 1}, {"Swiping", 2}, {"Other", 3}});
    // "Axis" is taken by the physics facility's enumeration.
    r.enumeration<Axis>("AxisInfo.Axis", {{"X", 0}, {"Y", 1}, {"Z", 2}});
    // The effect decides the unit of an AxisInfo amount: distance for Translation, degrees for
    // Rotation, an added scale component for Scale.
    r.enumeration<EffectMode>("AxisInfo.EffectMode", {{"Translation", 0}, {"Rotation", 1}, {"Scale", 2}});
    // In a transform binding, Horizontal and Vertical answer to swipes and drags, while None
    // answers to taps and to the start and end records that are handled like taps.
    r.enumeration<InputAxis>("InputAxis", {{"Horizontal", 0}, {"Vertical", 1}, {"None", 2}});
    // These are the events a translation mode can subscribe to. They are a separate enumeration
    // from InputLifecycleState, and 3 means AnyInput here but None there.
    r.enumeration<InputConnectionEvent>("InputConnectionEvent",
                                        {{"StartInput", 0}, {"UpdateInput", 1}, {"EndInput", 2}, {"AnyInput", 3}});

    // ---- Input manager and modes --------------------------------------------------------------
    r.dataObject<InputMode>("InputMode")
        .fullName("GameFramework.InputFramework.InputMode")
        .field("onInputEvent", &InputMode::onInputEvent)
        .field("onInputStart", &InputMode::onInputStart)
        .field("onInputUpdate", &InputMode::onInputUpdate)
        .field("onInputEnd", &InputMode::onInputEnd)
        .field("shouldUpdateOnNoInput", &InputMode::shouldUpdateOnNoInput)
        .field("uiHandleMode", &InputMode::uiHandleMode)
        .field("requiresRaycast", &InputMode::requiresRaycast);
    // The second argument is the registered name of the base entry, so it must match the
    // "InputMode" string above exactly. Tapping adds no fields of its own.
    r.dataObject<Tapping>("Tapping", "InputMode").fullName("GameFramework.InputFramework.Tapping");
    r.dataObject<Dragging>("Dragging", "InputMode")
        .fullName("GameFramework.InputFramework.Dragging")
        .field("fullInputScreenWidthPercentage", &Dragging::fullInputScreenWidthPercentage)
        .field("inputLimitModifier", &Dragging::inputLimitModifier)
        .field("inputRegionPixelRadius", &Dragging::inputRegionPixelRadius)
        .field("pickUpOngoingInput", &Dragging::pickUpOngoingInput);
    // Tap hooks depend on this mode as well: TapInputTranslationMode recognises a tap from the end
    // record of a Swiping stroke, not from Tapping.
    r.dataObject<Swiping>("Swiping", "InputMode")
        .fullName("GameFramework.InputFramework.Swiping")
        .field("swipeScreenWidthModifier", &Swiping::swipeScreenWidthModifier)
        .field("angularSensitivity", &Swiping::angularSensitivity)
        .field("debugWithMouse", &Swiping::debugWithMouse)
        .field("generateEventEvenIfSwipeNotComplete", &Swiping::generateEventEvenIfSwipeNotComplete)
        .field("horizontalSwipe", &Swiping::horizontalSwipe)
        .field("invertHorizontalSwipe", &Swiping::invertHorizontalSwipe)
        .field("useDesktopHandler", &Swiping::useDesktopHandler);
    // Activate and Deactivate take no hook argument, so plain member pointers are enough. Methods
    // that need a value from the hook use methodFn, as the translation component does below.
    r.component<InputManager>("InputManager")
        .fullName("GameFramework.InputFramework.InputManager")
        .field("inputModeArchetypes", &InputManager::inputModeArchetypes)
        .field("isActive", &InputManager::isActive)
        .method("Activate", &InputManager::Activate)
        .method("Deactivate", &InputManager::Deactivate);

    // ---- Axis mapping -------------------------------------------------------------------------
    r.record<AxisInfo>("AxisInfo")
        .field("effectAxis", &AxisInfo::effectAxis)
        .field("invertAxis", &AxisInfo::invertAxis)
        .field("effect", &AxisInfo::effect)
        .field("isEffectCameraAxisRelative", &AxisInfo::isEffectCameraAxisRelative)
        .field("rangeLimit", &AxisInfo::rangeLimit)
        .field("effectValue", &AxisInfo::effectValue)
        .field("returnToOriginalValue", &AxisInfo::returnToOriginalValue)
        .field("returnSpeed", &AxisInfo::returnSpeed)
        .field("stopMoveWhenNoInput", &AxisInfo::stopMoveWhenNoInput)
        .field("useDelta", &AxisInfo::useDelta)
        .field("useMagnitude", &AxisInfo::useMagnitude)
        .field("dragModifier", &AxisInfo::dragModifier)
        .field("lookAtTarget", &AxisInfo::lookAtTarget)
        .field("lookAtTargetVerticalLook", &AxisInfo::lookAtTargetVerticalLook)
        .field("lookAtWhileInput", &AxisInfo::lookAtWhileInput)
        .field("lookAtWhileNoInput", &AxisInfo::lookAtWhileNoInput);
    // One record ties one input axis to one effect. Several records may name the same axis, and
    // then each of their effects is applied, in the order listed. The spelling "Corelation" is
    // part of the data names and has to stay.
    r.record<AxisCorelationDict>("AxisCorelationDict")
        .field("inputAxis", &AxisCorelationDict::inputAxis)
        .field("axisInfo", &AxisCorelationDict::axisInfo);
    // Only the designer's settings are bound. The entity, the target, its original pose and the
    // per-axis lists are working state that Init fills in.
    r.record<TransformInputTranslationInfo>("TransformInputTranslationInfo")
        .field("activateOnInit", &TransformInputTranslationInfo::activateOnInit)
        .field("childTargetGameObjectName", &TransformInputTranslationInfo::childTargetGameObjectName)
        .field("inputAxisCorelation", &TransformInputTranslationInfo::inputAxisCorelation);

    // ---- Input translation --------------------------------------------------------------------
    r.record<InputConnector>("InputConnector")
        .field("inputManager", &InputConnector::inputManager)
        .field("connectedInputModeIdx", &InputConnector::connectedInputModeIdx);
    r.record<ITMIdentificationInfo>("ITMIdentificationInfo").field("modeIdx", &ITMIdentificationInfo::modeIdx);
    // This record is registered without a base name, so modeIdx is listed again beside the index
    // it adds.
    r.record<TransformITMIdentificationInfo>("TransformITMIdentificationInfo")
        .field("modeIdx", &TransformITMIdentificationInfo::modeIdx)
        .field("inputInfoIdx", &TransformITMIdentificationInfo::inputInfoIdx);
    // The inputConnection field is the optional connector that the readField overload above
    // serves. The modes below, and the scrubbing modes, name this entry as their base.
    r.dataObject<InputTranslationMode>("InputTranslationMode")
        .fullName("GameFramework.EC.InputTranslationMode")
        .field("manualReferenceToInputManager", &InputTranslationMode::manualReferenceToInputManager)
        .field("inputManagerManualReference", &InputTranslationMode::inputManagerManualReference)
        .field("inputConnection", &InputTranslationMode::inputConnection)
        .field("connectedInputEvents", &InputTranslationMode::connectedInputEvents)
        .field("isActiveAtStart", &InputTranslationMode::isActiveAtStart);
    r.dataObject<DraggingInputTranslationMode>("DraggingInputTranslationMode", "InputTranslationMode")
        .fullName("GameFramework.EC.DraggingInputTranslationMode");
    r.dataObject<TransformInputTranslationMode>("TransformInputTranslationMode", "InputTranslationMode")
        .fullName("GameFramework.EC.TransformInputTranslationMode")
        .field("inputTranslationInfos", &TransformInputTranslationMode::inputTranslationInfos);
    r.dataObject<EventInputTranslationMode>("EventInputTranslationMode", "InputTranslationMode")
        .fullName("GameFramework.EC.EventInputTranslationMode")
        .field("onInput", &EventInputTranslationMode::onInput);
    // Its hook has the same data name as the event mode's, but passes two arguments: the input
    // record and the object that was hit.
    r.dataObject<TappingStartInputTranslationMode>("TappingStartInputTranslationMode", "InputTranslationMode")
        .fullName("GameFramework.EC.TappingStartInputTranslationMode")
        .field("onInput", &TappingStartInputTranslationMode::onInput);
    r.dataObject<TapInputTranslationMode>("TapInputTranslationMode", "InputTranslationMode")
        .fullName("GameFramework.EC.TapInputTranslationMode")
        .field("onTap", &TapInputTranslationMode::onTap);
    // The base "EntityComponent" is named here but not registered by this function. ActivateMode
    // and DeactivateMode go through small adapters, because a hook delivers its value as a generic
    // argument that must first become an int.
    r.component<InputTranslationComponent>("InputTranslationComponent", "EntityComponent")
        .fullName("GameFramework.EC.InputTranslationComponent")
        .field("inputTranslationModeArchetypes", &InputTranslationComponent::inputTranslationModeArchetypes)
        .methodFn("ActivateMode", engine::HookArgumentKind::Int,
                  [](InputTranslationComponent& c, const engine::HookArgument& a) {
                      // The hook was declared with an Int argument, which is why the value is read
                      // as an int; the declared kind and this conversion have to change together.
                      c.ActivateMode(engine::detail::argumentAs<int>(a));
                  })
        .methodFn("DeactivateMode", engine::HookArgumentKind::Int,
                  [](InputTranslationComponent& c, const engine::HookArgument& a) {
                      c.DeactivateMode(engine::detail::argumentAs<int>(a));
                  })
        .method("GameStart", &InputTranslationComponent::GameStart);
    // Kept after the "InputTranslationMode" entry, which both scrubbing modes name as their base.
    RegisterScrubbingInputTypes(r);
}

}  // namespace GameFramework::InputFramework
