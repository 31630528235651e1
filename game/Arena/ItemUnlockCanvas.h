#pragma once
// The unlock screen after a won match: the item's picture fills from a start to a target
// fraction at one whole picture per second of game time. Reaching a target of 1 or more
// completes the unlock (the item's name and the glow appear); a lower target turns the button
// into "Next". Either way the button becomes interactable only once the fill has finished.
//
// The fractions and the name come from the session's tables for the level (TakeSessionProgress,
// or the three setters from designer hooks). The fill starts over every time the screen is
// enabled, so a screen that was shown before (or that is enabled after the values were set)
// always runs from the start fraction it holds at that moment.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class UiButton;
class UiImage;
class UiText;
}  // namespace engine::ui
class ItemUnlockPanel;

class ItemUnlockCanvas : public engine::Component {
public:
    static constexpr float kFillSpeed = 1.0f;            ///< pictures per second
    static constexpr const char* kNextCaption = "Next";  ///< button caption below a full unlock

    // ---- designer data
    engine::Ref<engine::ui::UiImage> fgImage;       ///< the filled picture
    engine::Ref<engine::ui::UiButton> unlockButton;  ///< its first child's UiText is the caption
    engine::Ref<engine::ui::UiText> itemNameText;   ///< hidden until a complete unlock
    engine::Ref<engine::SceneObject> raysGO;         ///< the glow of a complete unlock
    engine::Ref<ItemUnlockPanel> itemUnlockPanel;

    // ---- state
    float itemImageFillPer = 0.0f;        ///< current fill, 0..1
    float itemImageStartFillPer = 0.0f;   ///< 0..1
    float itemImageTargetFillPer = 1.0f;  ///< 0..1; 1 completes the unlock
    bool completed = false;
    std::string itemName;

    // ---- properties (write-only)
    void SetStartFillPercentage(float value) { itemImageStartFillPer = value; }
    void SetTargetFillPercentage(float value) { itemImageTargetFillPer = value; }
    void SetItemName(std::string value) { itemName = std::move(value); }

    /// Start, target and name of the current session's level (logged and left alone without
    /// a session). Restarts the fill when the screen is already showing.
    void TakeSessionProgress();
    /// The button's action: all screens off, then the level manager loads the next level.
    void OnNextButtonPressed();

    /// The pictures, and the fill back at the start with name, glow and button hidden.
    void Restart();

    void onEnable() override;
    void onFrame() override;

private:
    void Complete();
};
