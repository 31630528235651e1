#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "GameFramework/EC/Movement/DirectionalMovementMode.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "TranslationTestSupport.h"

using namespace GameFramework::EC;
using engine::input::ScriptedInput;
using inputtest::RecordingProp;

namespace {

// A headless arena as the scenes bind it: a camera rig turned a quarter to the right, the input
// manager with the stick and taps, and the player's fighter whose stick steers its directional
// movement and whose presses reach its prop's UseProp through an event mode's designer hook.
constexpr const char* kArena = R"({"name": "Arena", "children": [
    {"name": "CameraRig", "tag": "CameraTransform", "rotation": [35, 90, 0]},
    {"name": "Input", "tag": "InputManager", "components": [
        {"type": "InputManager", "inputModeArchetypes": [
            {"type": "Dragging", "uiHandleMode": "IgnoreIfOverUI"},
            {"type": "Tapping", "uiHandleMode": "IgnoreIfOverUI"}]}]},
    {"name": "Fighter", "tag": "Player", "components": [
        {"type": "Entity"},
        {"type": "InputTranslationComponent", "inputTranslationModeArchetypes": [
            {"type": "DraggingInputTranslationMode", "inputConnection": {"connectedInputModeIdx": 1},
             "connectedInputEvents": ["StartInput", "UpdateInput", "EndInput"]},
            {"type": "EventInputTranslationMode", "inputConnection": {"connectedInputModeIdx": 2},
             "connectedInputEvents": ["StartInput"],
             "onInput": [{"target": ".", "component": "RecordingProp", "method": "UseProp"}]}]},
        {"type": "MovementComponent", "movementModeArchetypes": [
            {"type": "DirectionalMovementMode", "movementSpeed": 3}]},
        {"type": "RecordingProp"}]}]})";

constexpr float kSpeed = 3.0f;  // metres per second

}  // namespace

// The fighter here is the real MovementComponent with a DirectionalMovementMode; the prop is a
// recording stand-in with a registered UseProp method.
TEST(InputScene, AScriptedDragWalksTheFighterRelativeToTheCameraAndATapUsesItsProp) {
    inputtest::InputWorld w;
    inputtest::registerTestComponents();
    engine::SceneObject* arena = w.build(kArena);
    ASSERT_NE(arena, nullptr);
    engine::SceneObject& fighter = w.world.findWithTag("Player")->transform().sceneObject();
    auto* prop = fighter.getComponent<RecordingProp>();
    w.frame();
    EXPECT_EQ(fighter.transform().position(), glm::vec3(0.0f)) << "no input, no movement";

    // Press, pull 200 px to the right over 5 frames, hold for 30 more, lift: the fighter walks
    // from the first move (frame 1) until the frame before the lift (frame 35).
    w.play(ScriptedInput().drag({400, 800}, {600, 800}, 0.0, 5 * inputtest::kFrame, 5, 0, 30 * inputtest::kFrame));
    const glm::vec3 walked = fighter.transform().position();
    const float expectedDistance = kSpeed * 34 * inputtest::kFrame;
    EXPECT_NEAR(glm::length(walked), expectedDistance, 1e-3f);
    // Screen right is the camera's right: with the camera turned 90 degrees, world -Z.
    const glm::vec3 cameraRight = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) * glm::vec3(1, 0, 0);
    EXPECT_NEAR(walked.x / expectedDistance, cameraRight.x, 1e-4f);
    EXPECT_NEAR(walked.z / expectedDistance, cameraRight.z, 1e-4f);
    EXPECT_NEAR(walked.y, 0.0f, 1e-6f);
    EXPECT_NEAR(glm::dot(fighter.transform().forward(), cameraRight), 1.0f, 1e-4f) << "faces where it walks";
    EXPECT_EQ(prop->uses, 1) << "the press that began the drag is a tap start too";

    // A tap uses the prop once more and does not move the fighter.
    w.play(ScriptedInput().tap({800, 1200}, 0.0));
    EXPECT_EQ(prop->uses, 2);
    EXPECT_NEAR(glm::length(fighter.transform().position() - walked), 0.0f, 1e-6f);
    auto* directional = fighter.getComponent<MovementComponent>()->GetMovementMode<DirectionalMovementMode>();
    EXPECT_FALSE(directional->CanMove()) << "paused since the finger lifted";
}
