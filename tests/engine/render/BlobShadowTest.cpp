/*
 * Checks the bounds and floor arithmetic behind blob shadows on plain values, without a GL
 * context.
 */
#include "engine/render/BlobShadowCaster.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

using namespace engine::render;

namespace {
const Bounds kUnitBox{glm::vec3(-0.5f), glm::vec3(0.5f)};
}

TEST(BlobShadow, TransformedBoundsOfARotatedBoxGrowByTheDiagonal) {
    // Turned 45 degrees about y, the unit box spans its diagonal in x, 2 * 0.5 * sqrt(2) = 1.414,
    // while its height stays 1.
    const glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), {1, 2, 3}), glm::radians(45.0f), {0, 1, 0});
    const Bounds w = transformBounds(kUnitBox, m);
    EXPECT_NEAR(w.size().x, std::sqrt(2.0f), 1e-4f);
    EXPECT_NEAR(w.size().y, 1.0f, 1e-4f);
    EXPECT_NEAR(w.centre().z, 3.0f, 1e-4f);
}

TEST(BlobShadow, SitsOnTheFloorUnderTheMeshAndFadesAsItRises) {
    RenderSettings s;
    s.floorHeight = 0.5f;
    s.shadowFadeHeight = 4.0f;
    const auto at = [&](float y) {
        return blobShadowFor(kUnitBox, glm::translate(glm::mat4(1.0f), {2.0f, y, -1.0f}), s);
    };
    // The box reaches 0.5 below its centre, so its bottom is at 1.0 - 0.5 = 0.5, the floor height.
    const auto standing = at(1.0f);  // bottom exactly on the floor
    ASSERT_TRUE(standing);
    EXPECT_EQ(standing->centre, glm::vec3(2.0f, 0.5f, -1.0f));
    EXPECT_FLOAT_EQ(standing->strength, 1.0f);
    const auto jumping = at(3.0f);  // 2 m up: half the fade height
    ASSERT_TRUE(jumping);
    EXPECT_FLOAT_EQ(jumping->strength, 0.25f);  // (1 - 0.5)^2
    EXPECT_GT(jumping->radius, standing->radius);
    EXPECT_FALSE(at(5.0f));   // 4 m above the floor: faded out
    // The top is at -0.1 + 0.5 = 0.4, under the floor at 0.5.
    EXPECT_FALSE(at(-0.1f));  // wholly below the floor
}
