// The spline input translation mode driven by scripted drags through the input manager: a pad
// entity translates horizontal drags into the sideways offset of the level's player, who runs
// along a straight 100 m track in +z (the track's right is +x).

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "GameFramework/EC/InputTranslation/InputTranslationComponent.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"
#include "Splines/SplineInputTranslationMode.h"
#include "Splines/SplineMovementMode.h"
#include "tests/GameFramework/input/ScrubTestSupport.h"

using engine::LogLevel;
using GameFramework::EC::InputTranslationComponent;
using inputtest::DragAgainst;
using Splines::SplineInputTranslationMode;
using Splines::SplineMovementMode;

namespace {

// The handles sit 1 m either side of their points on the same line, which keeps the curve
// straight. Child positions are relative to the parent, so P1's H1 lies at z 99. The text is one
// complete object because the fixture pastes it in as the level's first child.
constexpr const char* kTrack = R"({"name": "Track", "components": [{"type": "Spline"}], "children": [
    {"name": "P0", "position": [0, 0, 0], "components": [{"type": "SplinePoint"}], "children": [
        {"name": "H1", "position": [0, 0, -1], "components": [{"type": "SplineHandle"}]},
        {"name": "H2", "position": [0, 0, 1], "components": [{"type": "SplineHandle"}]}]},
    {"name": "P1", "position": [0, 0, 100], "components": [{"type": "SplinePoint"}], "children": [
        {"name": "H1", "position": [0, 0, -1], "components": [{"type": "SplineHandle"}]},
        {"name": "H2", "position": [0, 0, 1], "components": [{"type": "SplineHandle"}]}]}]})";

/// The level: a game manager and level manager (inactive: no level start-up) whose player runs
/// on the track, and the pad that carries the spline mode.
struct SplineScrub {
    inputtest::TranslationWorld t{inputtest::kScrubModes};
    engine::LogCapture log;
    // None of these pointers owns its target. `mode` is set last and stays null when the build
    // fails, which is why the tests assert it before using the rest.
    engine::SceneObject* level = nullptr;
    GameFramework::LevelManager* levelManager = nullptr;
    GameFramework::PlayerController* controller = nullptr;
    SplineMovementMode* splineMode = nullptr;
    InputTranslationComponent* pad = nullptr;
    SplineInputTranslationMode* mode = nullptr;

    /// `fields`: appended to the mode's entry; `playerMovement`: the player's movement modes.
    explicit SplineScrub(const std::string& fields = "",
                         const std::string& playerMovement = R"([{"type": "SplineMovementMode", "movementSpeed": 1,
                             "connectedSplines": [{"spline": "../Track"}]}])") {
        // Both arguments are pasted into the text unchecked: `fields` must start with a comma
        // because it follows the entry's last value, and `playerMovement` must be a whole array.
        level = t.w.build(R"({"name": "Level", "children": [)" + std::string(kTrack) + R"(,
            {"name": "Managers", "active": false, "components": [{"type": "GameManager"}, {"type": "LevelManager"}]},
            {"name": "Player", "components": [{"type": "Entity"}, {"type": "PlayerController", "playHapticsOnFundsChange": false},
                {"type": "MovementComponent", "startMode": "StartOnPlay", "movementModeArchetypes": )" + playerMovement + R"(}]},
            {"name": "Pad", "components": [{"type": "Entity"}, {"type": "InputTranslationComponent",
              "inputTranslationModeArchetypes": [{"type": "SplineInputTranslationMode",
                "inputConnection": {"connectedInputModeIdx": 2}, "connectedInputEvents": ["UpdateInput"])" +
                                                     fields + "}]}]}]}");
        // A constructor cannot use the ASSERT macros, so the captured errors become test failures
        // and the caller's check of `mode` stops the test.
        if (!level) {
            for (const std::string& e : log.texts(LogLevel::Error)) ADD_FAILURE() << e;
            return;
        }
        t.w.frame();
        engine::SceneObject& managers = level->transform().find("Managers")->sceneObject();
        // The managers' object is inactive, so the links from the global instance to the level and
        // on to the player are made by hand. The pad looks for the player at GameStart, which each
        // test calls itself, so a test can still change the player first.
        GameFramework::GameManager::instance() = managers.getComponent<GameFramework::GameManager>();
        levelManager = managers.getComponent<GameFramework::LevelManager>();
        GameFramework::GameManager::SetLevel(levelManager);
        engine::SceneObject& player = level->transform().find("Player")->sceneObject();
        controller = player.getComponent<GameFramework::PlayerController>();
        levelManager->playerController = controller;
        auto* movement = player.getComponent<GameFramework::EC::MovementComponent>();
        splineMode = movement->GetMovementMode<SplineMovementMode>(true);
        pad = level->transform().find("Pad")->sceneObject().getComponent<InputTranslationComponent>();
        // The cast is unchecked and relies on the text above listing the spline mode as the pad's
        // first entry.
        mode = static_cast<SplineInputTranslationMode*>(pad->InputTranslationModes().at(0));
    }
    // The instance is global and would outlive this fixture. The destructor body runs before the
    // members are destroyed, so it is cleared while the world still exists.
    ~SplineScrub() { GameFramework::GameManager::instance().reset(); }
    float PlayerX() const { return level->transform().find("Player")->position().x; }
};

TEST(SplineScrub, AHorizontalDragMovesThePlayerSidewaysWithinTheRange) {
    struct Case {
        const char* what;
        const char* fields;
        float start;
        std::vector<float> steps;  // pixels to the left; FrameDelta.x = 0.01 per pixel
        float expected;
    };
    // At 0.01 per pixel, 10 pixels with multiplier 2.5 give 0.25. The last case shows that the
    // bound applies after each step: 100 pixels would give 1.0 but stop at 0.25, and 10 back leave
    // 0.15. Clamping only the total of 0.9 would end at 0.25.
    const Case cases[] = {
        {"0.9 + 0.5 stops at the upper bound", "", 0.9f, {50}, 1.0f},
        {"steps add up", "", 0.0f, {10, 20}, 0.3f},
        {"a drag to the right moves the other way", "", 0.0f, {-10, -20}, -0.3f},
        {"-0.9 - 0.5 stops at the lower bound", "", -0.9f, {-50}, -1.0f},
        {"invertInput", R"(, "invertInput": true)", 0.0f, {10}, -0.1f},
        {"multiplier", R"(, "multiplier": 2.5)", 0.0f, {10}, 0.25f},
        {"a narrower range", R"(, "range": {"lowerBound": -0.5, "upperBound": 0.25})", 0.0f, {100, -10}, 0.15f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SplineScrub f(c.fields);
        ASSERT_NE(f.mode, nullptr);
        f.pad->GameStart();
        ASSERT_EQ(f.mode->ConnectedMode(), f.splineMode) << "found on the player when the game starts";
        // Set on the movement mode itself, since the drag adds to the offset held there: -0.9 -
        // 0.5 stops at -1.0, whereas a sum kept from the drag alone would give -0.5.
        f.splineMode->SetLateralOffset(c.start);
        f.t.w.play(DragAgainst(c.steps));
        EXPECT_NEAR(f.splineMode->LateralOffset(), c.expected, 1e-4f);
        EXPECT_NEAR(f.PlayerX(), c.expected, 1e-3f) << "the player runs beside the track by the offset";
    }
}

TEST(SplineScrub, StartAndEndEntriesOnlySayTheyAreNotImplemented) {
    // The entry then holds this key twice; the test relies on the later list being the one in
    // force.
    SplineScrub f(R"(, "connectedInputEvents": ["StartInput", "UpdateInput", "EndInput"])");
    ASSERT_NE(f.mode, nullptr);
    f.pad->GameStart();
    // Counting the records keeps the test independent of how many a drag produces. Of the three
    // entries run for each, the start and end ones log the same line and the update one logs
    // nothing, hence two lines a record.
    int records = 0;
    f.t.manager->InputModes()[1]->onInputStart.addListener([&](auto*) { ++records; });
    f.t.manager->InputModes()[1]->onInputUpdate.addListener([&](auto*) { ++records; });
    f.t.manager->InputModes()[1]->onInputEnd.addListener([&](auto*) { ++records; });
    // The list is compared whole, so lines from the build and the start must go first.
    f.log.clear();
    f.t.w.play(DragAgainst({10}));
    // Subscribed to all three hooks, the mode runs its three entries for each record it gets.
    EXPECT_EQ(f.log.texts(LogLevel::Information), std::vector<std::string>(2 * static_cast<size_t>(records), "Spline Start Unimplemented."));
    EXPECT_NEAR(f.splineMode->LateralOffset(), 0.1f, 1e-5f) << "the one moving update, taken once";
}

TEST(SplineScrub, WithoutAPlayerOrItsSplineModeTheDragChangesNothing) {
    {
        SplineScrub f;
        ASSERT_NE(f.mode, nullptr);
        f.levelManager->playerController.reset();
        f.pad->GameStart();
        EXPECT_EQ(f.log.texts(LogLevel::Error), std::vector<std::string>{"PlayerController is required for SplineInputTranslationMode to work!"});
        f.t.w.play(DragAgainst({10}));
        EXPECT_EQ(f.splineMode->LateralOffset(), 0.0f);
    }
    {
        SplineScrub f("", R"([{"type": "DirectionalMovementMode"}])");
        ASSERT_NE(f.mode, nullptr);
        f.pad->GameStart();
        EXPECT_EQ(f.mode->ConnectedMode(), nullptr);
        EXPECT_TRUE(f.log.texts(LogLevel::Error).empty()) << "a player without a spline mode is silently left alone";
        f.t.w.play(DragAgainst({10}));
    }
    {
        SplineScrub f;
        ASSERT_NE(f.mode, nullptr);
        f.pad->GameStart();
        // The frame after this completes the removal. From then on `splineMode` points at a
        // destroyed mode, so this block looks only at ConnectedMode, which must read null.
        f.t.w.world.destroy(f.level->transform().find("Player")->sceneObject().getComponent<GameFramework::EC::MovementComponent>());
        f.t.w.frame();
        EXPECT_EQ(f.mode->ConnectedMode(), nullptr) << "the mode went with its movement component";
        f.t.w.play(DragAgainst({10}));  // must not reach the destroyed mode
    }
}

}  // namespace
