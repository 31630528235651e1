/*
 * Drives the UI with scripted pointer input and checks which object receives it: widgets by canvas
 * and sibling order first, then a fake 3D world when no widget is hit. The pointer tests build
 * widgets in a UiTestWorld, attach a click counter, a value listener or a PointerRecorder, and
 * play taps and drags frame by frame, or ask the raycaster directly. Positions are pixels on a
 * 1080 x 1920 screen with y pointing up, so fromCentre({0, 0}) is (540, 960). Counters and
 * recorders keep their contents between plays, so a test clears them or counts on from the earlier
 * total.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/core/Layers.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSlider.h"
#include "engine/ui/UiText.h"

using namespace engine;
using namespace engine::ui;
using engine::input::ScriptedInput;
using uitest::PointerRecorder;
using uitest::UiTestWorld;

namespace {
using Events = std::vector<std::string>;

struct Clickable {
    SceneObject* object;
    UiImage* image;
    UiButton* button;
    int clicks = 0;
};

/// A button (image + button) centred at `centre` relative to the parent's centre.
Clickable makeButton(UiTestWorld& t, SceneObject& parent, std::string name, glm::vec2 centre, glm::vec2 size) {
    Clickable c{};
    c.object = &t.widget(parent, std::move(name), centre, size);
    c.image = c.object->addComponent<UiImage>();
    c.button = c.object->addComponent<UiButton>();
    return c;
}

// Moves the pointer without running a frame and asks the raycaster directly, so no press or click
// comes of it. The pointer stays at `p` afterwards, and a later isPointerOverUi() answers for that
// place.
std::vector<SceneObject*> uiHitsAt(UiTestWorld& t, glm::vec2 p) {
    t.input.state().moveMouse(p);
    std::vector<SceneObject*> hits;
    t.world.uiRaycaster()->raycastAtPointer(hits);
    return hits;
}
}  // namespace

TEST(UiPointer, ButtonInFrontTakesTheClickAndTheOneBehindDoesNot) {
    UiTestWorld t;
    SceneObject& root = t.canvas("Menu");
    // Relative to the screen centre, Back covers x -200..200 and Front covers -50..350. They share
    // -50..200, so a tap at 100 meets both and a tap at -150 meets Back alone.
    Clickable back = makeButton(t, root, "Back", {0, 0}, {400, 200});
    Clickable front = makeButton(t, root, "Front", {150, 0}, {400, 200});  // later sibling: on top
    int backClicks = 0, frontClicks = 0;
    back.button->addClickListener([&] { ++backClicks; });
    front.button->addClickListener([&] { ++frontClicks; });

    t.play(ScriptedInput().tap(t.fromCentre({100, 0}), 0.0));  // where both overlap
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 0);

    t.play(ScriptedInput().tap(t.fromCentre({-150, 0}), 0.0));  // only the back one is there
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 1);

    // The image is what the pointer hits, not the button component. With it out of the ray cast
    // the same tap falls through to Back, whose count goes from 1 to 2.
    front.image->raycastTarget = false;  // a picture that lets the pointer through
    t.play(ScriptedInput().tap(t.fromCentre({100, 0}), 0.0));
    EXPECT_EQ(frontClicks, 1);
    EXPECT_EQ(backClicks, 2);
}

TEST(UiPointer, HigherSortOrderCanvasIsInFrontWhateverTheEnableOrder) {
    UiTestWorld t;
    SceneObject& top = t.canvas("Popup", 10);
    SceneObject& bottom = t.canvas("Hud", 0);  // enabled later, still below
    Clickable popup = makeButton(t, top, "Ok", {0, 0}, {300, 300});
    Clickable hud = makeButton(t, bottom, "Fire", {0, 0}, {300, 300});
    int popupClicks = 0, hudClicks = 0;
    popup.button->addClickListener([&] { ++popupClicks; });
    hud.button->addClickListener([&] { ++hudClicks; });
    t.play(ScriptedInput().tap(t.fromCentre({0, 0}), 0.0));
    EXPECT_EQ(popupClicks, 1);
    EXPECT_EQ(hudClicks, 0);
    // A click goes to the front object alone, but the ray cast still lists the covered one behind
    // it.
    const auto hits = uiHitsAt(t, t.fromCentre({0, 0}));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], popup.object) << "hits are front to back";
    EXPECT_EQ(hits[1], hud.object);
}

TEST(UiPointer, PointerIsOverUiOnlyOverActiveEnabledRaycastTargets) {
    UiTestWorld t;
    SceneObject& root = t.canvas("Hud");
    SceneObject& panel = t.widget(root, "Panel", {0, 0}, {200, 200});
    UiImage* image = panel.addComponent<UiImage>();
    // The panel reaches 100 px from the centre on each side, so (50, -50) is inside it and (150,
    // 0) is 50 px past its right edge.
    const glm::vec2 over = t.fromCentre({50, -50});
    const glm::vec2 beside = t.fromCentre({150, 0});

    auto hits = uiHitsAt(t, over);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0], &panel);
    EXPECT_EQ(hits[0]->layer(), layers::kUI);
    // Answers for the pointer position that the preceding uiHitsAt() left behind, so each of these
    // checks has to follow its own cast.
    EXPECT_TRUE(t.ui.isPointerOverUi());
    EXPECT_TRUE(uiHitsAt(t, beside).empty());
    EXPECT_FALSE(t.ui.isPointerOverUi());

    image->raycastTarget = false;
    EXPECT_TRUE(uiHitsAt(t, over).empty()) << "raycast target off";
    // Each switch is turned back on before the next one goes off, so every empty result has
    // exactly one cause.
    image->raycastTarget = true;
    image->setEnabled(false);
    EXPECT_TRUE(uiHitsAt(t, over).empty()) << "disabled graphic";
    image->setEnabled(true);
    panel.setActive(false);
    EXPECT_TRUE(uiHitsAt(t, over).empty()) << "inactive object";
    panel.setActive(true);
    root.getComponent<Canvas>()->setEnabled(false);
    EXPECT_TRUE(uiHitsAt(t, over).empty()) << "disabled canvas";
    root.getComponent<Canvas>()->setEnabled(true);
    // `over` was computed while the screen still had its size, so the point itself is unchanged.
    // This case comes last because the screen size is not restored.
    t.input.state().setScreenSize({0, 0});
    EXPECT_TRUE(uiHitsAt(t, over).empty()) << "no screen, no layout";
}

TEST(UiPointer, ClickNeedsPressAndReleaseOnTheSameWidget) {
    UiTestWorld t;
    SceneObject& root = t.canvas("Menu");
    Clickable a = makeButton(t, root, "A", {-300, 0}, {200, 200});
    Clickable b = makeButton(t, root, "B", {300, 0}, {200, 200});
    auto* recA = a.object->addComponent<PointerRecorder>();
    auto* recB = b.object->addComponent<PointerRecorder>();
    // The drag runs from (240, 960) on A to (840, 960) on B in four moves, which gives four "drag"
    // entries after one "dragBegin". A keeps receiving events after the pointer has left it, and
    // no "click" follows because the release is over another widget.
    t.play(ScriptedInput().drag(t.fromCentre({-300, 0}), t.fromCentre({300, 0}), 0.0, 0.1, 4));
    EXPECT_EQ(recA->events, (Events{"down", "dragBegin", "drag", "drag", "drag", "drag", "up", "dragEnd"}));
    EXPECT_TRUE(recB->events.empty()) << "the release target is not told of a press it did not see";
    // A release elsewhere still has to end the pressed state, or the button would stay down
    // without a pointer on it.
    EXPECT_FALSE(a.button->isPressed());
}

TEST(UiPointer, DisabledButtonIgnoresPressesAndShowsItsDisabledTint) {
    UiTestWorld t;
    SceneObject& root = t.canvas("Menu");
    Clickable c = makeButton(t, root, "Buy", {0, 0}, {300, 150});
    int clicks = 0;
    c.button->addClickListener([&] { ++clicks; });
    c.button->setInteractable(false);
    t.play(ScriptedInput().tap(t.fromCentre({0, 0}), 0.0));
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(c.image->tint, c.button->disabledColor);

    c.button->interactable = true;  // as data or a designer would flip it; the tint follows
    // Sets the script without play(), which would run past the release. The hold lasts 0.2 s, or
    // 12 frames of 1/60 s: after 3 frames the button is still down, and after 23 it has been
    // released and clicked.
    t.input.setScript(ScriptedInput().hold(t.fromCentre({0, 0}), 0.0, 0.2));
    t.frames(3);
    EXPECT_TRUE(c.button->isPressed());
    EXPECT_EQ(c.image->tint, c.button->pressedColor);
    t.frames(20);
    EXPECT_FALSE(c.button->isPressed());
    EXPECT_EQ(c.image->tint, c.button->normalColor);
    EXPECT_EQ(clicks, 1);
}

TEST(UiPointer, TextOnAButtonPassesItsPressToTheButton) {
    UiTestWorld t;
    SceneObject& root = t.canvas("Menu");
    Clickable c = makeButton(t, root, "Start", {0, 0}, {400, 200});
    SceneObject& label = t.world.createObject("Label", &c.object->transform());
    // The label fills the button and, as its child, lies in front of it, so the tap at the centre
    // meets the text first. The click counts only if the press climbs from the label to its
    // parent.
    label.addComponent<UiRect>()->stretch();
    label.addComponent<UiText>()->text = "Start";
    int clicks = 0;
    c.button->addClickListener([&] { ++clicks; });
    t.play(ScriptedInput().tap(t.fromCentre({0, 0}), 0.0));
    EXPECT_EQ(clicks, 1);
}

namespace {
// A world with one 3D object whose child collider is hit while the parent holds the recorder. The
// members are initialised in declaration order, so `t` has to come first. The ray cast callback
// keeps `this`, so a scene must stay where it was built.
struct WorldScene {
    UiTestWorld t;
    SceneObject& cube = t.world.createObject("Cube");
    SceneObject& cubeCollider = t.world.createObject("Collider", &cube.transform());
    PointerRecorder* recorder = cube.addComponent<PointerRecorder>();
    int raycasts = 0;

    WorldScene() {
        // The fake world: the right half of the screen shows the cube's collider (a child of the
        // object with the handler), at a depth of 5 m.
        t.ui.setWorldPointerRaycaster([this](glm::vec2 p) {
            ++raycasts;
            WorldPointerHit hit;
            // 540 is half of the 1080 px screen width. To the left of it the hit is returned
            // without an object, which stands for a ray that met nothing.
            if (p.x >= 540.0f) {
                hit.object = &cubeCollider;
                // 100 px make one world unit, so a tap at x = 800 reports a world x of 8.
                hit.point = {p.x / 100.0f, p.y / 100.0f, 5.0f};
            }
            return hit;
        });
    }
};
}  // namespace

TEST(UiPointer, PointerEventsReachA3DObjectWhenNoWidgetIsHit) {
    WorldScene s;
    const glm::vec2 onCube{800, 600};
    s.t.play(ScriptedInput().tap(onCube, 0.0));
    EXPECT_EQ(s.recorder->events, (Events{"down", "up", "click"}));
    EXPECT_TRUE(s.recorder->last.worldTarget);
    EXPECT_EQ(s.recorder->last.target, &s.cube) << "the event climbs from the collider to its handler";
    EXPECT_FLOAT_EQ(s.recorder->last.worldPosition.x, 8.0f);
    EXPECT_FLOAT_EQ(s.recorder->last.worldPosition.z, 5.0f);

    s.recorder->events.clear();
    s.t.play(ScriptedInput().tap({200, 600}, 0.0));  // the left half shows nothing
    EXPECT_TRUE(s.recorder->events.empty());
}

TEST(UiPointer, WidgetInFrontOfA3DObjectTakesThePress) {
    WorldScene s;
    SceneObject& root = s.t.canvas("Hud");
    SceneObject& panel = s.t.widget(root, "Panel", {260, -360}, {200, 200});  // around (800, 600)
    panel.addComponent<UiImage>();  // a picture without handler still blocks
    // Counting starts here, so the check below covers exactly the frames of the tap.
    s.raycasts = 0;
    s.t.play(ScriptedInput().tap({800, 600}, 0.0));
    EXPECT_TRUE(s.recorder->events.empty());
    EXPECT_EQ(s.raycasts, 0) << "no world ray cast behind a widget";
}

TEST(UiPointer, DragOfA3DObjectFollowsThePointerPastTheThreshold) {
    WorldScene s;
    s.t.ui.dragThreshold = 20.0f;
    // A press that moves less than the threshold remains an ordinary click: 10 px against 20 gives
    // no drag events at all.
    s.t.play(ScriptedInput().drag({600, 600}, {610, 600}, 0.0, 0.05, 2));  // 10 px: below the threshold
    EXPECT_EQ(s.recorder->events, (Events{"down", "up", "click"}));

    s.recorder->events.clear();
    // The 300 px path in three moves passes the threshold of 20. Unlike the drag between two
    // buttons, this one also ends in a click, because x = 600 and x = 900 both lie on the cube's
    // half of the screen.
    s.t.play(ScriptedInput().drag({600, 600}, {900, 600}, 0.0, 0.1, 3));
    EXPECT_EQ(s.recorder->events, (Events{"down", "dragBegin", "drag", "drag", "drag", "up", "dragEnd", "click"}));
    // The last event is the click, which still carries the place of the press next to the place of
    // the release.
    EXPECT_EQ(s.recorder->last.pressPosition, glm::vec2(600, 600));
    EXPECT_EQ(s.recorder->last.position, glm::vec2(900, 600));
}

TEST(UiSlider, DraggingAlongTheSliderSetsItsValue) {
    UiTestWorld t;
    SceneObject& root = t.canvas("Settings");
    SceneObject& bar = t.widget(root, "Volume", {0, 0}, {1000, 60});  // x 40 .. 1040
    bar.addComponent<UiImage>();
    UiSlider* slider = bar.addComponent<UiSlider>();
    SceneObject& fill = t.world.createObject("Fill", &bar.transform());
    UiRect* fillRect = fill.addComponent<UiRect>();
    // With no size of its own the fill takes its extent from its anchors alone, so moving
    // anchorMax.x is enough to show the value.
    fillRect->sizeDelta = glm::vec2(0.0f);
    slider->fillRect = fillRect;
    std::vector<float> reported;
    slider->onValueChanged.addListener([&](float v) { reported.push_back(v); });

    const float y = 960.0f;
    // The value is the pointer's share of the bar's width: (140 - 40) / 1000 = 0.1 at the press
    // and (790 - 40) / 1000 = 0.75 at the release.
    t.play(ScriptedInput().drag({140, y}, {790, y}, 0.0, 0.1, 5));
    EXPECT_NEAR(slider->value, 0.75f, 1e-5f);
    ASSERT_FALSE(reported.empty());
    EXPECT_NEAR(reported.front(), 0.1f, 1e-5f) << "the press itself sets the value";
    EXPECT_NEAR(reported.back(), 0.75f, 1e-5f);
    EXPECT_NEAR(fillRect->anchorMax.x, 0.75f, 1e-5f);
    // Recomputes the screen rectangles from the current anchors before one is read: 40 + 0.75 *
    // 1000 = 790.
    t.ui.layout();
    EXPECT_NEAR(fillRect->screenRect().max.x, 790.0f, 1e-3f);

    // Whole numbers 0..10; the drag leaves the bar to the right and clamps.
    slider->wholeNumbers = true;
    slider->maxValue = 10.0f;
    // Going back to 0 is itself a change and is reported, so the list is cleared after it and not
    // before.
    slider->setValue(0.0f);
    reported.clear();
    t.play(ScriptedInput().drag({140, y}, {1200, y}, 0.0, 0.1, 5));
    EXPECT_FLOAT_EQ(slider->value, 10.0f);
    // Every value reported on the way has to be whole, not just the final one.
    for (float v : reported) EXPECT_FLOAT_EQ(v, std::round(v));

    // Not interactable: a drag changes nothing.
    slider->interactable = false;
    // An interactable slider would go to about 5 here, since (500 - 40) / 1000 * 10 = 4.6, so the
    // 10 left over from the last drag shows that the input was ignored.
    t.play(ScriptedInput().drag({140, y}, {500, y}, 0.0, 0.1, 5));
    EXPECT_FLOAT_EQ(slider->value, 10.0f);
}

TEST(UiSlider, SetValueClampsAndNotifiesOnlyOnChange) {
    UiTestWorld t;
    SceneObject& root = t.canvas("Hud");
    SceneObject& bar = t.widget(root, "Progress", {0, 0}, {100, 10});
    UiSlider* slider = bar.addComponent<UiSlider>();
    slider->maxValue = 30.0f;
    int notified = 0;
    slider->onValueChanged.addListener([&](float) { ++notified; });
    // The count rises for 12, for 45 (clamped to 30) and for -1 (clamped to 0), which makes 3. The
    // repeated 12 and the silent 15 add nothing, and 15 of 30 gives the normalized 0.5.
    slider->setValue(12.0f);
    slider->setValue(12.0f);
    EXPECT_EQ(notified, 1);
    slider->setValue(45.0f);
    EXPECT_FLOAT_EQ(slider->value, 30.0f);
    slider->setValue(-1.0f);
    EXPECT_FLOAT_EQ(slider->value, 0.0f);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.0f);
    slider->setValueWithoutNotify(15.0f);
    EXPECT_EQ(notified, 3);
    EXPECT_FLOAT_EQ(slider->normalizedValue(), 0.5f);
}
