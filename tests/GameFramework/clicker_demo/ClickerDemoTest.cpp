// The clicker demo scene played headless the way a player plays it: scripted taps on its buttons
// through the game's own session, simulated time counted in frames, and the save file on disk.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <variant>


#include "GameFramework/ClickerModule/Action.h"
#include "GameFramework/ClickerModule/ActionButton.h"
#include "GameFramework/IdleModule/SaveTestController.h"
#include "GameFramework/SaveData.h"
#include "GameFramework/SaveFileStore.h"
#include "GameSession.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/PersistentDataDirectory.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSlider.h"
#include "tests/Arena/match/MatchDriver.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"

namespace fs = std::filesystem;
using GameFramework::ClickerModule::Action;
using GameFramework::ClickerModule::ActionButton;
using GameFramework::IdleModule::SaveTestController;

namespace {

constexpr float kFrame = 1.0f / 60.0f;  // seconds, the headless runner's frame
constexpr const char* kSceneName = "clicker_demo";

class ClickerDemo : public ::testing::Test {
protected:
    void SetUp() override {
        setenv("HAT_AUDIO_OUTPUT", "silent", 1);
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        dataDir = fs::temp_directory_path() / ("hat_clicker_demo_" + std::string(test->name()) + "_" + std::to_string(::getpid()));
        fs::remove_all(dataDir);
        fs::create_directories(dataDir);
        engine::platform::PersistentDataDirectory::setOverride(dataDir);
        engine::Template::clearCache();
    }
    void TearDown() override {
        session.reset();
        engine::Template::clearCache();
        engine::platform::PersistentDataDirectory::clearOverride();
        fs::remove_all(dataDir);
    }

    /// A new run of the game on the demo scene (the save file stays), past its menu.
    void startDemo() {
        session.reset();
        engine::Template::clearCache();
        const int index = matchtest::buildIndexOf(kSceneName);
        ASSERT_GE(index, 0) << kSceneName << " is not in the build list";
        RunOptions options;
        options.contentDir = HAT_CONTENT_DIR;
        options.scene = index;
        options.seed = 3;
        session = std::make_unique<GameSession>(options, nullptr);
        ASSERT_TRUE(session->start());
        frames(3);
        ASSERT_NE(player(), nullptr);
        tapOn("Menu/TapToStart");
        frames(20);  // the menu's transition
    }

    void frames(int n) {
        for (int i = 0; i < n; ++i) session->frame(kFrame);
    }
    engine::World& world() { return session->world(); }
    SaveTestController* player() {
        engine::SceneObject* p = world().findWithTag("Player");
        return p ? p->getComponent<SaveTestController>() : nullptr;
    }
    /// The UI object at `path` under the UI root ("HUD/SewRow/Action").
    engine::SceneObject* ui(const std::string& path) {
        engine::SceneObject* root = world().findWithTag("UIManager");
        engine::Transform* t = root ? root->transform().find(path) : nullptr;
        EXPECT_NE(t, nullptr) << path;
        return t ? &t->sceneObject() : nullptr;
    }
    ActionButton* button(const std::string& path) {
        engine::SceneObject* o = ui(path);
        return o ? o->getComponent<ActionButton>() : nullptr;
    }
    /// A finger tap on the centre of the UI object, played out.
    void tapOn(const std::string& path) {
        engine::SceneObject* target = ui(path);
        if (!target) return;
        engine::ui::UiSystem::of(world()).layout();
        const glm::vec2 at = target->getComponent<engine::ui::UiRect>()->screenRect().center();
        engine::input::ScriptedInput& script = world().getOrAddSystem<engine::input::InputSystem>().script();
        script.tap(at, script.time(), 0, 0.05);
        for (int i = 0; i < 600 && !script.finished(); ++i) frames(1);
        frames(2);
    }
    /// Simulated seconds until the action's meter is full, counted in frames; -1 after `limit` s.
    float secondsUntilFull(const Action& action, float limit = 30.0f) {
        for (int frame = 1; frame * kFrame <= limit; ++frame) {
            frames(1);
            if (action.CanPerform()) return frame * kFrame;
        }
        return -1.0f;
    }
    int savedFunds() {
        const SaveLoadResult loaded = loadSaveFile(dataDir / "save.dat");
        if (!loaded.fileExisted || !loaded.ok) return -1;
        const SaveValue* value = loaded.data.getEntry(SaveTestController::kFundsKey);
        const int32_t* i = value ? std::get_if<int32_t>(value) : nullptr;
        return i ? *i : -1;
    }

    fs::path dataDir;
    std::unique_ptr<GameSession> session;
};

TEST_F(ClickerDemo, TapsSellAMeterAndBuyAFasterRefillThatTheEquationTimes) {
    ASSERT_NO_FATAL_FAILURE(startDemo());
    SaveTestController* controller = player();
    Action* sew = controller->GetIdleAction(0);
    ASSERT_NE(sew, nullptr);
    ASSERT_TRUE(sew->CanPerform());  // meters start full
    const int32_t before = controller->Funds();
    EXPECT_EQ(savedFunds(), before);  // the game start wrote the fresh save

    tapOn("HUD/SewRow/Action");
    EXPECT_EQ(controller->Funds(), before + 10);  // the level-1 batch
    EXPECT_FALSE(sew->CanPerform());
    // Refill line -0.5 · level + 2.5 seconds: 2 s at level 1 (the tap's frames count too).
    const float tapSeconds = 2 * kFrame;
    EXPECT_NEAR(secondsUntilFull(*sew) + tapSeconds, 2.0f, 2.5f * kFrame);

    ActionButton* faster = button("HUD/SewRow/Faster");
    ASSERT_NE(faster, nullptr);
    EXPECT_EQ(faster->Cost(), 100);
    ASSERT_GE(controller->Funds(), 100);
    const int32_t beforeUpgrade = controller->Funds();
    tapOn("HUD/SewRow/Faster");
    EXPECT_EQ(controller->Funds(), beforeUpgrade - 100);
    EXPECT_EQ(sew->RechargeRate_Level, 2);
    EXPECT_EQ(faster->Cost(), 500);  // the steep curve's second price
    EXPECT_TRUE(faster->cover.get()->activeSelf());  // out of reach now
    EXPECT_EQ(savedFunds(), controller->Funds());

    tapOn("HUD/SewRow/Action");
    EXPECT_FALSE(sew->CanPerform());
    EXPECT_NEAR(secondsUntilFull(*sew) + tapSeconds, 1.5f, 2.5f * kFrame);  // level 2
}

TEST_F(ClickerDemo, FilledTapsPayTheBonusOnEveryFifthTap) {
    ASSERT_NO_FATAL_FAILURE(startDemo());
    SaveTestController* controller = player();
    ActionButton* bonus = button("HUD/Bonus");
    ASSERT_NE(bonus, nullptr);
    const int32_t before = controller->Funds();
    for (int tap = 0; tap < 4; ++tap) tapOn("HUD/Bonus");
    EXPECT_EQ(controller->Funds(), before);
    EXPECT_NEAR(bonus->actionBar.get()->value, 0.8f, 1e-5f);
    tapOn("HUD/Bonus");
    EXPECT_EQ(controller->Funds(), before + 25);
    for (int tap = 0; tap < 5; ++tap) tapOn("HUD/Bonus");
    EXPECT_EQ(controller->Funds(), before + 50);
}

TEST_F(ClickerDemo, FundsSurviveARestartThroughTheSaveFile) {
    ASSERT_NO_FATAL_FAILURE(startDemo());
    tapOn("HUD/SewRow/Action");
    tapOn("HUD/DyeRow/Action");
    tapOn("HUD/SewRow/Bigger");
    const int32_t funds = player()->Funds();
    EXPECT_EQ(savedFunds(), funds);

    ASSERT_NO_FATAL_FAILURE(startDemo());  // a new process's world on the same save file
    EXPECT_EQ(player()->Funds(), funds);
    frames(1);
    engine::SceneObject* amount = ui("Funds/Panel/Amount");
    ASSERT_NE(amount, nullptr);
    EXPECT_EQ(amount->getComponent<engine::ui::UiText>()->text, std::to_string(funds));
}

}  // namespace
