#pragma once
// The economy's on-screen purchase button. Every affordable press is a valid press; a purchase
// (successful press) costs `cost` funds, and the price of the next one follows the price curve
// `eqIdx` (Eq.h). While the player cannot afford the price the button is covered, greyed and
// refuses presses. The Filled type counts valid presses on a bar: every `fillCount` valid presses
// fill it, and with `onlyPressWhenFilled` only the filling press is a purchase.
//
// A clicker action shows itself on the button (label, meter, interactability) and performs on
// each purchase. A purchase happens only while that action would run (see IActionButton), so a
// press on a button whose action cannot perform charges nothing.
//
// The button lives on a UI object that also carries an Entity; the player controller is the
// level's, looked up on creation and, when the level manager did not exist yet (a scene's game
// manager after its UI), again before the first frame. Without one the button logs once and
// stays inert.
//
// Data fields: "actionDescArchetype", "scaleModificationAmountOnSelect", "actionButtonType",
// "onlyPressWhenFilled", "fillCount", "onValidPress", "onSuccessfulPress", "onNotEnoughCurrency",
// "eventsToCallOnFillIdx", "eqIdx", "fillImage", "actionIcon", "bgImage", "button", "actionName",
// "costText", "actionBar", "cover", "text", "buttonIconMaterialReference".

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "GameFramework/ClickerModule/ActionButtonType.h"
#include "GameFramework/ClickerModule/ActionDescArchetype.h"
#include "GameFramework/ClickerModule/IActionButton.h"
#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "engine/render/MaterialInstance.h"
#include "engine/ui/PointerEvents.h"

namespace engine::ui {
class UiButton;
class UiImage;
class UiSlider;
class UiText;
}  // namespace engine::ui

namespace GameFramework {
class PlayerController;
namespace EC {
class AudioComponent;
class Entity;
}  // namespace EC
}  // namespace GameFramework

namespace GameFramework::ClickerModule {

class ActionButton : public engine::Component, public IActionButton, public engine::ui::PointerHandler {
public:
    static constexpr const char* kSelectClip = "ui_button_simple_click_05";
    static constexpr float kSelectRaise = 150.0f;       ///< canvas units the selected button rises
    static constexpr float kDestructionDelay = 0.5f;    ///< seconds, plus one per playing clip

    // ---- Designer data ---------------------------------------------------------------------
    ActionDescArchetype actionDescArchetype;  ///< the action this button runs, for a controller
    float scaleModificationAmountOnSelect = 0.2f;  ///< added to each scale axis when selected
    ActionButtonType actionButtonType = ActionButtonType::Normal;
    bool onlyPressWhenFilled = false;  ///< Filled: only the filling press is a purchase
    int32_t fillCount = 1;             ///< Filled: valid presses per fill, >= 1
    engine::EventHook<> onValidPress;         ///< every affordable press
    engine::EventHook<> onSuccessfulPress;    ///< every purchase
    engine::EventHook<> onNotEnoughCurrency;  ///< every press that cannot be afforded
    /// Filled: entry k runs on a valid press once k purchases have been made.
    std::vector<engine::EventHook<>> eventsToCallOnFillIdx;
    int32_t eqIdx = 1;  ///< price curve, see Eq
    engine::Ref<engine::ui::UiImage> fillImage;  ///< shows CurrentValue / MaxValue
    engine::Ref<engine::ui::UiImage> actionIcon;
    engine::Ref<engine::ui::UiImage> bgImage;
    engine::Ref<engine::ui::UiButton> button;
    engine::Ref<engine::ui::UiText> actionName;
    engine::Ref<engine::ui::UiText> costText;
    engine::Ref<engine::ui::UiSlider> actionBar;  ///< Filled: the fill bar
    engine::Ref<engine::SceneObject> cover;       ///< shown while the price is not affordable
    /// Its keywords "GLOW_ON" and "OUTBASE_ON" mark the selected button.
    engine::render::MaterialInstance buttonIconMaterialReference;
    std::string text;  ///< the label (property Text); an action writes its name here every frame

    // ---- State -----------------------------------------------------------------------------
    int32_t validPressCount = 0;       ///< affordable presses, never reset
    int32_t successfulPressCount = 0;  ///< purchases, never reset
    float deltaFill = 1.0f;            ///< bar step: 1 / fillCount
    bool isButtonActive = false;       ///< affordable
    float cost = 0.0f;                 ///< price of the next purchase, funds
    engine::Ref<PlayerController> pcRef;
    engine::Ref<EC::AudioComponent> audioComponent;

    // ---- Properties ------------------------------------------------------------------------
    int32_t Cost() const;  ///< truncated toward zero, clamped to the 32-bit range
    void SetCost(int32_t value) { cost = static_cast<float>(value); }
    const std::string& Text() const { return text; }
    void SetText(const std::string& value) override { text = value; }
    bool Interactable() const override { return interactable_; }
    void SetInteractable(bool value) override { interactable_ = value; }
    float MaxValue() const { return maxValue_; }
    void SetMaxValue(float value) override { maxValue_ = value; }
    float CurrentValue() const { return currentValue_; }
    void SetCurrentValue(float value) override { currentValue_ = value; }
    /// CurrentValue / MaxValue in 0..1; 0 for a maximum of 0 or less (nothing to fill).
    float FillAmount() const;
    engine::EventHook<>& OnSuccessfulPress() override { return onSuccessfulPress; }
    engine::EventHook<>& OnPress() { return onSuccessfulPress; }
    void SetPerformCheck(std::function<bool()> check) override { performCheck_ = std::move(check); }
    /// The description entry's instance, or null.
    ActionDescription* Description() const { return actionDescArchetype.Instance(); }

    // ---- Operations ------------------------------------------------------------------------
    /// The button's click.
    void OnPressActionButton();
    /// A purchase: counts it, invokes onSuccessfulPress, charges `cost`, prices the next one.
    /// Refused (nothing happens) while the bound action would not run.
    void SuccessfulPress();
    void IncrementSuccessfulPressCount() { ++successfulPressCount; }
    /// cost = the price of purchase successfulPressCount + 1, shown abbreviated in costText.
    void UpdateCostText();
    void ActivateButton();
    void DeactivateButton();
    /// Writes validPressCount in decimal into `text` (nothing for null).
    void SetPressString(engine::ui::UiText* text) const;
    void SelectButton();
    void DeselectButton();
    /// Fires "Fade Out" and destroys the object a little later (DealWithInvalidation).
    void StartDestruction() override;
    void DealWithInvalidation();

    // ---- Hooks -----------------------------------------------------------------------------
    void onCreate() override;
    void onStart() override;
    void onFrame() override;
    void onPointerDown(engine::ui::PointerEvent& event) override;
    void onPointerUp(engine::ui::PointerEvent& event) override;

private:
    bool FindPlayer();
    void ApplyAffordability();
    /// Cover, widget, background colour and isButtonActive for the affordable state or not.
    void ShowActive(bool active);
    void SetSelectionKeywords(bool on);
    void MoveButton(float raise, float scale);

    bool interactable_ = true;
    float maxValue_ = 0.0f;
    float currentValue_ = 0.0f;
    std::function<bool()> performCheck_;
    bool reportedMissingPlayer_ = false;
};

}  // namespace GameFramework::ClickerModule
