/*
 * Steps a real world frame by frame and checks where position and look-at constraints leave the
 * object they are attached to. Each test builds its own World, attaches one constraint, fills its
 * source slots through SetSource, and reads the transform only after world.tick. Computed
 * positions and directions are compared with a tolerance of 1e-4, while an object that must not
 * move is compared exactly.
 */
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/constraints/LookAtConstraint.h"
#include "engine/constraints/PositionConstraint.h"
#include "engine/core/World.h"

using namespace engine;

namespace {
constexpr float kFrame = 1.0f / 60.0f;
}

TEST(PositionConstraint, FollowsTheWeightedMeanOfItsLiveSources) {
    World world;
    SceneObject& a = world.createObject("A");
    SceneObject& b = world.createObject("B");
    a.transform().setPosition({0, 0, 0});
    b.transform().setPosition({4, 0, 0});
    SceneObject& follower = world.createObject("Follower");
    auto* c = follower.addComponent<PositionConstraint>();
    c->translationOffset = {0, 1, 0};
    // The rows depend on their order, because the follower is not reset between them. The
    // half-weight row starts from the (4, 1, 0) left by the row before it and goes halfway to (0,
    // 1, 0), which gives (2, 1, 0). The row that destroys B has to stay last, since every row
    // passes b to SetSource.
    struct Case {
        const char* what;
        float weightA, weightB, constraintWeight;
        bool destroyB;
        glm::vec3 expected;
    } cases[] = {
        {"equal weights", 1, 1, 1, false, {2, 1, 0}},
        {"three to one", 3, 1, 1, false, {1, 1, 0}},
        {"a zero-weight source counts for nothing", 0, 1, 1, false, {4, 1, 0}},
        {"half the constraint's weight from (4, 1, 0)", 1, 0, 0.5f, false, {2, 1, 0}},
        {"a destroyed source drops out", 1, 1, 1, true, {0, 1, 0}},
    };
    for (const Case& k : cases) {
        c->sources.clear();
        // Slot 1 is filled before slot 0 on a list that was just cleared, so setting slots out of
        // order has to work too.
        c->SetSource(1, {&b, k.weightB});
        c->SetSource(0, {&a, k.weightA});
        c->weight = k.constraintWeight;
        if (k.destroyB) {
            world.destroy(&b);
            world.tick(kFrame);  // gone at the end of this frame
        }
        world.tick(kFrame);
        const glm::vec3 p = follower.transform().position();
        EXPECT_NEAR(glm::distance(p, k.expected), 0.0f, 1e-4f) << k.what;
    }
}

TEST(PositionConstraint, WithoutASourceThatCountsItStays) {
    World world;
    SceneObject& follower = world.createObject("Follower");
    follower.transform().setPosition({7, 7, 7});
    auto* c = follower.addComponent<PositionConstraint>();
    // The weight of 1 does not make this source count, because its reference is empty. Slots 0 and
    // 1 exist only because the list grew.
    c->SetSource(2, {{}, 1.0f});
    EXPECT_EQ(c->sources.size(), 3u) << "the list grows to the index";
    world.tick(kFrame);
    EXPECT_EQ(follower.transform().position(), glm::vec3(7, 7, 7));
}

TEST(LookAtConstraint, TurnsTheForwardAxisTowardsTheSource) {
    World world;
    SceneObject& target = world.createObject("Target");
    target.transform().setPosition({10, 0, 10});
    SceneObject& viewer = world.createObject("Viewer");
    auto* c = viewer.addComponent<LookAtConstraint>();
    c->SetSource(0, {&target, 1.0f});
    world.tick(kFrame);
    const glm::vec3 forward = viewer.transform().forward();
    EXPECT_NEAR(glm::dot(forward, glm::normalize(glm::vec3(1, 0, 1))), 1.0f, 1e-4f);

    c->constraintActive = false;
    // If the constraint still ran, the viewer would turn towards negative x and the dot product
    // below would drop to about -0.71.
    target.transform().setPosition({-10, 0, 0});
    world.tick(kFrame);
    EXPECT_NEAR(glm::dot(viewer.transform().forward(), glm::normalize(glm::vec3(1, 0, 1))), 1.0f, 1e-4f)
        << "an inactive constraint leaves the object alone";
}
