#pragma once
// What an action needs from the on-screen button that shows and triggers it. The purchase button
// of the UI implements it; the clicker module depends only on this seam, so the button may in
// turn hold action descriptions without a cycle between the two.
//
// An implementation is a component (actions hold it through ActionButtonLink, a checked
// reference that reads as missing once the button's object is destroyed).

#include <functional>
#include <string>

#include "engine/core/EventHook.h"

namespace GameFramework::ClickerModule {

class IActionButton {
public:
    virtual ~IActionButton() = default;

    /// Invoked on every purchase; an action performs from it.
    virtual engine::EventHook<>& OnSuccessfulPress() = 0;
    /// The bound action's answer to "would a purchase now run you?". While it answers false a
    /// press buys nothing: no charge, no purchase count, no purchase hooks. An empty check (no
    /// action bound) lets every affordable press buy. Set by the action, cleared when it leaves.
    virtual void SetPerformCheck(std::function<bool()> check) = 0;
    virtual bool Interactable() const = 0;
    virtual void SetInteractable(bool value) = 0;
    /// The fill display shows CurrentValue / MaxValue.
    virtual void SetMaxValue(float value) = 0;
    virtual void SetCurrentValue(float value) = 0;
    virtual void SetText(const std::string& text) = 0;
    /// Fades the button out and destroys its object a little later.
    virtual void StartDestruction() = 0;
};

}  // namespace GameFramework::ClickerModule
