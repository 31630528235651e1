// The player's attack bound to taps of a Swiping mode (TapInputTranslationMode) beside the
// stick: only a press that ends without travelling uses the prop; a drag steers and never does.

#include <gtest/gtest.h>

#include "GameFramework/EC/InputTranslation/InputTranslationComponent.h"
#include "TranslationTestSupport.h"

using engine::input::ScriptedInput;
using inputtest::RecordingProp;

namespace {

// The screen is 1080 px wide, so a stroke becomes a swipe after 54 px (a twentieth).
constexpr const char* kArena = R"({"name": "Arena", "children": [
    {"name": "Input", "tag": "InputManager", "components": [
        {"type": "InputManager", "inputModeArchetypes": [
            {"type": "Dragging"},
            {"type": "Swiping"}]}]},
    {"name": "Fighter", "tag": "Player", "components": [
        {"type": "Entity"},
        {"type": "InputTranslationComponent", "inputTranslationModeArchetypes": [
            {"type": "DraggingInputTranslationMode", "inputConnection": {"connectedInputModeIdx": 1},
             "connectedInputEvents": ["StartInput", "UpdateInput", "EndInput"]},
            {"type": "TapInputTranslationMode", "inputConnection": {"connectedInputModeIdx": 2},
             "connectedInputEvents": ["EndInput"],
             "onTap": [{"target": ".", "component": "RecordingProp", "method": "UseProp"}]}]},
        {"type": "MovementComponent", "movementModeArchetypes": [
            {"type": "DirectionalMovementMode", "movementSpeed": 3}]},
        {"type": "RecordingProp"}]}]})";

// One row of the table below: a script to play in a new world and the number of prop uses it must
// cause.
struct Gesture {
    const char* name;
    ScriptedInput script;
    int uses;
};

TEST(TapTranslation, OnlyPressesThatEndWithoutTravellingUseTheProp) {
    const glm::vec2 at{500, 900};
    // The swipe distance of 54 px decides the rows. The wobble ends about 36 px away (30 right, 20
    // up) and still counts as a tap, while the strokes of 200 and 150 px go beyond it and give no
    // use. Duration plays no part: a still hold of two seconds is one use.
    const Gesture gestures[] = {
        {"quick tap", ScriptedInput().tap(at, 0.0, 0, 0.05), 1},
        {"tap in one frame", ScriptedInput().tap(at, 0.0), 1},
        {"long still hold", ScriptedInput().hold(at, 0.0, 2.0), 1},
        {"wobble inside the swipe distance", ScriptedInput().drag(at, at + glm::vec2(30, 20), 0.0, 0.3, 6), 1},
        {"stick drag right", ScriptedInput().drag(at, at + glm::vec2(200, 0), 0.0, 0.2, 5, 0, 0.5), 0},
        {"stick drag up and back to the press point",
         ScriptedInput().drag(at, at + glm::vec2(0, 150), 0.0, 0.2, 5).drag(at + glm::vec2(0, 150), at, 0.4, 0.2, 5), 0},
        {"two taps", ScriptedInput().tap(at, 0.0, 0, 0.05).tap(at, 0.3, 0, 0.05), 2},
    };
    // Each gesture gets its own world, so the use count starts at zero and no touch carries over.
    for (const Gesture& g : gestures) {
        SCOPED_TRACE(g.name);
        inputtest::InputWorld w;
        // Registration comes before the build because the arena data names RecordingProp as a
        // component and binds onTap to its UseProp method.
        inputtest::registerTestComponents();
        ASSERT_NE(w.build(kArena), nullptr);
        auto* prop = w.world.findWithTag("Player")->getComponent<RecordingProp>();
        // One frame lets the entity initialise its components before the first touch is played.
        w.frame();
        w.play(g.script);
        EXPECT_EQ(prop->uses, g.uses);
    }
}

TEST(TapTranslation, ADragStillSteersAndATapDoesNotWalk) {
    inputtest::InputWorld w;
    inputtest::registerTestComponents();
    ASSERT_NE(w.build(kArena), nullptr);
    engine::SceneObject& fighter = w.world.findWithTag("Player")->transform().sceneObject();
    w.frame();
    // The finger travels 200 px and is then held for half a second. At speed 3 the hold alone is
    // worth about 1.5 units, which leaves room above the limit of 1.
    w.play(ScriptedInput().drag({400, 800}, {600, 800}, 0.0, 0.1, 5, 0, 0.5));
    const glm::vec3 walked = fighter.transform().position();
    EXPECT_GT(walked.x, 1.0f) << "the stick walks the fighter";
    // The tap also reaches the stick's mode, but without travel it gives no direction, so the
    // position must stay where the drag left it.
    w.play(ScriptedInput().tap({400, 800}, 0.0, 0, 0.05));
    EXPECT_LT(glm::length(fighter.transform().position() - walked), 1e-5f);
    // The count covers both gestures: one use from the tap means that the drag added none.
    EXPECT_EQ(fighter.getComponent<RecordingProp>()->uses, 1);
}

TEST(TapTranslation, SwitchedOffItLetsTapsPassUnused) {
    inputtest::InputWorld w;
    inputtest::registerTestComponents();
    ASSERT_NE(w.build(kArena), nullptr);
    engine::SceneObject* fighter = w.world.findWithTag("Player");
    w.frame();
    // Position 1, counted from zero, is the tap mode; the stick at position 0 stays on. Unlike the
    // event mode, which translates even while inactive, this one must drop the tap.
    fighter->getComponent<GameFramework::EC::InputTranslationComponent>()->DeactivateMode(1);
    w.play(ScriptedInput().tap({400, 800}, 0.0, 0, 0.05));
    EXPECT_EQ(fighter->getComponent<RecordingProp>()->uses, 0);
    fighter->getComponent<GameFramework::EC::InputTranslationComponent>()->ActivateMode(1);
    // Exactly one use after switching back on shows that the earlier tap was not kept for later
    // and that the mode still receives new ones.
    w.play(ScriptedInput().tap({400, 800}, 0.0, 0, 0.05));
    EXPECT_EQ(fighter->getComponent<RecordingProp>()->uses, 1);
}

}  // namespace
