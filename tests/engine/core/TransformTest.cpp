/*
 * Checks transforms against poses worked out by hand: composition through a parent, changes of
 * parent, lookups among children, aiming and the matrices. Each test builds a small hierarchy in
 * its own world, sets local or world values and reads the other kind back. The expected numbers
 * rest on +Z as forward, +Y as up and angles in degrees.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/World.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

using namespace engine;

namespace {
// Compares each axis by itself, since rotations through quaternions leave small rounding errors.
void expectNear(const glm::vec3& a, const glm::vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}
}  // namespace

TEST(Transform, WorldPoseComposesParentRotationScaleAndPosition) {
    World world;
    Transform& parent = world.createObject("p").transform();
    parent.setLocalPosition({1, 0, 0});
    parent.setLocalEulerAngles({0, 90, 0});  // +Z turns to +X
    parent.setLocalScale(glm::vec3(2));
    Transform& child = world.createObject("c", &parent).transform();
    child.setLocalPosition({0, 0, 1});
    // The local point (0, 0, 1) is scaled by 2 to (0, 0, 2), turned to (2, 0, 0) and moved by (1,
    // 0, 0), which gives (3, 0, 0). Any other order of the three steps gives another point. The
    // inverse below must undo them in reverse.
    expectNear(child.position(), {3, 0, 0});
    expectNear(child.forward(), {1, 0, 0});
    expectNear(child.lossyScale(), {2, 2, 2});
    expectNear(parent.inverseTransformPoint(child.position()), {0, 0, 1});
}

TEST(Transform, EulerAnglesRoundTripInDegrees) {
    World world;
    Transform& t = world.createObject("t").transform();
    // Three different angles, so that swapped axes would show. The pitch stays away from 90
    // degrees, where several sets of angles describe the same rotation and a round trip need not
    // return the same numbers.
    t.setEulerAngles({30, 45, 10});
    expectNear(t.eulerAngles(), {30, 45, 10});
}

TEST(Transform, ReparentKeepsTheWorldPoseOrTheLocalPose) {
    World world;
    Transform& a = world.createObject("a").transform();
    a.setPosition({5, 0, 0});
    Transform& b = world.createObject("b").transform();
    b.setPosition({1, 2, 3});
    // With true the world position stays and the local one is worked out again: 1 - 5 = -4 on x.
    // With false, further down, the local position stays, so x becomes 5 + 1 = 6.
    b.setParent(&a, true);
    expectNear(b.position(), {1, 2, 3});
    expectNear(b.localPosition(), {-4, 2, 3});
    Transform& c = world.createObject("c").transform();
    c.setPosition({1, 0, 0});
    c.setParent(&a, false);
    expectNear(c.position(), {6, 0, 0});
}

TEST(Transform, RefusesToParentUnderItsOwnChild) {
    World world;
    Transform& a = world.createObject("a").transform();
    Transform& b = world.createObject("b", &a).transform();
    LogCapture log;
    // Accepting this would close a loop between a and b, and a walk up the parents would never
    // reach a root. The call is refused without changing the hierarchy.
    a.setParent(&b);
    EXPECT_EQ(a.parent(), nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Error, "Cannot parent a under its own child b."));
}

TEST(Transform, ChildLookupsByIndexNamePathAndSiblingOrder) {
    World world;
    Transform& root = world.createObject("root").transform();
    Transform& a = world.createObject("a", &root).transform();
    Transform& b = world.createObject("b", &root).transform();
    Transform& deep = world.createObject("deep", &a).transform();
    EXPECT_EQ(root.child(1), &b);
    // An index outside the children gives null on either side, so callers can probe without
    // checking the count first.
    EXPECT_EQ(root.child(2), nullptr);
    EXPECT_EQ(root.child(-1), nullptr);
    EXPECT_EQ(root.find("a/deep"), &deep);
    // find() follows the path from the direct children, so a bare name does not reach a
    // grandchild; findRecursive() does.
    EXPECT_EQ(root.find("deep"), nullptr);
    EXPECT_EQ(root.findRecursive("deep"), &deep);
    b.setAsFirstSibling();
    EXPECT_EQ(root.child(0), &b);
    // Moving b to the front shifts a from 0 to 1: sibling indices change when other siblings move,
    // so they should not be kept.
    EXPECT_EQ(a.siblingIndex(), 1);
}

TEST(Transform, LookAtTurnsForwardToTheTarget) {
    World world;
    Transform& t = world.createObject("t").transform();
    t.setPosition({1, 1, 1});
    // The argument is a point in the world, not a direction: from (1, 1, 1) to (1, 1, 5) is +Z.
    // The next target lies at (-4, 0, 0) from the object, which gives -X.
    t.lookAt({1, 1, 5});
    expectNear(t.forward(), {0, 0, 1});
    t.lookAt({-3, 1, 1});
    expectNear(t.forward(), {-1, 0, 0});
    expectNear(t.up(), {0, 1, 0});
}

TEST(Transform, LocalMatrixIsTranslationTimesRotationTimesScale) {
    struct Pose {
        glm::vec3 position, euler, scale;
    };
    const Pose poses[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{1.5f, -2, 3}, {30, 45, 60}, {1, 1, 1}},
        {{-4, 0.25f, 7}, {-90, 10, 170}, {2, 0.5f, 3}},
        {{0, 9, -7}, {45, 180, 0}, {-1, 1, 1}},  // a mirrored axis
    };
    World world;
    SceneObject& parent = world.createObject("parent");
    SceneObject& child = world.createObject("child", &parent.transform());
    for (const Pose& p : poses) {
        Transform& t = child.transform();
        t.setLocalPosition(p.position);
        t.setLocalEulerAngles(p.euler);
        t.setLocalScale(p.scale);
        // Read from right to left as applied to a point: scale, then rotation, then translation.
        // The rotation is taken from the transform itself, so this checks how the matrix is put
        // together and not how angles are converted.
        const glm::mat4 expected = glm::scale(glm::translate(glm::mat4(1.0f), p.position) * glm::mat4_cast(t.localRotation()), p.scale);
        const glm::mat4 m = t.localMatrix();
        // glm indexes the column first, so m[3] holds the translation.
        for (int c = 0; c < 4; ++c)
            for (int r = 0; r < 4; ++r) EXPECT_NEAR(m[c][r], expected[c][r], 1e-6f) << "column " << c << " row " << r;
        // The world matrix moves the origin to the world position.
        parent.transform().setPosition({1, 2, 3});
        // The w of 1 makes the translation count. The parent only moves, so the second pose, for
        // example, ends up at (1.5, -2, 3) + (1, 2, 3) = (2.5, 0, 6).
        EXPECT_LT(glm::distance(glm::vec3(t.localToWorldMatrix() * glm::vec4(0, 0, 0, 1)), t.position()), 1e-5f);
    }
}
