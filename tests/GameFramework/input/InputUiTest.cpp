#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/UiRaycaster.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "InputTestWorld.h"

using namespace GameFramework::InputFramework;
using engine::input::ScriptedInput;
using inputtest::InputWorld;
using inputtest::Recorder;
using Words = std::vector<std::string>;

namespace {

/// A 300 x 300 px button in the middle of the screen (540, 960), a stick that ignores touches
/// over the UI and a tapping mode that does not.
struct ButtonScene {
    InputWorld w;
    engine::ui::UiSystem& ui = engine::ui::UiSystem::of(w.world);
    engine::ui::UiButton* button = nullptr;
    int clicks = 0;
    InputManager* manager =
        w.manager(R"([{"type": "Dragging", "uiHandleMode": "IgnoreIfOverUI"}, {"type": "Tapping"}])");
    Recorder drags, taps;

    static constexpr float kButtonTop = 960.0f + 150.0f;
    static constexpr float kButtonBottom = 960.0f - 150.0f;

    ButtonScene() {
        ui.setDebugGuiEnabled(false);
        engine::SceneObject& canvas = w.world.createObject("HUD");
        canvas.addComponent<engine::ui::Canvas>();
        engine::SceneObject& attack = w.world.createObject("Attack", &canvas.transform());
        attack.addComponent<engine::ui::UiRect>()->placeAt({0.5f, 0.5f}, {0.0f, 0.0f}, {300.0f, 300.0f});
        attack.addComponent<engine::ui::UiImage>();
        button = attack.addComponent<engine::ui::UiButton>();
        button->addClickListener([this] { ++clicks; });
        drags.attach(*manager->InputModes()[0], w.input.state());
        taps.attach(*manager->InputModes()[1], w.input.state());
    }
};

}  // namespace

TEST(InputOverUi, ATouchStartingOnAButtonReachesTheButtonAndNotTheStick) {
    ButtonScene s;
    s.w.play(ScriptedInput().tap({540, 960}, 0.0));
    EXPECT_EQ(s.clicks, 1);
    EXPECT_EQ(s.drags.words(), Words{}) << "no start, no update, no end for the stick";
    EXPECT_EQ(s.taps.words(), (Words{"TapStart", "TapEnd"})) << "a mode without the filter still sees it";
}

TEST(InputOverUi, AFingerLiftedOverTheUiStillEndsTheDragThatBeganOutsideIt) {
    ButtonScene s;
    // From below the button up onto it, 100 px per frame, lifted on it.
    s.w.play(ScriptedInput().drag({540, 460}, {540, 960}, 0.0, 5 * inputtest::kFrame, 5, 0, inputtest::kFrame));
    EXPECT_EQ(s.clicks, 0);
    const Words words = s.drags.words();
    ASSERT_FALSE(words.empty());
    EXPECT_EQ(words.front(), "DragStart");
    EXPECT_EQ(words.back(), "DragEnd") << "the drag ends although the finger lifted over the button";
    // The rest of the rule is unchanged: updates while the finger is on the button are dropped.
    const auto updates = s.drags.withWord("Drag");
    EXPECT_EQ(updates.size(), 3u) << "at 560, 660 and 760 px";
    for (const auto& u : updates) EXPECT_LT(u.screen.y, ButtonScene::kButtonBottom);
}

TEST(InputOverUi, APressThatBeganOnTheUiIsStillFilteredByWhereThePointerIs) {
    // The pairing only lets ends through; a press that began on the button and slides off it
    // reaches the stick where the pointer is off the UI, as the filter always did.
    ButtonScene s;
    s.w.play(ScriptedInput().drag({540, 960}, {540, 400}, 0.0, 4 * inputtest::kFrame, 4, 0, inputtest::kFrame));
    EXPECT_EQ(s.drags.count("DragStart"), 0);
    for (const auto& u : s.drags.withWord("Drag")) EXPECT_LT(u.screen.y, ButtonScene::kButtonBottom);
    EXPECT_EQ(s.drags.count("DragEnd"), 1);
}

namespace {
/// Counts the UI ray casts and answers with a fixed set of hits.
struct CountingUiRaycaster : engine::UiRaycaster {
    int casts = 0;
    std::vector<engine::SceneObject*> answer;
    void raycastAtPointer(std::vector<engine::SceneObject*>& hits) override {
        ++casts;
        hits = answer;
    }
};
}  // namespace

TEST(InputOverUi, IdleFramesCastForTheUiOnlyWhenThePointerMovesOrTheTreeChanges) {
    InputWorld w;
    InputManager* manager = w.manager(R"([{"type": "Dragging", "uiHandleMode": "IgnoreIfOverUI"}])");
    Recorder drags;
    drags.attach(*manager->InputModes()[0], w.input.state());
    CountingUiRaycaster ui;
    w.world.setUiRaycaster(&ui);

    w.frames(3);
    EXPECT_EQ(ui.casts, 1) << "the first idle frame asks; the next ones keep its answer";
    EXPECT_EQ(drags.count("DragIdle"), 3);

    // A panel appears under the resting pointer: the tree changed, so the filter asks again and
    // the idle records are held back from then on.
    engine::SceneObject& panel = w.world.createObject("Panel");
    panel.setLayer(engine::layers::kUI);
    ui.answer = {&panel};
    w.frames(2);
    EXPECT_EQ(ui.casts, 2);
    EXPECT_EQ(drags.count("DragIdle"), 3);
    panel.setActive(true);  // already active: nothing changed
    w.frames(1);
    EXPECT_EQ(ui.casts, 2);

    // The pointer moves off it without a press.
    ui.answer.clear();
    w.input.state().moveMouse({100.0f, 100.0f});
    w.frames(2);
    EXPECT_EQ(ui.casts, 3);
    EXPECT_EQ(drags.count("DragIdle"), 5);

    // While a finger is down every record asks.
    w.input.state().pressTouch(0, {100.0f, 100.0f});
    w.frames(3);
    EXPECT_GE(ui.casts, 3 + 3);
    w.input.state().releaseTouch(0, {100.0f, 100.0f});
    w.frames(1);
    const int afterRelease = ui.casts;
    w.frames(3);
    EXPECT_LE(ui.casts, afterRelease + 1) << "idle again: one cast at most for the first idle frame";
    w.world.setUiRaycaster(nullptr);
}
