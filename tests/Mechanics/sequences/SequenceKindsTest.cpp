// When each kind of sequence resolves: reaching a place, a point of interest's trigger, an
// animation on the player; and the reward board that ends the level.

#include <gtest/gtest.h>

#include "engine/animation/AnimationLoader.h"
#include "engine/animation/Animator.h"
#include "engine/physics/SphereCollider.h"
#include "GameFramework/POI/PointOfInterest.h"
#include "Mechanics/AnimateSequence.h"
#include "Mechanics/POISequence.h"
#include "Mechanics/ReachLocationSequence.h"
#include "Mechanics/RewardMultiplierSection.h"
#include "SequencesFixture.h"

namespace sequencestest {
namespace {

using Kinds = SequencesWorld;

// Checks what makes each kind of sequence resolve and with which outcome. A sequence is queued and
// started by the planner, then the test supplies the event it waits for: a moved object, a trigger
// or a completion call. The outcome travels through the postconditions to the next entry, and
// after the last one it decides whether the level is won. The reward board needs no planner; its
// trigger callbacks are called by hand.
TEST_F(Kinds, ReachLocationResolvesWithinToleranceOrFailsWhenAnObjectIsGone) {
    struct Case {
        const char* what;
        glm::vec3 walkerAt;   ///< after the start
        bool destroyTarget;
        bool ended;           ///< the game ended (the only entry resolved)
        bool won;
    } cases[] = {
        {"far away", {3.0f, 0.0f, 0.0f}, false, false, false},
        {"just outside the tolerance", {0.11f, 0.0f, 0.0f}, false, false, false},
        {"on the tolerance", {0.0f, 0.0f, 0.1f}, false, true, true},
        {"target destroyed", {3.0f, 0.0f, 0.0f}, true, true, false},
    };
    for (const Case& c : cases) {
        engine::World caseWorld;  // each case its own level: the game ends once per world
        engine::World::Scope scope(caseWorld);
        engine::SceneObject& rigObject = caseWorld.createObject("Rig");
        rigObject.setTag("CameraTransform");
        engine::SceneObject& plannerObject = caseWorld.createObject("Planner");
        plannerObject.setTag("LevelPlanner");
        auto* casePlanner = plannerObject.addComponent<Mechanics::LevelPlanningManager>();
        engine::SceneObject& walker = caseWorld.createObject("Walker");
        // Starts 5 m away, so that GameStart() cannot find the walker in place before the case has
        // moved it.
        walker.transform().setPosition({5.0f, 0.0f, 0.0f});
        engine::SceneObject& target = caseWorld.createObject("Target");
        auto* reach = caseWorld.createObject("Reach").addComponent<Mechanics::ReachLocationSequence>();
        reach->transformToObserve = &walker;
        reach->targetLocationTransform = &target;
        casePlanner->levelQueue.emplace_back(reach, 0.0f);
        // The fixture's log outlives the case worlds, and endedAs() searches what it holds, so a
        // message from an earlier case could pass for this one's.
        log.clear();

        casePlanner->GameStart();
        ASSERT_TRUE(reach->IsObserving()) << c.what;
        walker.transform().setPosition(c.walkerAt);
        if (c.destroyTarget) caseWorld.destroy(&target);
        for (int i = 0; i < 5; ++i) caseWorld.tick(kStep);
        // The tolerance is inclusive: 0.1 away resolves, 0.11 does not. Losing the target while it
        // is observed also resolves the sequence, as a failure, so the level does not hang.
        EXPECT_EQ(GameFramework::GameManager::gameEnded(), c.ended) << c.what;
        if (c.ended) EXPECT_TRUE(endedAs(c.won)) << c.what;
    }
}

// Objects missing from the beginning are not a failure, unlike one destroyed while observed: the
// sequence stays unresolved and the level goes on.
TEST_F(Kinds, ReachLocationWithoutItsObjectsDoesNotObserve) {
    auto& reach = sequence<Mechanics::ReachLocationSequence>("Reach");
    queue({{&reach, 0.0f}});
    planner->GameStart();
    EXPECT_FALSE(reach.IsObserving());
    run(0.1f);
    EXPECT_FALSE(gameEnded());
}

TEST_F(Kinds, APointOfInterestResolvesTheSequenceOnceItObserves) {
    engine::SceneObject& poiObject = world.createObject("Doorway");
    auto* poi = poiObject.addComponent<GameFramework::POI::PointOfInterest>();
    poi->pointOfInterestInfos.resize(2);
    auto& watch = sequence<Mechanics::POISequence>("Watch", [&](Mechanics::POISequence& s) { s.targetPOI = poi; });
    ScriptedSequence& after = sequence("After");
    queue({{&watch, 0.0f}, {&after, 0.0f}});

    // A trigger before the start is dropped, not remembered: after GameStart() the sequence still
    // observes and needs a new one.
    poi->pointOfInterestInfos[1].OnPOITrigger.invoke();
    EXPECT_FALSE(watch.IsSequenceComplete()) << "not observing before the start";

    planner->GameStart();
    EXPECT_TRUE(watch.IsObservingPOI());
    poi->pointOfInterestInfos[1].OnPOITrigger.invoke();
    poi->pointOfInterestInfos[0].OnPOITrigger.invoke();
    EXPECT_TRUE(watch.IsSequenceComplete());
    EXPECT_EQ(planner->CurrentQueueIndex(), 1) << "the second trigger is not a second report";
    run(0.05f);
    EXPECT_EQ(after.starts, 1);
}

// Adds a player whose Animator sits on a child object. SetUp() has to build it before a test
// creates its sequence, because the sequence looks the animator up by itself.
class AnimateKinds : public SequencesWorld {
protected:
    void SetUp() override {
        SequencesWorld::SetUp();
        idle = engine::anim::parseAnimationClip(R"({"name": "idle", "length": 1, "loop": true})", "idle clip");
        // The resolver returns the idle clip for whatever name it is asked. The controller
        // declares the two parameters but no transitions, so nothing in it reacts to the values
        // that the tests read back.
        controller = engine::anim::parseAnimatorController(
            R"({"name": "player", "parameters": [{"name": "Wave", "type": "trigger"}, {"name": "Sitting", "type": "bool"}],
                "layers": [{"states": [{"name": "Idle", "clip": "idle"}]}]})",
            "player controller", [&](std::string_view) { return idle; });
        ASSERT_TRUE(controller);
        engine::SceneObject& player = world.createObject("Player");
        player.setTag("Player");
        animator = world.createObject("Model", &player.transform()).addComponent<engine::anim::Animator>();
        animator->setController(controller);
    }
    std::shared_ptr<const engine::anim::AnimationClip> idle;
    std::shared_ptr<const engine::anim::AnimatorController> controller;
    engine::anim::Animator* animator = nullptr;
};

TEST_F(AnimateKinds, ATriggerOrABoolPlaysAndTheOutcomeComesFromThePreconditions) {
    auto& wave = sequence<Mechanics::AnimateSequence>("Wave", [](Mechanics::AnimateSequence& s) {
        s.isAnimTrigger = true;
        s.animTrigger = "Wave";
    });
    auto& sit = sequence<Mechanics::AnimateSequence>("Sit", [](Mechanics::AnimateSequence& s) {
        s.animBool = "Sitting";
        s.animBoolCondition = true;
    });
    // No code here assigned playerAnim: creating the sequence found the Animator below the object
    // tagged "Player".
    EXPECT_EQ(wave.playerAnim.get(), animator);
    queue({{&wave, 0.0f}, {&sit, 0.0f}});
    planner->levelQueue[0].setPreconditionsManually = true;
    // Entry 0 has no predecessor, so a positive outcome is supplied by hand. Entry 1 is not set
    // manually and takes its own from entry 0's postconditions.
    planner->levelQueue[0].sequencePreconditions.outcomeWasPositive = true;

    planner->GameStart();
    EXPECT_TRUE(animator->isTriggerSet("Wave"));
    EXPECT_TRUE(wave.IsSequenceComplete());
    EXPECT_TRUE(wave.PostConditions().outcomeWasPositive);
    run(0.05f);
    EXPECT_TRUE(animator->getBool("Sitting"));
    EXPECT_TRUE(sit.IsSequenceComplete());
    EXPECT_TRUE(sit.PostConditions().outcomeWasPositive) << "the first one's success is the second one's precondition";
    EXPECT_TRUE(endedAs(true));
}

// With the wait flag the start does not resolve the sequence. Something has to call
// CompleteSequence() afterwards, here the test, or the queue stays at this entry.
TEST_F(AnimateKinds, WaitingForTheAnimationLeavesTheSequenceOpen) {
    auto& wave = sequence<Mechanics::AnimateSequence>("Wave", [](Mechanics::AnimateSequence& s) {
        s.isAnimTrigger = true;
        s.animTrigger = "Wave";
        s.waitForAnimationBeforeCompletingSequence = true;
    });
    queue({{&wave, 0.0f}});
    planner->GameStart();
    EXPECT_FALSE(wave.IsSequenceComplete());
    wave.CompleteSequence(true);
    EXPECT_TRUE(wave.IsSequenceComplete());
}

TEST_F(Kinds, TheRewardBoardEndsTheGameAfterThePlayerStaysLongEnough) {
    auto* board = world.createObject("Board").addComponent<Mechanics::RewardMultiplierSection>();
    board->thresholdStayTimeForCompletion = 0.09f;
    engine::SceneObject& player = world.createObject("Player");
    player.setTag("Player");
    auto* playerCollider = player.addComponent<engine::SphereCollider>();
    auto* other = world.createObject("Crate").addComponent<engine::SphereCollider>();
    world.time().deltaTime = 0.02f;

    // If the crate counted, ten stays of 0.02 s would reach 0.2 s, well past the threshold.
    for (int i = 0; i < 10; ++i) board->onTriggerStay(*other);
    EXPECT_FLOAT_EQ(board->LapsedTimeOnSelf(), 0.0f) << "only the player counts";
    // Entering counts as a step too: one enter and three stays make 4 x 0.02 = 0.08, below 0.09.
    // The next stay gives 0.10, ends the game and sets the time back to zero. A threshold between
    // two sums keeps rounding from deciding the result.
    board->onTriggerEnter(*playerCollider);
    for (int i = 0; i < 3; ++i) board->onTriggerStay(*playerCollider);
    EXPECT_FALSE(gameEnded());
    EXPECT_NEAR(board->LapsedTimeOnSelf(), 0.08f, 1e-5f);
    board->onTriggerStay(*playerCollider);
    EXPECT_TRUE(endedAs(true));
    EXPECT_FLOAT_EQ(board->LapsedTimeOnSelf(), 0.0f);
}

}  // namespace
}  // namespace sequencestest
