/*
 * Checks three small interface helpers: a needle that sweeps along a bar until a press stops it, a
 * label that shifts with its button, and an input module that remembers the last event data of
 * each pointer. The needle and module tests feed input to the world's input system and step
 * frames, while the button test calls the pointer handlers directly. Needle and label are compared
 * through their anchored positions.
 */
#include "engine/input/InputSystem.h"
#include "engine/ui/UiRect.h"
#include "Widgets/ContentFollowButton.h"
#include "Widgets/CustomInputModule.h"
#include "Widgets/PointerMover.h"

#include "UtilitiesFixture.h"

using namespace engine;
using utilitiestest::UtilitiesWorld;

namespace {

constexpr float kStep = 0.25f;  // exact: four steps sweep the bar once

class UiUtilities : public UtilitiesWorld {
protected:
    void SetUp() override {
        UtilitiesWorld::SetUp();
        input = &world.getOrAddSystem<input::InputSystem>();
    }
    /// A frame in which the primary pointer goes down.
    void pressFrame(float seconds, glm::vec2 at = {50.0f, 60.0f}) {
        // The input clock moves first and the state is changed before the tick, so the components
        // see the press within this same frame.
        input->advance(seconds);
        input->state().moveMouse(at);
        input->state().setMouseButton(true);
        world.tick(seconds);
    }
    input::InputSystem* input = nullptr;
};

}  // namespace

TEST_F(UiUtilities, PointerMoverSweepsToAndFroOnRealTimeAndStopsWhereTheTapCatchesIt) {
    SceneObject& bar = world.createObject("Bar");
    auto* needle = world.createObject("Needle", &bar.transform()).addComponent<ui::UiRect>();
    needle->anchoredPosition = {0.0f, 12.0f};
    auto* mover = bar.addComponent<PointerMover>();
    mover->pointerMover = needle;
    int completed = 0;
    mover->onComplete.addListener([&] { ++completed; });
    world.time().timeScale = 0.0f;  // a paused game: the needle still sweeps

    // The position moves by 1 per second of real time and turns round at 1 and at 0. Nine frames
    // cover both ends and the first step of the next sweep.
    const float expected[] = {0.25f, 0.5f, 0.75f, 1.0f, 0.75f, 0.5f, 0.25f, 0.0f, 0.25f};
    for (float pos : expected) {
        frame(kStep);
        EXPECT_FLOAT_EQ(mover->normalizedPos, pos);
        EXPECT_FLOAT_EQ(needle->anchoredPosition.x, pos * 713.0f);
        // Only x belongs to the sweep; the height the needle was given must survive.
        EXPECT_EQ(needle->anchoredPosition.y, 12.0f);
    }
    EXPECT_EQ(completed, 0);

    pressFrame(kStep);  // the press frame still moves, then stops
    EXPECT_FALSE(mover->run);
    EXPECT_EQ(completed, 1);
    // The sweep stood at 0.25 going up, so the press frame takes it to 0.5 before it stops.
    EXPECT_FLOAT_EQ(mover->normalizedPos, 0.5f);
    frames(4, kStep);
    pressFrame(kStep);
    EXPECT_FLOAT_EQ(mover->normalizedPos, 0.5f) << "stopped for good";
    EXPECT_EQ(completed, 1);
}

TEST_F(UiUtilities, PointerMoverNeverLeavesTheBarOnAnUnevenFrame) {
    auto* mover = world.createObject("Bar").addComponent<PointerMover>();
    // The step would overshoot: 0.9 + 0.3 = 1.2. It is cut to 1 and the direction flips, and no
    // needle has to be assigned for that.
    mover->normalizedPos = 0.9f;
    frame(0.3f);
    EXPECT_FLOAT_EQ(mover->normalizedPos, 1.0f);
    EXPECT_FALSE(mover->direction);
}

TEST_F(UiUtilities, ContentFollowButtonPlacesTheContentFromItsRestingHeightSoPressesNeverDrift) {
    SceneObject& button = inactiveObject("Button");
    auto* content = world.createObject("Label").addComponent<ui::UiRect>();
    content->anchoredPosition = {7.0f, 10.0f};
    auto* follow = button.addComponent<ContentFollowButton>();
    follow->transformToEffect = content;
    follow->downEffectValue = -6.0f;
    follow->upEffectValue = 0.0f;
    // The resting height is read at activation, so the label has to be in place and assigned
    // before this.
    button.setActive(true);
    EXPECT_EQ(follow->DefaultValue(), 10.0f);

    ui::PointerEvent event;
    // Both offsets apply to the resting 10: down gives 10 - 6 = 4, up gives 10 + 0 = 10. Added to
    // the current height instead, the label would stay at 4 on release and sink to -2 on the next
    // press.
    for (int press = 0; press < 3; ++press) {
        follow->onPointerDown(event);
        EXPECT_EQ(content->anchoredPosition, glm::vec2(7.0f, 4.0f)) << "press " << press;
        follow->onPointerUp(event);
        EXPECT_EQ(content->anchoredPosition, glm::vec2(7.0f, 10.0f)) << "press " << press;
    }
}

TEST_F(UiUtilities, CustomInputModuleKeepsEachPointersLastDataAfterItLifts) {
    auto* module = world.createObject("EventSystem").addComponent<CustomInputModule>();
    // A pointer that has not been used yet has no data, so callers must be ready for null.
    EXPECT_EQ(module->GetLastPointerEventDataPublic(0), nullptr);
    input->script().drag({100.0f, 100.0f}, {160.0f, 100.0f}, 0.0, 0.1, 4, 0);
    frames(10, 0.05f);
    const ui::PointerEvent* finger = module->GetLastPointerEventDataPublic(0);
    ASSERT_NE(finger, nullptr);
    EXPECT_EQ(finger->pressPosition, glm::vec2(100.0f, 100.0f));
    EXPECT_EQ(finger->position, glm::vec2(160.0f, 100.0f));
    EXPECT_TRUE(finger->dragging);
    // The touch drives the pointer, so the mouse pointer has the same story.
    const ui::PointerEvent* mouse = module->GetLastPointerEventDataPublic(CustomInputModule::kMousePointerId);
    ASSERT_NE(mouse, nullptr);
    EXPECT_EQ(mouse->pressPosition, glm::vec2(100.0f, 100.0f));
    // Data exists only for pointers that took part: a second finger and an unknown id both give
    // null.
    EXPECT_EQ(module->GetLastPointerEventDataPublic(1), nullptr);
    EXPECT_EQ(module->GetLastPointerEventDataPublic(42), nullptr);

    input->script().tap({20.0f, 30.0f}, 0.6, 0);
    frames(6, 0.05f);
    // Looked up again because the new press replaces the entry; the drag's end position and flag
    // must not leak into the tap.
    finger = module->GetLastPointerEventDataPublic(0);
    EXPECT_EQ(finger->pressPosition, glm::vec2(20.0f, 30.0f)) << "a new press starts a new entry";
    EXPECT_FALSE(finger->dragging);
}
