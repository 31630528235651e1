#pragma once
// Stand-ins for the clicker tests: a button that records what an action pushes to it, and a
// component that ticks actions every frame the way the clicker controllers do.

#include <memory>
#include <string>
#include <vector>

#include "GameFramework/ClickerModule/Action.h"
#include "GameFramework/ClickerModule/IActionButton.h"
#include "engine/core/Component.h"

namespace clicker_test {

class RecordingButton : public engine::Component, public GameFramework::ClickerModule::IActionButton {
public:
    engine::EventHook<> onSuccessfulPress;
    bool interactable = true;
    float maxValue = 0.0f;
    float currentValue = 0.0f;
    std::string text;
    int destructionsStarted = 0;

    engine::EventHook<>& OnSuccessfulPress() override { return onSuccessfulPress; }
    bool Interactable() const override { return interactable; }
    void SetInteractable(bool value) override { interactable = value; }
    void SetMaxValue(float value) override { maxValue = value; }
    void SetCurrentValue(float value) override { currentValue = value; }
    void SetText(const std::string& value) override { text = value; }
    void StartDestruction() override { ++destructionsStarted; }
    /// A purchase on the button.
    void Press() { onSuccessfulPress.invoke(); }
};

/// Calls UpdateAction on its actions every frame, at the world's scaled frame time.
class ActionTicker : public engine::Component {
public:
    std::vector<std::shared_ptr<GameFramework::ClickerModule::Action>> actions;
    void onFrame() override {
        for (auto& action : actions) action->UpdateAction();
    }
};

/// RegisterAllTypes plus the stand-ins ("RecordingButton"), once per test binary.
void RegisterTestTypes();

}  // namespace clicker_test
