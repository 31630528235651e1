/*
 * Checks that a vertical layout stacks its active children that have a UiRect from the top down,
 * centring them and keeping their heights.
 */
#include <gtest/gtest.h>

#include "engine/ui/UiVerticalLayout.h"
#include "UiTestWorld.h"

using namespace engine;
using namespace engine::ui;
using uitest::UiTestWorld;

TEST(UiVerticalLayout, StacksActiveChildrenTopDownWithSpacingAndPadding) {
    UiTestWorld t;
    SceneObject& root = t.canvas("Panel");
    SceneObject& list = t.world.createObject("List", &root.transform());
    list.addComponent<UiRect>()->placeAt({0.5f, 0.5f}, {0, 0}, {800, 1000});
    auto* layout = list.addComponent<UiVerticalLayout>();
    layout->spacing = 20.0f;
    layout->padding = 50.0f;
    const float heights[] = {100.0f, 150.0f, 120.0f, 80.0f};
    std::vector<UiRect*> rects;
    for (int i = 0; i < 4; ++i) {
        SceneObject& row = t.world.createObject("Row" + std::to_string(i), &list.transform());
        rects.push_back(row.addComponent<UiRect>());
        // The odd anchor and offset must not survive: the layout replaces the position, while the
        // height is used as given.
        rects.back()->placeAt({0.0f, 0.0f}, {33, 44}, {300, heights[i]});
    }
    // An inactive row takes neither height nor spacing, and a child without a UiRect is passed
    // over.
    rects[1]->sceneObject().setActive(false);
    t.world.createObject("NoRect", &list.transform());
    t.frame();

    // The list spans y 460 .. 1460 on the 1920 px screen; rows hang from its top edge.
    struct Expect {
        int row;
        float top, bottom;
    } expected[] = {{0, 1410, 1310}, {2, 1290, 1170}, {3, 1150, 1070}};
    // Row 0 starts at 1460 - 50 = 1410 and ends at 1310. Row 2 follows 20 lower at 1290.
    for (const Expect& e : expected) {
        const PixelRect r = rects[e.row]->screenRect();
        EXPECT_NEAR(r.max.y, e.top, 1e-3f) << "row " << e.row;
        EXPECT_NEAR(r.min.y, e.bottom, 1e-3f) << "row " << e.row;
        EXPECT_NEAR(r.center().x, 540.0f, 1e-3f) << "row " << e.row << " is centred";
    }
}
