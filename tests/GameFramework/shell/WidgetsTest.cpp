/*
 * Checks two small UI behaviours by advancing a test world in short time steps. One test starts
 * competing fades on an image and reads its colour and hook counts; the other scripts a touch and
 * reads the pointer's position afterwards.
 */
#include "ShellTestSupport.h"
#include "GameFramework/UI/HandPointer.h"
#include "GameFramework/UI/ScreenFader.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/UiImage.h"

using namespace shelltest;

namespace {

class Widgets : public ShellTest {};

TEST_F(Widgets, FadeTweensOnlyTheAlphaAndFiresItsHookAtTheEnd) {
    engine::SceneObject& o = world->createObject("Fader");
    auto* image = o.addComponent<engine::ui::UiImage>();
    image->color = {0.2f, 0.3f, 0.4f, 1.0f};
    auto* fader = o.addComponent<FaderAnimator>();
    int fadedIn = 0, fadedOut = 0;
    fader->onFadeIn.addListener([&] { ++fadedIn; });
    fader->onFadeOut.addListener([&] { ++fadedOut; });

    fader->FadeOut(0.5f);
    fader->FadeIn(0.5f);  // same key: replaces the fade out, whose hook never fires
    // Halfway through the 0.5 s fade the alpha must lie strictly between its end values.
    runFor(0.25f);
    EXPECT_GT(image->color.a, 0.0f);
    EXPECT_LT(image->color.a, 1.0f);
    // The total is now 0.6 s, past the fade's end, so exact equality holds.
    runFor(0.35f);
    EXPECT_EQ(image->color.a, 0.0f);
    EXPECT_EQ(image->color.r, 0.2f);
    EXPECT_EQ(fadedIn, 1);
    EXPECT_EQ(fadedOut, 0);
}

TEST_F(Widgets, HandPointerFollowsTheFirstTouchAndStaysWithoutOne) {
    engine::SceneObject& o = world->createObject("Hand");
    engine::SceneObject& pointer = world->createObject("Pointer", &o.transform());
    auto* hand = o.addComponent<HandPointer>();
    hand->handPointer = &pointer;
    auto& input = world->getOrAddSystem<engine::input::InputSystem>();
    input.script().hold({100.0f, 200.0f}, 0.0, 0.05);
    frame();
    EXPECT_EQ(pointer.transform().position(), glm::vec3(100.0f, 200.0f, 0.0f));
    // The 0.05 s touch is long over by now, so the position must be kept, not reset.
    runFor(0.2f);
    EXPECT_EQ(pointer.transform().position(), glm::vec3(100.0f, 200.0f, 0.0f));
}

}  // namespace
