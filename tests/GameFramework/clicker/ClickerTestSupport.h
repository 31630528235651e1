#pragma once
// Stand-ins for the clicker tests: a button that records what an action pushes to it, and a
// component that ticks actions every frame the way the clicker controllers do.

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameFramework/ClickerModule/Action.h"
#include "GameFramework/ClickerModule/IActionButton.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace clicker_test {

class RecordingButton : public engine::Component, public GameFramework::ClickerModule::IActionButton {
public:
    engine::EventHook<> onSuccessfulPress;
    bool interactable = true;
    float maxValue = 0.0f;
    float currentValue = 0.0f;
    std::string text;
    int destructionsStarted = 0;
    std::function<bool()> performCheck;  ///< what the bound action answers

    engine::EventHook<>& OnSuccessfulPress() override { return onSuccessfulPress; }
    void SetPerformCheck(std::function<bool()> check) override { performCheck = std::move(check); }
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

namespace GameFramework {
class GameManager;
class LevelManager;
}  // namespace GameFramework

namespace clicker_test {

/// A level as the clicker components find it: a game manager whose level manager stores the
/// player (both left inactive: no level start-up runs), a save manager on a temporary data
/// directory, and objects made from JSON text. The save file stays across newWorld().
class ClickerLevel : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    /// A fresh world with the game and level managers and an initialised save manager.
    void newWorld();
    /// Instantiates `json` (one object) in the world; the level's player when `isPlayer`.
    engine::SceneObject* make(const std::string& json, bool isPlayer = false);
    /// `frames` frames of `dt` seconds.
    void run(int frames, float dt = 1.0f / 60.0f);

    /// An ActionButton object "Button" with a background, fill image, label, cost text, fill
    /// bar and cover; `fields` are more ActionButton fields ("\"eqIdx\": 3").
    static std::string buttonJson(const std::string& fields, const std::string& name = "Button");

    std::filesystem::path dataDir;
    std::unique_ptr<engine::World> world;
    GameFramework::LevelManager* level = nullptr;
    engine::LogCapture log;
};

}  // namespace clicker_test
