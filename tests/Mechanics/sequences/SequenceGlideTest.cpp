// How a sequence brings the camera rig (and a carried object) to its centre of attention before
// it starts: gliding, snapping, or at once.

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/camera/VirtualCamera.h"
#include "SequencesFixture.h"

namespace sequencestest {
namespace {

// Puts sequences through the level planner and checks where the camera rig and a carried object
// stand when each one starts. The usual path is to place objects with spot(), fill a sequence's
// fields, queue it, call GameStart() and let frames pass. GameStart() starts a sequence at once if
// it snaps or has no centre of attention; otherwise the start comes from later ticks, on arrival
// or when the rig is near enough. The rig begins at the origin, and the expected positions are
// worked out from there.
class Glide : public SequencesWorld {
protected:
    engine::SceneObject& spot(const char* name, glm::vec3 at) {
        engine::SceneObject& o = world.createObject(name);
        o.transform().setPosition(at);
        return o;
    }
    static void expectNear(glm::vec3 actual, glm::vec3 expected, const char* what) {
        EXPECT_NEAR(actual.x, expected.x, 1e-3f) << what;
        EXPECT_NEAR(actual.y, expected.y, 1e-3f) << what;
        EXPECT_NEAR(actual.z, expected.z, 1e-3f) << what;
    }
};

TEST_F(Glide, TheRigGlidesToTheCentreAndTheSequenceStartsOnArrival) {
    engine::SceneObject& centre = spot("Centre", {10.0f, 0.0f, 0.0f});
    int startHooks = 0;
    ScriptedSequence& s = sequence("Glider", [&](ScriptedSequence& q) {
        q.centerOfAttention = &centre;
        q.cameraPositionOffset = {0.0f, 2.0f, 0.0f};
        q.targetRotation = {0.0f, 90.0f, 0.0f};
        q.objectMovementSpeed = 0.5f;  // two seconds
        q.sequenceStartEvent.addListener([&] { ++startHooks; });
    });
    queue({{&s, 0.0f}});
    planner->GameStart();
    EXPECT_TRUE(s.IsGliding());
    EXPECT_EQ(s.starts, 0);

    // Progress grows by speed times frame time, 0.5 x 1/60, so 60 frames give 0.5. Half of the way
    // from the origin to centre plus offset, (10, 2, 0), is (5, 1, 0).
    run(1.0f);
    expectNear(rig->transform().position(), {5.0f, 1.0f, 0.0f}, "half way at one second");
    EXPECT_EQ(s.starts, 0);

    // 63 more frames make 123, three past the 120 of a full glide, which leaves room for rounding
    // in the summed progress.
    run(1.05f);
    expectNear(rig->transform().position(), {10.0f, 2.0f, 0.0f}, "arrived");
    const glm::quat expected = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    // A quaternion and its negative describe the same rotation, so the sign of the dot product is
    // dropped.
    EXPECT_NEAR(std::abs(glm::dot(rig->transform().rotation(), expected)), 1.0f, 1e-4f);
    EXPECT_EQ(s.starts, 1);
    EXPECT_EQ(startHooks, 1);
    EXPECT_FALSE(s.IsGliding());
}

TEST_F(Glide, ACentreWithinHalfAMetreStartsOnTheFirstFrame) {
    // The distance is sqrt(0.09 + 0.04), about 0.36 m. At speed 0.01 a full glide would take 100
    // seconds, so a start after one tick can come from closeness alone.
    engine::SceneObject& centre = spot("Centre", {0.3f, 0.0f, 0.2f});
    ScriptedSequence& s = sequence("Near", [&](ScriptedSequence& q) {
        q.centerOfAttention = &centre;
        q.objectMovementSpeed = 0.01f;
    });
    queue({{&s, 0.0f}});
    planner->GameStart();
    EXPECT_EQ(s.starts, 0);
    world.tick(kStep);
    EXPECT_EQ(s.starts, 1);
    expectNear(rig->transform().position(), {0.0f, 0.0f, 0.0f}, "the rig is not moved");
}

TEST_F(Glide, WithoutACentreOfAttentionTheSequenceStartsAtOnce) {
    ScriptedSequence& s = sequence("Anywhere");
    queue({{&s, 0.0f}});
    planner->GameStart();
    EXPECT_EQ(s.starts, 1);
}

TEST_F(Glide, DisabledMovementGlidesForASingleFrame) {
    // At the default speed one tick covers 60 x 1/60 = 1 m, and the sequence starts there, 59 m
    // short. With this flag set, a start does not mean that the rig has arrived.
    engine::SceneObject& centre = spot("Centre", {60.0f, 0.0f, 0.0f});
    ScriptedSequence& s = sequence("Short", [&](ScriptedSequence& q) {
        q.centerOfAttention = &centre;
        q.disableHandlingMovements = true;
    });
    queue({{&s, 0.0f}});
    planner->GameStart();
    world.tick(kStep);
    EXPECT_EQ(s.starts, 1);
    expectNear(rig->transform().position(), {1.0f, 0.0f, 0.0f}, "one frame of progress (1/60 of the way)");
}

TEST_F(Glide, SnappingPlacesRigAndCarriedObjectAndSwapsTheCameras) {
    engine::SceneObject& centre = spot("Centre", {4.0f, 0.0f, 4.0f});
    engine::SceneObject& cup = spot("Cup", {-5.0f, 0.0f, 0.0f});
    auto* oldCam = world.createObject("OldCam").addComponent<engine::camera::VirtualCamera>();
    auto* newCam = world.createObject("NewCam").addComponent<engine::camera::VirtualCamera>();
    oldCam->setPriority(20);
    newCam->setPriority(5);
    newCam->trackedObjectOffset = {0.0f, 1.0f, 0.0f};
    ScriptedSequence& s = sequence("Snap", [&](ScriptedSequence& q) {
        q.centerOfAttention = &centre;
        q.snapToTransform = true;
        q.cameraPositionOffset = {0.0f, 3.0f, -2.0f};
        q.currentVirtualCamera = oldCam;
        q.newVirtualCamera = newCam;
        q.shouldChangeVirtualCamera = true;
        q.trackedObjectOffsetAdditive = {0.0f, 0.5f, 0.0f};
    });
    queue({{&s, 0.0f}});
    // The first entry has no predecessor to hand it a carried object, so its preconditions are
    // filled in here, before GameStart() uses them.
    planner->levelQueue[0].setPreconditionsManually = true;
    planner->levelQueue[0].sequencePreconditions.objectToCarryOverRightNow = &cup;
    planner->levelQueue[0].sequencePreconditions.objectOffsetUponCarry = {0.0f, 1.0f, 0.0f};
    planner->GameStart();

    // No tick has run: placing and starting both happen inside GameStart(). The rig lands on
    // centre plus camera offset, (4, 0 + 3, 4 - 2), and the cup on centre plus carry offset, (4, 0
    // + 1, 4).
    EXPECT_EQ(s.starts, 1);
    expectNear(rig->transform().position(), {4.0f, 3.0f, 2.0f}, "rig");
    expectNear(cup.transform().position(), {4.0f, 1.0f, 4.0f}, "carried cup");
    EXPECT_EQ(oldCam->priority, 5);
    EXPECT_EQ(newCam->priority, 20);
    expectNear(newCam->trackedObjectOffset, {0.0f, 1.5f, 0.0f}, "aim offset");
}

// Entry 0 carries its cup on: the next sequence glides it from where it is to its own centre,
// at the offset entry 0 gave it.
TEST_F(Glide, ACarriedObjectTravelsToTheNextSequence) {
    engine::SceneObject& bar = spot("Bar", {0.0f, 0.0f, 0.2f});
    engine::SceneObject& table = spot("Table", {8.0f, 0.0f, 0.0f});
    engine::SceneObject& cup = spot("Cup", {0.0f, 1.0f, 0.0f});
    ScriptedSequence& first = sequence("First", [&](ScriptedSequence& q) { q.centerOfAttention = &bar; });
    ScriptedSequence& second = sequence("Second", [&](ScriptedSequence& q) {
        q.centerOfAttention = &table;
        q.cameraPositionOffset = {0.0f, 3.0f, 0.0f};  // the rig stays above 0.5 m from the table
    });
    queue({{&first, 0.0f}, {&second, 0.0f}});
    planner->levelQueue[0].carryOverObjectToNext = true;
    planner->levelQueue[0].objectToCarryOver = &cup;
    planner->levelQueue[0].objectOffsetUponCarry = {0.0f, 1.5f, 0.0f};
    planner->GameStart();
    world.tick(kStep);
    ASSERT_EQ(first.starts, 1);
    EXPECT_EQ(first.PreConditions().objectToCarryOverToNextSequence.get(), &cup);

    // Resolving turns the object "for the next sequence" in first's preconditions into the one
    // carried "right now" in its postconditions, which is how second comes to move the cup.
    first.SequenceCompleted(true);
    EXPECT_EQ(first.PostConditions().objectToCarryOverRightNow.get(), &cup);
    run(0.05f);
    ASSERT_TRUE(second.IsGliding());
    EXPECT_TRUE(second.SetPreconditionsLater()) << "the carried offset is entry 0's until the glide ends";
    // With the three frames before, this makes 69, more than the 60 of a glide at default speed.
    // The cup ends at table plus entry 0's offset, (8, 0 + 1.5, 0).
    run(1.1f);
    EXPECT_EQ(second.starts, 1);
    expectNear(cup.transform().position(), {8.0f, 1.5f, 0.0f}, "cup at the table");
}

TEST_F(Glide, InitialisationWithoutPreconditionsIsForTheFirstEntryOnly) {
    ScriptedSequence& first = sequence("First");
    ScriptedSequence& second = sequence("Second");
    queue({{&first, 0.0f}, {&second, 0.0f}});
    // Called directly, without GameStart(). The second entry goes first, so its refusal cannot be
    // put down to the first one having started already.
    second.InitializeSequence();
    EXPECT_EQ(second.starts, 0);
    EXPECT_EQ(warnings(), Strings({"InitializeSequence without preconditions is only for the first sequence of the level "
                                   "queue! Ignoring! In Second!"}));
    first.InitializeSequence();
    EXPECT_EQ(first.starts, 1);
}

}  // namespace
}  // namespace sequencestest
