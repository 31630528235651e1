// A button any finger can hold: pressed by a touch that goes down on it (also a second finger
// while the first steers), released by that touch's lift, not by other fingers, not pressed by
// a touch that slides onto it, released when its screen hides; the mouse presses it without
// touches.

#include <gtest/gtest.h>

#include "Widgets/HoldButton.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiSystem.h"
#include "tests/GameFramework/input/InputTestWorld.h"

using engine::input::ScriptedInput;

namespace {

// A 540 x 960 screen; the button covers x 390..540, y 0..150 (pixels).
constexpr const char* kScene = R"({"name": "UI", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920]}],
    "children": [{"name": "Hit", "components": [
        {"type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [300, 300]},
        {"type": "UiImage"}, {"type": "HoldButton"}]}]})";

struct ButtonScene {
    inputtest::InputWorld w{glm::ivec2{540, 960}};
    engine::SceneObject* hit = nullptr;
    HoldButton* button = nullptr;
    int presses = 0;
    int releases = 0;

    ButtonScene() {
        engine::ui::UiSystem::of(w.world).setDebugGuiEnabled(false);
        w.build(kScene);
        hit = w.world.findByName("Hit");
        button = hit->getComponent<HoldButton>();
        button->onPress.addListener([this] { ++presses; });
        button->onRelease.addListener([this] { ++releases; });
        w.frame();
    }
};

TEST(HoldButton, AFingerThatGoesDownOnItHoldsItUntilThatFingerLifts) {
    ButtonScene s;
    s.w.input.setScript(ScriptedInput().hold({450, 60}, 0.0, 0.3));
    s.w.frames(5);
    EXPECT_EQ(s.presses, 1);
    EXPECT_EQ(s.releases, 0);
    EXPECT_TRUE(s.button->IsHeld());
    s.w.frames(30);
    EXPECT_EQ(s.presses, 1);
    EXPECT_EQ(s.releases, 1);
    EXPECT_FALSE(s.button->IsHeld());

    s.w.play(ScriptedInput().tap({450, 60}, 0.0));
    EXPECT_EQ(s.presses, 2) << "a tap within one frame is a press and a release";
    EXPECT_EQ(s.releases, 2);
}

TEST(HoldButton, ASecondFingerHoldsItWhileTheFirstSteersAndOnlyItsOwnLiftReleasesIt) {
    ButtonScene s;
    ScriptedInput script;
    script.drag({100, 200}, {180, 200}, 0.0, 0.1, 4, 0, 1.0);  // finger 0: the stick
    script.hold({450, 60}, 0.2, 0.3, 1);                       // finger 1: HIT
    s.w.input.setScript(std::move(script));
    s.w.frames(20);
    EXPECT_EQ(s.presses, 1) << "the second finger pressed it";
    EXPECT_TRUE(s.button->IsHeld());
    s.w.frames(20);
    EXPECT_EQ(s.releases, 1) << "released with its own finger, the stick still down";
    s.w.frames(60);
    EXPECT_EQ(s.presses, 1);
    EXPECT_EQ(s.releases, 1) << "the stick's lift is not the button's";
}

TEST(HoldButton, ATouchThatSlidesOntoItDoesNotPressIt) {
    ButtonScene s;
    s.w.play(ScriptedInput().drag({300, 300}, {450, 60}, 0.0, 0.2, 5, 0, 0.2));
    EXPECT_EQ(s.presses, 0);
    EXPECT_EQ(s.releases, 0);
}

TEST(HoldButton, HidingItReleasesAHold) {
    ButtonScene s;
    s.w.input.setScript(ScriptedInput().hold({450, 60}, 0.0, 2.0));
    s.w.frames(5);
    ASSERT_TRUE(s.button->IsHeld());
    s.hit->setActive(false);
    EXPECT_EQ(s.releases, 1);
    EXPECT_FALSE(s.button->IsHeld());
}

TEST(HoldButton, WithoutTouchesTheMouseButtonPressesIt) {
    ButtonScene s;
    s.w.input.advance(inputtest::kFrame);
    s.w.input.state().moveMouse({450, 60});
    s.w.input.state().setMouseButton(true);
    s.w.world.tick(inputtest::kFrame);
    EXPECT_EQ(s.presses, 1);
    s.w.input.advance(inputtest::kFrame);
    s.w.input.state().setMouseButton(false);
    s.w.world.tick(inputtest::kFrame);
    EXPECT_EQ(s.releases, 1);
}

}  // namespace
