// The stick's picture follows the player's stick records: shown at the press point (in canvas
// units), the knob leaning with the stick, hidden at the lift, never drawn for a press that
// starts on a button, and taken away with the press when the records stop mid-drag.

#include <gtest/gtest.h>

#include "GameFramework/EC/InputTranslation/InputTranslationComponent.h"
#include "Widgets/VirtualStickView.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "tests/GameFramework/input/InputTestWorld.h"

using engine::input::ScriptedInput;

namespace {

// A 540 x 960 screen under a 1080 x 1920 canvas: one canvas unit is half a pixel. The HIT
// button covers the bottom-right corner (300 x 300 units).
constexpr const char* kScene = R"({"name": "Scene", "children": [
    {"name": "Input", "tag": "InputManager", "components": [
        {"type": "InputManager", "inputModeArchetypes": [{"type": "Dragging"}]}]},
    {"name": "Fighter", "tag": "Player", "components": [
        {"type": "Entity"},
        {"type": "InputTranslationComponent", "inputTranslationModeArchetypes": [
            {"type": "DraggingInputTranslationMode", "inputConnection": {"connectedInputModeIdx": 1},
             "connectedInputEvents": ["StartInput", "UpdateInput", "EndInput"]}]},
        {"type": "MovementComponent", "movementModeArchetypes": [{"type": "DirectionalMovementMode"}]}]},
    {"name": "UI", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920]}], "children": [
        {"name": "Hit", "components": [
            {"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [300, 300]},
            {"type": "UiImage"}]},
        {"name": "Stick", "components": [
            {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "sizeDelta": [260, 260]},
            {"type": "VirtualStickView", "knob": "Knob", "knobTravel": 70}],
         "children": [
            {"name": "Base", "components": [{"type": "UiRect"}, {"type": "UiImage", "raycastTarget": false}]},
            {"name": "Knob", "components": [{"type": "UiRect"}, {"type": "UiImage", "raycastTarget": false}]}]}]}]})";

struct StickScene {
    inputtest::InputWorld w{glm::ivec2{540, 960}};
    engine::SceneObject* stick = nullptr;
    engine::SceneObject* knob = nullptr;

    StickScene() {
        engine::ui::UiSystem::of(w.world).setDebugGuiEnabled(false);
        w.build(kScene);
        stick = w.world.findByName("Stick");
        knob = stick ? &stick->transform().find("Knob")->sceneObject() : nullptr;
        w.frame();
    }
    VirtualStickView& view() { return *stick->getComponent<VirtualStickView>(); }
    glm::vec2 stickAt() { return stick->getComponent<engine::ui::UiRect>()->anchoredPosition; }
    glm::vec2 knobAt() { return knob->getComponent<engine::ui::UiRect>()->anchoredPosition; }
    bool pictureShown() { return knob->activeSelf() && stick->transform().find("Base")->sceneObject().activeSelf(); }
};

TEST(VirtualStickView, ADragShowsTheStickAtThePressPointWithTheKnobLeaningTowardsTheFinger) {
    StickScene s;
    ASSERT_NE(s.knob, nullptr);
    EXPECT_FALSE(s.pictureShown()) << "hidden until a drag";

    // Pressed at (100, 200) px, pulled 10 px right then 100 px right (the stick's radius is 25).
    s.w.input.setScript(ScriptedInput()
                            .drag({100, 200}, {110, 200}, 0.0, inputtest::kFrame, 1, 0, 3 * inputtest::kFrame));
    s.w.frames(3);
    EXPECT_TRUE(s.view().IsShown());
    EXPECT_TRUE(s.pictureShown());
    EXPECT_EQ(s.stickAt(), glm::vec2(200.0f, 400.0f)) << "the press point in canvas units";
    EXPECT_NEAR(s.knobAt().x, 70.0f * 10.0f / 25.0f, 1e-3f) << "leaning by the stick's magnitude";
    EXPECT_NEAR(s.knobAt().y, 0.0f, 1e-4f);
    s.w.frames(6);
    EXPECT_FALSE(s.pictureShown()) << "gone with the lift";

    s.w.play(ScriptedInput().drag({100, 200}, {100, 300}, 0.0, inputtest::kFrame, 1, 0, 0.2));
    EXPECT_FALSE(s.pictureShown());
    s.w.input.setScript(ScriptedInput().drag({100, 200}, {100, 300}, 0.0, inputtest::kFrame, 1, 0, 0.2));
    s.w.frames(4);
    EXPECT_NEAR(s.knobAt().x, 0.0f, 1e-4f);
    EXPECT_NEAR(s.knobAt().y, 70.0f, 1e-3f) << "at full stick the knob leans its whole travel";
}

TEST(VirtualStickView, APressOnAButtonDrawsNoStick) {
    StickScene s;
    s.w.input.setScript(ScriptedInput().hold({500, 50}, 0.0, 0.3));
    s.w.frames(4);
    EXPECT_FALSE(s.view().IsShown());
    EXPECT_FALSE(s.pictureShown());
}

TEST(VirtualStickView, AStickWhoseRecordsStopMidDragGoesWithThePress) {
    StickScene s;
    s.w.input.setScript(ScriptedInput().drag({100, 200}, {200, 200}, 0.0, inputtest::kFrame, 1, 0, 0.3));
    s.w.frames(3);
    ASSERT_TRUE(s.pictureShown());
    // The player's stick is switched off (the match ended): no end record will come.
    s.w.world.findWithTag("Player")->getComponent<GameFramework::EC::InputTranslationComponent>()->DeactivateMode(0);
    s.w.frames(30);
    EXPECT_FALSE(s.pictureShown());
}

}  // namespace
