/*
 * Checks where UI rectangles end up in pixels, first through the layout formula and the canvas
 * scale alone, then through whole trees in a test world. The table tests call UiRect::layout and
 * Canvas::computeScaleFactor directly. The others build objects under a canvas, in some cases
 * change the screen size on the test input, run a frame or just a layout, and read the resulting
 * rectangles or layers. In these pixel rectangles y grows upwards, so a widget at the top has the
 * larger y.
 */
#include <gtest/gtest.h>

#include "UiTestWorld.h"
#include "engine/core/Layers.h"
#include "engine/ui/UiLandscapeRect.h"

#include <cmath>

using namespace engine;
using namespace engine::ui;
using uitest::UiTestWorld;

namespace {
// Failures are reported at the lines in here and not at the caller, so what has to tell which case
// went wrong.
void expectRect(const PixelRect& actual, glm::vec2 min, glm::vec2 max, const std::string& what) {
    EXPECT_NEAR(actual.min.x, min.x, 1e-3f) << what;
    EXPECT_NEAR(actual.min.y, min.y, 1e-3f) << what;
    EXPECT_NEAR(actual.max.x, max.x, 1e-3f) << what;
    EXPECT_NEAR(actual.max.y, max.y, 1e-3f) << what;
}
}  // namespace

TEST(UiRectLayout, PlacesTheRectangleFromAnchorsPivotPositionSizeAndScale) {
    struct Case {
        const char* what;
        PixelRect parent;
        // Pixels per layout unit; it scales position and size, but not the parent, which is
        // already in pixels.
        float unit;
        // The position is the offset of the pivot from the anchor point, and sizeDelta is added to
        // the span between the two anchors. Stretched over 1000 x 500, a delta of -20 leaves 980 x
        // 480, which the centred pivot turns into an inset of 10 on all sides.
        glm::vec2 anchorMin, anchorMax, pivot, position, sizeDelta, scale;
        glm::vec2 min, max;
    };
    const PixelRect screen{{0, 0}, {1000, 500}};
    const Case cases[] = {
        {"centred", screen, 1, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {1, 1}, {450, 225}, {550, 275}},
        {"stretched with 10 inset", screen, 1, {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -20}, {1, 1}, {10, 10}, {990, 490}},
        {"top-right corner", screen, 1, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50}, {1, 1}, {880, 420}, {980, 470}},
        {"top-right corner, 2 px per unit", screen, 2, {1, 1}, {1, 1}, {1, 1}, {-20, -30}, {100, 50}, {1, 1},
         {760, 340}, {960, 440}},
        {"half scale about the pivot", screen, 1, {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {.5f, .5f},
         {475, 237.5f}, {525, 262.5f}},
        {"top bar", screen, 1, {0, 1}, {1, 1}, {.5f, 1}, {0, 0}, {0, 80}, {1, 1}, {0, 420}, {1000, 500}},
        {"inside an offset parent", {{100, 200}, {300, 400}}, 1, {0, 0}, {0, 0}, {0, 0}, {10, 10}, {20, 20}, {1, 1},
         {110, 210}, {130, 230}},
    };
    for (const Case& c : cases) {
        // For the corner at 2 px per unit: the anchor is (1000, 500), the position moves it by
        // (-40, -60) to (960, 440), and the size is 200 x 100. With the pivot at the top right,
        // that point is the maximum and (760, 340) the minimum.
        const PixelRect r = UiRect::layout(c.parent, glm::vec2(c.unit), c.anchorMin, c.anchorMax, c.pivot, c.position,
                                           c.sizeDelta, c.scale);
        expectRect(r, c.min, c.max, c.what);
    }
}

TEST(CanvasScale, BlendsWidthAndHeightRatiosInLogSpace) {
    struct Case {
        glm::vec2 screen;
        // 0 follows the width ratio alone and 1 the height ratio alone; values between weight the
        // two as exponents. On 1920 x 1080 at 0.5 the ratios 16/9 and 9/16 cancel to 1, where a
        // plain average would give about 1.17.
        float match;
        float expected;
    };
    // Reference 1080 x 1920.
    const Case cases[] = {
        {{1080, 1920}, 0.0f, 1.0f},
        {{720, 1280}, 0.0f, 720.0f / 1080.0f},
        {{1920, 1080}, 0.0f, 1920.0f / 1080.0f},
        {{1920, 1080}, 1.0f, 1080.0f / 1920.0f},
        {{1920, 1080}, 0.5f, std::sqrt((1920.0f / 1080.0f) * (1080.0f / 1920.0f))},
        {{1536, 2048}, 0.5f, std::sqrt((1536.0f / 1080.0f) * (2048.0f / 1920.0f))},
        {{1536, 2048}, 0.25f, std::pow(1536.0f / 1080.0f, 0.75f) * std::pow(2048.0f / 1920.0f, 0.25f)},
    };
    Canvas canvas;
    for (const Case& c : cases) {
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.computeScaleFactor(c.screen), c.expected, 1e-4f) << c.screen.x << "x" << c.screen.y;
    }
    // In this mode the scale is the fixed factor whatever the screen size; the match value left
    // over from the last case must not matter.
    canvas.scaleMode = CanvasScaleMode::ConstantPixelSize;
    canvas.scaleFactor = 2.0f;
    EXPECT_FLOAT_EQ(canvas.computeScaleFactor({1920, 1080}), 2.0f);
    EXPECT_FLOAT_EQ(canvas.computeScaleFactor({720, 1280}), 2.0f);
}

TEST(CanvasScale, AReferenceThatFollowsOrientationTurnsWithTheScreen) {
    struct Case {
        glm::vec2 screen;
        float match;
        float expected;
    };
    // Reference 1080 x 1920, read as 1920 x 1080 on a landscape screen.
    const Case cases[] = {
        {{540, 960}, 0.0f, 0.5f},
        {{960, 540}, 0.0f, 0.5f},               // width-matched, yet the short side still fits
        {{960, 540}, 1.0f, 0.5f},
        {{1280, 540}, 0.0f, 1280.0f / 1920.0f},  // an ultra-wide window: the long side leads
        {{1080, 1080}, 0.0f, 1.0f},              // square reads as portrait: no turn
    };
    Canvas canvas;
    // Without this, the 960 x 540 screen at match 0 would be measured against a width of 1080 and
    // give 0.89 instead of 0.5.
    canvas.followOrientation = true;
    for (const Case& c : cases) {
        canvas.matchWidthOrHeight = c.match;
        EXPECT_NEAR(canvas.computeScaleFactor(c.screen), c.expected, 1e-4f) << c.screen.x << "x" << c.screen.y;
    }
    // The turn works both ways: on this portrait screen 1920 x 1080 is read as 1080 x 1920, and
    // both ratios are 0.5.
    canvas.referenceResolution = {1920, 1080};  // a landscape reference turns on a portrait screen
    EXPECT_NEAR(canvas.computeScaleFactor({540, 960}), 0.5f, 1e-4f);
}

TEST(UiLayout, ALandscapePlacementTakesOverWhileTheScreenIsWiderThanTall) {
    // Half the 1080 x 1920 reference in both directions, so one unit is half a pixel.
    UiTestWorld t({540, 960});
    SceneObject& root = t.canvas("Menu");
    root.getComponent<Canvas>()->followOrientation = true;
    SceneObject& hint = t.world.createObject("Hint", &root.transform());
    // Held inactive while it is built, so that it becomes active with both placements already
    // filled in.
    hint.setActive(false);
    UiRect* rect = hint.addComponent<UiRect>();
    rect->placeAt({0.5f, 0.22f}, {0.0f, 0.0f}, {1000.0f, 160.0f});
    // placeAt also puts the pivot at the anchor, here {0.5, 0.22}. Centring it has to come after
    // that call, or it would be overwritten and the rectangle's centre would miss the anchor
    // point.
    rect->pivot = {0.5f, 0.5f};
    auto* landscape = hint.addComponent<UiLandscapeRect>();
    landscape->anchorMin = landscape->anchorMax = {0.5f, 0.4f};  // only the anchors move
    hint.setActive(true);

    struct Step {
        glm::ivec2 screen;
        glm::vec2 centre;  // pixels
    };
    // 1000 x 160 units at half scale: 500 x 80 pixels, centred on the anchor point.
    const Step steps[] = {{{540, 960}, {270.0f, 0.22f * 960.0f}},
                          {{960, 540}, {480.0f, 0.4f * 540.0f}},
                          {{540, 960}, {270.0f, 0.22f * 960.0f}}};
    // The third step returns to portrait, which shows that the original anchors were kept and are
    // put back, not lost to the landscape ones.
    for (const Step& s : steps) {
        t.input.state().setScreenSize(s.screen);
        t.frame();
        const PixelRect r = rect->screenRect();
        EXPECT_NEAR(r.center().x, s.centre.x, 0.01f) << s.screen.x << "x" << s.screen.y;
        EXPECT_NEAR(r.center().y, s.centre.y, 0.01f) << s.screen.x << "x" << s.screen.y;
        EXPECT_NEAR(r.size().x, 500.0f, 0.01f) << "the size was left out, so it stays";
    }

    // A screen turned while the widget was hidden is placed before it is next laid out.
    hint.setActive(false);
    t.input.state().setScreenSize({960, 540});
    t.frame();
    hint.setActive(true);
    // Only a layout runs after the widget is shown, not a full frame. The centre must already be
    // at 0.4 * 540 = 216; leftover portrait anchors would put it at 118.8.
    t.ui.layout();
    EXPECT_NEAR(rect->screenRect().center().y, 0.4f * 540.0f, 0.01f);
}

TEST(UiLayout, CornerWidgetsStayInTheirCornersOnPhonesAndTablets) {
    UiTestWorld t;
    SceneObject& root = t.canvas("HUD");
    root.getComponent<Canvas>()->matchWidthOrHeight = 0.5f;
    SceneObject& pause = t.world.createObject("Pause", &root.transform());
    UiRect* topRight = pause.addComponent<UiRect>();
    topRight->placeAt({1, 1}, {-40, -40}, {200, 100});
    SceneObject& funds = t.world.createObject("Funds", &root.transform());
    UiRect* bottomLeft = funds.addComponent<UiRect>();
    bottomLeft->placeAt({0, 0}, {30, 60}, {300, 80});
    SceneObject& label = t.world.createObject("Label", &pause.transform());
    UiRect* inset = label.addComponent<UiRect>();
    // Filling the parent with an inset of 10 and 5 makes the label depend on the rectangle of
    // Pause, so it checks that parents are laid out before their children.
    inset->stretch({10, 5});

    const glm::vec2 screens[] = {{1080, 2340}, {2340, 1080}, {1536, 2048}};
    for (glm::vec2 s : screens) {
        t.input.state().setScreenSize(glm::ivec2(s));
        t.ui.layout();
        // The square root is the even blend for a match of 0.5. 1080 x 2340 and 2340 x 1080 both
        // give about 1.104, because only the product of the two sides counts.
        const float k = std::sqrt((s.x / 1080.0f) * (s.y / 1920.0f));
        const std::string what = std::to_string(int(s.x)) + "x" + std::to_string(int(s.y));
        // The corner offset scales along with the widget: 40 units in from the right and top edges
        // are 40 * k pixels.
        const glm::vec2 trMax{s.x - 40 * k, s.y - 40 * k};
        expectRect(topRight->screenRect(), trMax - glm::vec2(200, 100) * k, trMax, "top-right on " + what);
        expectRect(bottomLeft->screenRect(), glm::vec2(30, 60) * k, glm::vec2(330, 140) * k, "bottom-left on " + what);
        // Pause is 200 x 100 units, so the inset leaves the label between 190 and 10 units left of
        // its right edge, and between 95 and 5 below its top.
        expectRect(inset->screenRect(), trMax - glm::vec2(190, 95) * k, trMax - glm::vec2(10, 5) * k,
                   "inset child on " + what);
        // The child must see the canvas scale once, not multiplied again at each level of the
        // tree.
        EXPECT_NEAR(inset->unitScale().x, k, 1e-5f);
    }
}

TEST(UiLayout, CanvasPutsItsWholeTreeOnTheUiLayerAndSkipsInactiveBranches) {
    UiTestWorld t;
    SceneObject& root = t.canvas("Menu");
    SceneObject& panel = t.widget(root, "Panel", {0, 0}, {400, 400});
    // Sits two levels below the canvas, so the layer has to reach deeper than its direct children.
    SceneObject& later = t.widget(panel, "AddedLater", {0, 0}, {10, 10});
    SceneObject& hidden = t.widget(root, "Hidden", {0, 0}, {10, 10});
    // Switched off before the first frame; otherwise a layout would already have moved it to the
    // UI layer.
    hidden.setActive(false);
    SceneObject& outside = t.world.createObject("NotUi");
    t.frame();
    EXPECT_EQ(root.layer(), layers::kUI);
    EXPECT_EQ(panel.layer(), layers::kUI);
    EXPECT_EQ(later.layer(), layers::kUI);
    EXPECT_EQ(hidden.layer(), layers::kDefault) << "inactive branches are not laid out";
    EXPECT_EQ(outside.layer(), layers::kDefault);
}

TEST(UiLayout, NestedCanvasIsItsOwnFullScreenRoot) {
    UiTestWorld t;
    SceneObject& outer = t.canvas("Outer");
    // Only 100 x 100, so an inner canvas that took its size from its parent would be caught by the
    // checks below.
    SceneObject& small = t.widget(outer, "Small", {0, 0}, {100, 100});
    SceneObject& inner = t.world.createObject("Inner", &small.transform());
    inner.addComponent<Canvas>()->sortOrder = 3;
    UiRect* innerRect = inner.addComponent<UiRect>();
    SceneObject& child = t.world.createObject("Child", &inner.transform());
    UiRect* childRect = child.addComponent<UiRect>();
    // Without an inset the child fills whatever rectangle the inner canvas passes down, which
    // shows that the full screen is used for its children as well.
    childRect->stretch();
    t.ui.layout();
    expectRect(innerRect->screenRect(), {0, 0}, {1080, 1920}, "inner canvas");
    expectRect(childRect->screenRect(), {0, 0}, {1080, 1920}, "child of the inner canvas");
}
