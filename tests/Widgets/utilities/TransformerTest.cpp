/*
 * Checks a component that moves, turns and scales its object to a target over a given time, in
 * local or world space, through the transform or a rigid body. A move call stores the targets, the
 * frames that follow advance a factor from 0 to 1 on the game clock, and completion places the
 * final pose before the event and the callback run. The tests step by 1/16 s, so a 0.25 s move
 * takes four frames and most poses can be compared exactly. One component runs one move at a time:
 * a new call takes over from the last pose.
 */
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "Widgets/Transformer.h"

#include "UtilitiesFixture.h"

using namespace engine;
using utilitiestest::UtilitiesWorld;

namespace {

constexpr float kStep = 1.0f / 16.0f;  // exact in binary: four steps make 0.25 s

// The dot product of two unit quaternions is the cosine of half the angle between them, hence the
// factor 2. Its absolute value is taken because q and -q are the same rotation, and the cap at 1
// keeps a rounding excess from making acos return NaN.
float angleBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

class TransformerTest : public UtilitiesWorld {
protected:
    // Hands back the object through the reference as well, since the tests read the pose from it
    // and not from the component.
    Transformer& make(SceneObject*& object) {
        object = &world.createObject("Hat");
        return *object->addComponent<Transformer>();
    }
};

}  // namespace

TEST_F(TransformerTest, InterpolatesEachChosenPartLinearlyAndLandsOnTheTargetsWhenTheTimeIsUp) {
    SceneObject* o = nullptr;
    Transformer& t = make(o);
    int hooks = 0;
    t.onComplete.addListener([&] { ++hooks; });
    t.MoveToTransform(true, true, true, {4.0f, 8.0f, -4.0f}, {0.0f, 90.0f, 0.0f}, {3.0f, 3.0f, 3.0f}, 0.25f, false);
    ASSERT_TRUE(t.IsTransforming());

    for (int i = 1; i <= 3; ++i) {
        frame(kStep);
        // The factor is elapsed time over duration: after one frame 0.0625 / 0.25 = 0.25, which
        // puts the object at (1, 2, -1) with scale 1.5.
        const float f = 0.25f * static_cast<float>(i);
        EXPECT_FLOAT_EQ(t.LerpFactor(), f);
        EXPECT_EQ(o->transform().localPosition(), glm::vec3(4.0f, 8.0f, -4.0f) * f) << "frame " << i;
        EXPECT_EQ(o->transform().localScale(), glm::vec3(1.0f + 2.0f * f)) << "frame " << i;
        // Normalised linear interpolation: halfway between 0 and 90 degrees is exactly 45.
        if (i == 2) {
            // Only the midpoint is checked, because it follows from symmetry. At a quarter of the
            // time the normalised blend is at about 21.6 degrees, not 22.5.
            EXPECT_NEAR(o->transform().localEulerAngles().y, 45.0f, 1e-3f);
        }
        EXPECT_EQ(hooks, 0);
    }
    frame(kStep);  // 0.25 s accumulated
    EXPECT_FALSE(t.IsTransforming());
    EXPECT_EQ(hooks, 1);
    EXPECT_EQ(o->transform().localPosition(), glm::vec3(4.0f, 8.0f, -4.0f));
    EXPECT_EQ(o->transform().localScale(), glm::vec3(3.0f));
    // Compared as an angle, since the same rotation can be read back with rounding or with all
    // signs flipped.
    EXPECT_LT(angleBetween(o->transform().localRotation(), glm::quat(glm::radians(glm::vec3(0, 90, 0)))), 1e-3f);
    frames(4, kStep);
    EXPECT_EQ(hooks, 1) << "the hook fires once";
}

TEST_F(TransformerTest, WorldSpaceMovesIgnoreTheParentAndUnchosenPartsStayPut) {
    SceneObject& parent = world.createObject("Parent");
    parent.transform().setPosition({10.0f, 0.0f, 0.0f});
    // The parent is both shifted and turned, so a target mistaken for a local one would end at
    // (10, 5, 0) in the world.
    parent.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    SceneObject& o = world.createObject("Hat", &parent.transform());
    o.transform().setLocalScale(glm::vec3(2.0f));
    const glm::quat rotationBefore = o.transform().rotation();
    auto* t = o.addComponent<Transformer>();
    // The rotation and scale passed here differ from the current ones on purpose: their flags are
    // false, so the values must have no effect.
    t->MoveToGlobalTransform(true, false, false, {0.0f, 5.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, glm::vec3(9.0f), 0.25f);
    frames(4, kStep);
    EXPECT_NEAR(glm::distance(o.transform().position(), glm::vec3(0.0f, 5.0f, 0.0f)), 0.0f, 1e-4f);
    EXPECT_LT(angleBetween(o.transform().rotation(), rotationBefore), 1e-3f);
    EXPECT_EQ(o.transform().localScale(), glm::vec3(2.0f));
}

TEST_F(TransformerTest, CompletionDeactivatesThenRunsTheHookThenTheCallbackWithTheFinalPoseInPlace) {
    SceneObject* o = nullptr;
    Transformer& t = make(o);
    // The object is switched off before the event, so listeners see it inactive. The event and the
    // callback must still run although their component is no longer active.
    t.SetDeactivateOnCompletion(true);
    std::vector<std::string> order;
    t.onComplete.addListener([&] {
        order.push_back(std::string("hook active=") + (o->activeSelf() ? "1" : "0") +
                        " x=" + std::to_string(static_cast<int>(o->transform().localPosition().x)));
    });
    t.MoveToTransform(true, false, false, {6.0f, 0.0f, 0.0f}, {}, glm::vec3(1.0f), 0.25f, false,
                      [&] { order.push_back("callback x=" + std::to_string(static_cast<int>(o->transform().localPosition().x))); });
    frames(4, kStep);
    // One list records both calls, which pins their order as well as the pose each of them sees.
    EXPECT_EQ(order, (std::vector<std::string>{"hook active=0 x=6", "callback x=6"}));
}

TEST_F(TransformerTest, ACallbackMayChainTheNextMoveFromTheFinalPose) {
    SceneObject* o = nullptr;
    Transformer& t = make(o);
    int done = 0;
    t.MoveToTransform(true, false, false, {4.0f, 0.0f, 0.0f}, {}, glm::vec3(1.0f), 0.25f, false, [&] {
        ++done;
        // Called from inside the completion of the first move. That move must be cleared before
        // its callback runs, or clearing it afterwards would wipe out the one started here.
        t.MoveToTransform(true, false, false, {4.0f, 4.0f, 0.0f}, {}, glm::vec3(1.0f), 0.25f, false, [&] { ++done; });
    });
    frames(4, kStep);
    EXPECT_EQ(done, 1);
    EXPECT_TRUE(t.IsTransforming());
    // Half of the second move: y is at 2 and x holds at 4, where it would have dropped had the
    // start pose been taken from before the first move.
    frames(2, kStep);
    EXPECT_EQ(o->transform().localPosition(), glm::vec3(4.0f, 2.0f, 0.0f)) << "the second move starts where the first ended";
    frames(2, kStep);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(o->transform().localPosition(), glm::vec3(4.0f, 4.0f, 0.0f));
}

TEST_F(TransformerTest, PausedTimeHoldsAMoveAndAZeroTimeMoveLandsNextFrameEvenWhilePaused) {
    SceneObject* o = nullptr;
    Transformer& t = make(o);
    // The move runs on scaled time, so at scale 0 each frame adds nothing and the factor stays at
    // 0.
    world.time().timeScale = 0.0f;
    t.MoveToTransform(true, false, false, {2.0f, 0.0f, 0.0f}, {}, glm::vec3(1.0f), 0.5f, false);
    frames(5, kStep);
    EXPECT_TRUE(t.IsTransforming());
    EXPECT_EQ(o->transform().localPosition(), glm::vec3(0.0f));

    int hooks = 0;
    t.onComplete.addListener([&] { ++hooks; });
    // Issued while the first move is still held. With no duration the factor can't be computed by
    // division, as 0 / 0 is NaN, so the move has to count as finished on its first frame.
    t.MoveToTransform(true, false, false, {2.0f, 0.0f, 0.0f}, {}, glm::vec3(1.0f), 0.0f, false);
    frame(kStep);
    EXPECT_EQ(o->transform().localPosition(), glm::vec3(2.0f, 0.0f, 0.0f)) << "no NaN from 1 / 0 times a paused frame";
    EXPECT_EQ(hooks, 1);
}

TEST_F(TransformerTest, StoppingOrChoosingNothingLeavesTheObjectWhereItIs) {
    SceneObject* o = nullptr;
    Transformer& t = make(o);
    int hooks = 0;
    t.onComplete.addListener([&] { ++hooks; });
    t.MoveToTransform(true, false, false, {4.0f, 0.0f, 0.0f}, {}, glm::vec3(1.0f), 0.25f, false);
    frame(kStep);
    t.StopTransformation();
    frames(8, kStep);
    // One of the four frames ran, so x rests at 4 * 0.25 = 1. Stopping neither snaps to the target
    // nor returns to the start.
    EXPECT_EQ(o->transform().localPosition(), glm::vec3(1.0f, 0.0f, 0.0f));
    // With no part chosen no move starts, so there is also no completion and the hook stays
    // silent.
    t.MoveToTransform(false, false, false, {9.0f, 0.0f, 0.0f}, {}, glm::vec3(1.0f), 0.25f, false);
    EXPECT_FALSE(t.IsTransforming());
    frames(8, kStep);
    EXPECT_EQ(hooks, 0);
}

TEST_F(TransformerTest, RigidBodyMovesReachTheLocalTargetThroughTheParent) {
    world.getOrAddSystem<PhysicsSystem>();
    SceneObject& parent = world.createObject("Wearer");
    parent.transform().setPosition({10.0f, 0.0f, 0.0f});
    SceneObject& o = inactiveObject("Hat");
    o.transform().setParent(&parent.transform(), false);
    auto* body = o.addComponent<Rigidbody>();
    // A kinematic body is driven by the positions given to it and not by gravity, so it holds its
    // height between moves.
    body->isKinematic = true;
    o.addComponent<BoxCollider>();
    auto* t = o.addComponent<Transformer>();
    o.setActive(true);
    t->MoveToTransform(true, false, false, {0.0f, 2.0f, 0.0f}, {}, glm::vec3(1.0f), 0.25f, false, {}, true);
    // The local target (0, 2, 0) has to be converted through the parent at x = 10, because a body
    // is positioned in world space.
    frames(5, kStep);  // the last move is carried out by the next physics step
    EXPECT_FALSE(t->IsTransforming());
    EXPECT_NEAR(glm::distance(body->position(), glm::vec3(10.0f, 2.0f, 0.0f)), 0.0f, 1e-4f);
    EXPECT_TRUE(log.texts(LogLevel::Warning).empty());

    SceneObject* plain = nullptr;
    Transformer& noBody = make(plain);
    noBody.MoveToTransform(true, false, false, {1.0f, 0.0f, 0.0f}, {}, glm::vec3(1.0f), 0.25f, false, {}, true);
    // The warning is there before a frame has run, so it comes from the call itself, and only
    // once. The move still goes ahead on the transform.
    EXPECT_EQ(log.texts(LogLevel::Warning),
              (std::vector<std::string>{"Transformer on Hat (SceneObject) was asked to move its Rigidbody but has none; "
                                        "moving the transform."}));
    frames(4, kStep);
    EXPECT_EQ(plain->transform().localPosition(), glm::vec3(1.0f, 0.0f, 0.0f));
}
