/*
 * Checks how taps and drags turn into movement and rotation of a player object through a transform
 * input mode. The helpers at the top assemble the mode's designer data as JSON text, a
 * TranslationWorld builds the player from it, and scripted or hand-placed touches then run through
 * whole frames before the resulting transform is compared. Expected values are worked out from the
 * effect value, the range limit and the frame time. The last tests cover switching infos and
 * entities off and the messages logged when set-up lacks something.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/quaternion.hpp>

#include "engine/core/Log.h"
#include "GameFramework/EC/InputTranslation/TransformInputTranslationMode.h"
#include "TranslationTestSupport.h"

using namespace GameFramework::InputFramework;
using namespace GameFramework::EC;
using engine::LogLevel;
using engine::input::ScriptedInput;
using inputtest::kMovement;
using inputtest::TranslationWorld;

namespace {

/// A transform mode on input mode `connectedIdx` (1 Tapping, 2 Dragging) with one active info
/// whose target is the player itself.
std::string transformMode(int connectedIdx, const std::string& events, const std::string& bindings) {
    // The events and bindings are pasted in unquoted, so callers must pass complete JSON arrays.
    return R"([{"type": "TransformInputTranslationMode", "inputConnection": {"connectedInputModeIdx": )" +
           std::to_string(connectedIdx) + R"(}, "connectedInputEvents": )" + events + R"(,
        "inputTranslationInfos": [{"activateOnInit": true, "childTargetGameObjectName": "",
                                   "inputAxisCorelation": )" + bindings + "}]}]";
}

std::string binding(const char* inputAxis, const std::string& axisInfo) {
    return R"({"inputAxis": ")" + std::string(inputAxis) + R"(", "axisInfo": )" + axisInfo + "}";
}

ScriptedInput taps(int count) {
    ScriptedInput s;
    // Taps start three frames apart: taps(3) begins them at 0, 0.05 and 0.1 s.
    for (int i = 0; i < count; ++i) s.tap({300, 300}, i * 3 * inputtest::kFrame);
    return s;
}

TransformInputTranslationInfo& infoOf(engine::SceneObject* player) {
    // The cast is unchecked, so the player must have been built with a transform mode as its first
    // translation mode.
    auto* mode = static_cast<TransformInputTranslationMode*>(TranslationWorld::translation(player)->InputTranslationModes()[0]);
    return mode->InputInfos()[0];
}

float yawDegrees(const engine::SceneObject* o) { return o->transform().eulerAngles().y; }

// Names no rangeLimit, so the default range applies; the tap test below shows it to be -10..10,
// with 10 itself still allowed.
constexpr const char* kStepX = R"({"effect": "Translation", "effectAxis": "X", "isEffectCameraAxisRelative": false, "effectValue": 1})";

}  // namespace

TEST(TransformInputTranslationInfo, TapsStepAWorldTranslationUntilTheRangeRefusesIt) {
    struct Case {
        const char* events;
        int taps;
        float expectedX;
    };
    const Case cases[] = {
        {R"(["StartInput"])", 10, 10.0f},
        {R"(["StartInput"])", 11, 10.0f},             // 10 + 1 leaves -10..10
        {R"(["StartInput", "EndInput"])", 3, 6.0f},   // every tap steps twice
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.events << " x" << c.taps);
        // A fresh world for each case puts the player back at x = 0, which the expected positions
        // count from.
        TranslationWorld t;
        engine::SceneObject* p = t.player(transformMode(1, c.events, "[" + binding("None", kStepX) + "]"), kMovement);
        t.w.play(taps(c.taps));
        EXPECT_FLOAT_EQ(p->transform().position().x, c.expectedX);
    }
}

TEST(TransformInputTranslationInfo, AHeldStickMovesOneUnitPerFrameAlongItsDirection) {
    struct Case {
        glm::vec2 offset;
        float perFrame;
    };
    const Case cases[] = {{{100, 0}, 1.0f}, {{100, 100}, 0.70710678f}, {{-100, 0}, -1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset.x);
        TranslationWorld t;
        engine::SceneObject* p =
            t.player(transformMode(2, R"(["UpdateInput"])", "[" + binding("Horizontal", kStepX) + "]"), kMovement);
        auto& state = t.w.input.state();
        // Frames made by hand keep the order of InputWorld::frame(), advance and then tick, with
        // the touch changed in between so that the tick sees it.
        t.w.input.advance(inputtest::kFrame);
        state.pressTouch(0, {500, 500});
        t.w.world.tick(inputtest::kFrame);
        t.w.input.advance(inputtest::kFrame);
        state.moveTouch(0, glm::vec2(500, 500) + c.offset);
        t.w.world.tick(inputtest::kFrame);
        const float afterFirst = p->transform().position().x;
        // One moving frame and three still ones make four steps: 4 units for the straight pull,
        // about 2.83 for the diagonal one, whose direction is normalised. Both stay inside the
        // default range, so no step is refused.
        t.w.frames(3);  // held still, away from the press point
        EXPECT_NEAR(afterFirst, c.perFrame, 1e-5f);
        EXPECT_NEAR(p->transform().position().x, 4 * c.perFrame, 1e-4f);
    }
}

TEST(TransformInputTranslationInfo, ASwerveMovesAgainstTheFingerScaledByTheModifier) {
    TranslationWorld t;
    // The range is widened because the full swerve ends near -10.1, just past the default limit of
    // -10.
    engine::SceneObject* p = t.player(
        transformMode(2, R"(["UpdateInput"])",
                      "[" + binding("Horizontal", R"({"effect": "Translation", "effectAxis": "X", "useDelta": true,
                                                      "dragModifier": 2, "isEffectCameraAxisRelative": false,
                                                      "rangeLimit": {"lowerBound": -100, "upperBound": 100}})") + "]"),
        kMovement);
    t.w.play(ScriptedInput().drag({400, 800}, {460, 800}, 0.0, 3 * inputtest::kFrame, 3, 0, inputtest::kFrame));
    // The drag covers 60 px in three moves of 20, and 1080 is the test screen's width. The ratio
    // is about 0.084, so the target ends at -60 x 0.084 x 2, about -10.1; the minus sign is the
    // movement against the finger.
    const float ratio = 30.0f / (0.33f * 1080.0f);
    EXPECT_NEAR(p->transform().position().x, -60.0f * ratio * 2.0f, 1e-4f);
}

TEST(TransformInputTranslationInfo, WorldRotationStopsAtTheRangeMeasuredFromWorldForward) {
    const std::string turn = R"({"effect": "Rotation", "effectAxis": "Y", "isEffectCameraAxisRelative": false, "effectValue": 4})";
    {
        TranslationWorld t;
        engine::SceneObject* p = t.player(transformMode(1, R"(["StartInput"])", "[" + binding("None", turn) + "]"), kMovement);
        t.w.play(taps(5));
        EXPECT_NEAR(yawDegrees(p), 8.0f, 1e-3f) << "0, 4, 8, then 12 is refused";
    }
    {
        TranslationWorld t;
        engine::SceneObject* p = t.player(transformMode(1, R"(["StartInput"])", "[" + binding("None", turn) + "]"), kMovement);
        // The range is measured from world forward and not from the starting pose: 30 + 4 = 34 is
        // outside it, so neither tap turns the target.
        p->transform().setEulerAngles({0, 30, 0});
        t.w.play(taps(2));
        EXPECT_NEAR(yawDegrees(p), 30.0f, 1e-3f) << "a target at 30 degrees cannot be turned by 4";
    }
}

TEST(TransformInputTranslationInfo, ACameraRelativeTurnIsAboutTheCameraAxisWhateverTheTargetsFacing) {
    TranslationWorld t;
    t.w.world.createObject("CameraRig").setTag("CameraTransform");  // looks along world forward
    // The binding leaves isEffectCameraAxisRelative out, so this test also relies on
    // camera-relative being the default.
    engine::SceneObject* p = t.player(
        transformMode(1, R"(["StartInput"])",
                      "[" + binding("None", R"({"effect": "Rotation", "effectAxis": "X", "effectValue": 10})") + "]"),
        kMovement);
    p->transform().setEulerAngles({0, 90, 0});  // facing world right
    t.w.play(taps(1));
    // A turn about world right leaves a target that faces world right facing it still.
    const glm::vec3 forward = p->transform().forward();
    // Had the turn been about the target's own right axis, forward would have tipped up or down by
    // sin 10 degrees, about 0.17, and the y check would fail.
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    EXPECT_NEAR(forward.y, 0.0f, 1e-5f);
    EXPECT_NEAR(p->transform().up().z, std::sin(glm::radians(10.0f)), 1e-5f) << "tilted about world right";
}

TEST(TransformInputTranslationInfo, BetweenTapsItEasesBackWithTheFrameTimeForEveryEffect) {
    TranslationWorld t;
    const std::string bindings =
        "[" +
        binding("None", R"({"effect": "Translation", "effectAxis": "X", "isEffectCameraAxisRelative": false,
                            "returnToOriginalValue": true, "returnSpeed": 6})") +
        "," +
        binding("None", R"({"effect": "Rotation", "effectAxis": "Y", "isEffectCameraAxisRelative": false,
                            "returnToOriginalValue": true, "returnSpeed": 6, "rangeLimit": {"lowerBound": -90, "upperBound": 90}})") +
        "]";
    // Only UpdateInput is connected: the idle updates sent while nothing touches the screen are
    // what drive the return. The rotation gets a wider range so that its starting 40 degrees lie
    // inside.
    engine::SceneObject* p = t.player(transformMode(1, R"(["UpdateInput"])", bindings), kMovement);
    p->transform().setPosition({10, 0, 0});
    p->transform().setEulerAngles({0, 40, 0});
    t.w.frame();  // one idle frame: 6 per second over 1/60 s eases a tenth of the way back
    EXPECT_NEAR(p->transform().position().x, 9.0f, 1e-4f);
    // Normalised interpolation a tenth of the way from 40 degrees toward 0 (a physics-step
    // factor, 6 x 0.02 s, would give 35.28 degrees at this frame rate).
    const float half = glm::radians(20.0f);
    // Blends the half-angle sine and cosine of the 40 degree turn with those of no turn (0 and 1),
    // weighted 0.9 and 0.1. atan2 needs only their ratio, so normalising can be left out. The
    // result is about 36.06 degrees, where an even angular step would give 36, and the tolerance
    // is tight enough to tell them apart.
    const float expectedYaw = glm::degrees(2.0f * std::atan2(0.9f * std::sin(half), 0.9f * std::cos(half) + 0.1f));
    EXPECT_NEAR(yawDegrees(p), expectedYaw, 1e-3f);
}

TEST(TransformInputTranslationInfo, StopMoveWhenNoInputKeepsATapTargetWhereItIs) {
    TranslationWorld t;
    engine::SceneObject* p = t.player(
        transformMode(1, R"(["UpdateInput"])",
                      "[" + binding("None", R"({"effect": "Translation", "isEffectCameraAxisRelative": false,
                                                "returnToOriginalValue": true, "stopMoveWhenNoInput": true})") + "]"),
        kMovement);
    p->transform().setPosition({5, 0, 0});
    // Without stopMoveWhenNoInput these idle frames would ease the target back from 5 toward 0, as
    // in the test above.
    t.w.frames(3);
    EXPECT_FLOAT_EQ(p->transform().position().x, 5.0f);
}

TEST(TransformInputTranslationInfo, AnInactiveInfoOrAnInactiveEntityHandlesNothing) {
    TranslationWorld t;
    engine::SceneObject* p = t.player(transformMode(1, R"(["StartInput"])", "[" + binding("None", kStepX) + "]"), kMovement);
    TransformInputTranslationInfo& info = infoOf(p);

    p->setActive(false);
    t.w.play(taps(2));
    EXPECT_FLOAT_EQ(p->transform().position().x, 0.0f) << "the entity's object is inactive";
    p->setActive(true);

    // Taps made while the object was inactive are lost, not saved up: two new taps give 2, not 4.
    t.w.play(taps(2));
    EXPECT_FLOAT_EQ(p->transform().position().x, 2.0f);
    info.Deactivate();
    info.ResetTargetTransform();
    EXPECT_FLOAT_EQ(p->transform().position().x, 2.0f) << "reset does nothing while inactive";
    t.w.play(taps(1));
    EXPECT_FLOAT_EQ(p->transform().position().x, 2.0f);

    auto* mode = static_cast<TransformInputTranslationMode*>(TranslationWorld::translation(p)->InputTranslationModes()[0]);
    // Switching to the info activates it again, so the reset that was ignored a moment ago now
    // takes the target back to its original x = 0.
    mode->SwitchToInputInfo(0);
    mode->ResetTargetObjectTransform(0);
    EXPECT_FLOAT_EQ(p->transform().position().x, 0.0f);
    // The mode has a single info, so index 7 has nothing to act on; the call just has to return
    // without harm.
    mode->SetInputActive(7, false);  // out of range: nothing
}

TEST(TransformInputTranslationInfo, InitReportsAMissingChildMovementAndDirectionalMode) {
    // Capture starts before the player is built, because the messages are logged while its
    // components initialise.
    engine::LogCapture log;
    TranslationWorld t;
    t.player(R"([{"type": "TransformInputTranslationMode", "inputConnection": {"connectedInputModeIdx": 1},
                 "inputTranslationInfos": [{}]}])");
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Could not find child transform Default in Player. Using entity itself as target."));
    EXPECT_TRUE(log.contains(LogLevel::Error,
                             "Player does not contain Movement Component which is required for TransformInputTranslationMode!"));
    // Cleared so that the next check cannot be met by a message from the first player. The second
    // one has a MovementComponent, but its only mode is not directional, which leads to a
    // different error.
    log.clear();
    t.player(R"([{"type": "TransformInputTranslationMode", "inputConnection": {"connectedInputModeIdx": 1},
                 "inputTranslationInfos": [{"childTargetGameObjectName": ""}]}])",
             R"(, {"type": "MovementComponent", "movementModeArchetypes": [{"type": "BobbingMovementMode"}]})");
    EXPECT_TRUE(log.contains(LogLevel::Error, "Player doesn't have a Directional Movement Mode as an active movement mode, "
                                              "which is required for TransformInputTranslationMode!"));

    // An info on its own, outside a mode: after Init gives up on the null entity it must stay
    // unwilling to handle input.
    TransformInputTranslationInfo lonely;
    log.clear();
    lonely.Init(nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Input Info initialized with null Entity! Aborting."));
    EXPECT_FALSE(lonely.ShouldHandleInput());
}
