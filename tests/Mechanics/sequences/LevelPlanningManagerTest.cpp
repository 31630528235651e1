// The level planner's queue: order, waits, the game's end, insertions and index checks.

#include <gtest/gtest.h>

#include "engine/constraints/LookAtConstraint.h"
#include "engine/constraints/PositionConstraint.h"
#include "GameFramework/LevelManager.h"
#include "SequencesFixture.h"

namespace sequencestest {
namespace {

using Planner = SequencesWorld;

// Follows a whole level to a win. Each entry's wait comes after its own sequence has resolved, so
// the first starts at once and the game ends only when the second entry's wait is over.
TEST_F(Planner, TwoSucceedingSequencesRunAfterTheirWaitsAndWinTheGame) {
    ScriptedSequence& first = sequence("First");
    ScriptedSequence& second = sequence("Second");
    queue({{&first, 0.5f}, {&second, 1.0f}});

    planner->GameStart();
    EXPECT_EQ(journal, Strings({"First:start"}));
    EXPECT_EQ(planner->RunningSequence(), &first);
    EXPECT_EQ(Mechanics::LevelPlanningManager::CurrentSequence(), &first);

    first.SequenceCompleted(true);
    // The index moves on as soon as the sequence succeeds, while the next start is still held back
    // by the wait.
    EXPECT_EQ(planner->CurrentQueueIndex(), 1);
    EXPECT_TRUE(planner->PostResolutionWaitInProgress());
    // Stops just short of the 0.5 s wait; the next 0.1 s brings the total to 0.55 s and crosses
    // it. The margins keep the test from depending on the exact step at which the wait runs out.
    run(0.45f);
    EXPECT_EQ(second.starts, 0) << "the first entry's wait is 0.5 s";
    run(0.1f);
    EXPECT_EQ(journal, Strings({"First:start", "Second:start"}));
    EXPECT_FALSE(planner->PostResolutionWaitInProgress());

    second.SequenceCompleted(true);
    // The same approach around the 1 s wait: 0.95 s is too early, 1.05 s is past it.
    run(0.95f);
    EXPECT_FALSE(gameEnded()) << "the second entry's wait is 1 s";
    run(0.1f);
    EXPECT_TRUE(gameEnded());
    EXPECT_TRUE(endedAs(true));
}

TEST_F(Planner, TheGameStartReachesThePlannerThroughTheLevelsBroadcast) {
    ScriptedSequence& first = sequence("First");
    queue({{&first, 0.0f}});
    // The planner is not called directly here, so a start can come only through the game's own
    // start signal.
    GameFramework::GameManager::StartGame();
    EXPECT_EQ(first.starts, 1);
}

TEST_F(Planner, TheLevelManagerFindsThePlannerByItsTag) {
    engine::SceneObject& levelObject = world.createObject("Level");
    // Inactive while the flag is set, so the option is already in place when the level manager
    // becomes active.
    levelObject.setActive(false);
    auto* level = levelObject.addComponent<GameFramework::LevelManager>();
    level->storeLevelPlanningManagerReference = true;
    levelObject.setActive(true);
    ASSERT_TRUE(level->Init());
    EXPECT_EQ(level->LevelPlanner(), planner);
    GameFramework::GameManager::SetLevel(level);
    EXPECT_EQ(Mechanics::LevelPlanningManager::OfLevel(), planner);
    EXPECT_TRUE(errors().empty());

    // Destruction is followed by a tick before Init runs again, so the search no longer finds the
    // planner.
    world.destroy(&planner->sceneObject());
    world.tick(kStep);
    // A missing planner is logged but does not make Init fail; the stored reference becomes null
    // instead of keeping the destroyed object.
    ASSERT_TRUE(level->Init());
    EXPECT_EQ(errors(), Strings({"GameFramework.LevelPlanningManager not found in Level!"}));
    EXPECT_EQ(Mechanics::LevelPlanningManager::OfLevel(), nullptr);
}

TEST_F(Planner, AFailedSequenceLosesTheGameWithoutWaiting) {
    ScriptedSequence& first = sequence("First");
    ScriptedSequence& second = sequence("Second");
    // The long wait on the first entry makes the point: a failure ends the game in the same call,
    // with none of the 5 s spent.
    queue({{&first, 5.0f}, {&second, 1.0f}});
    planner->GameStart();
    first.SequenceCompleted(false);
    EXPECT_TRUE(gameEnded());
    EXPECT_TRUE(endedAs(false));
    EXPECT_FALSE(planner->CurrentSequenceInProgress());
    // Runs past the 5 s wait, so a second sequence still scheduled by it would have started by
    // now.
    run(6.0f);
    EXPECT_EQ(second.starts, 0);
}

TEST_F(Planner, WithoutAutoCompletionTheLastSequenceLeavesTheGameRunning) {
    ScriptedSequence& only = sequence("Only");
    queue({{&only, 0.1f}});
    // The queue runs out and its 0.1 s wait passes, but with this off neither ends the game.
    planner->autoCompleteAfterLastSequence = false;
    planner->GameStart();
    only.SequenceCompleted(true);
    run(0.5f);
    EXPECT_FALSE(gameEnded());
}

TEST_F(Planner, SequencesStartedByPointsOfInterestWaitForTheirCall) {
    ScriptedSequence& first = sequence("First");
    ScriptedSequence& second = sequence("Second");
    queue({{&first, 0.0f}, {&second, 0.0f}});
    // With this set, neither the game's start nor a finished wait starts a sequence; each one
    // needs its own InitiateNextSequence call.
    planner->startSequenceThroughPOI = true;
    planner->GameStart();
    EXPECT_EQ(first.starts, 0);
    EXPECT_FLOAT_EQ(planner->NewSource().weight, 1.0f);
    planner->InitiateNextSequence();
    first.SequenceCompleted(true);
    // The first entry's wait is 0, so these 0.2 s would be more than enough for an automatic
    // start.
    run(0.2f);
    EXPECT_EQ(second.starts, 0);
    planner->InitiateNextSequence();
    EXPECT_EQ(second.starts, 1);
}

TEST_F(Planner, AddSequenceWhileTheSecondRunsInsertsAtTheThirdPlace) {
    ScriptedSequence& a = sequence("A");
    ScriptedSequence& b = sequence("B");
    ScriptedSequence& c = sequence("C");
    ScriptedSequence& added = sequence("Added");
    queue({{&a, 0.0f}, {&b, 0.0f}, {&c, 0.0f}});
    planner->GameStart();
    a.SequenceCompleted(true);
    run(0.05f);
    ASSERT_EQ(planner->RunningSequence(), &b);

    // B runs at index 1, so the new entry goes to index 2, directly after it, and C moves to 3.
    // Inserting at index 1 would push the running sequence out of its own place.
    planner->AddSequence(&added, 0.25f);
    ASSERT_EQ(planner->levelQueue.size(), 4u);
    EXPECT_EQ(planner->levelQueue[2].sequence.get(), &added);
    EXPECT_FLOAT_EQ(planner->levelQueue[2].postResolutionWaitTime, 0.25f);

    // B's wait of 0 applies here; the 0.25 s passed to AddSequence belongs to the added entry and
    // counts only after that one resolves.
    b.SequenceCompleted(true);
    run(0.05f);
    EXPECT_EQ(planner->RunningSequence(), &added);
}

TEST_F(Planner, AddSequenceWithNothingRunningInsertsAtTheCurrentPlace) {
    ScriptedSequence& a = sequence("A");
    ScriptedSequence& added = sequence("Added");
    queue({{&a, 0.0f}});
    // The game has not started and the index is 0, so the new sequence takes place 0 and will run
    // before A.
    planner->AddSequence(&added);
    ASSERT_EQ(planner->levelQueue.size(), 2u);
    EXPECT_EQ(planner->levelQueue[0].sequence.get(), &added);
}

// The same sequence met twice (a second customer at the same counter) resolves each time: a
// completion flag left set by the first run used to swallow the second report and stall the
// queue.
TEST_F(Planner, TheSameSequenceRunsAgainForASecondCustomer) {
    ScriptedSequence& counter = sequence("Counter");
    ScriptedSequence& after = sequence("After");
    // Two entries share one sequence object, so its state from the first run is still there when
    // the second entry starts it.
    queue({{&counter, 0.0f}, {&counter, 0.0f}, {&after, 0.0f}});
    planner->GameStart();
    counter.SequenceCompleted(true);
    run(0.05f);
    ASSERT_EQ(counter.starts, 2);
    // Starting again has to clear the completion flag; otherwise the next SequenceCompleted would
    // count as a repeat and After would not start.
    EXPECT_FALSE(counter.IsSequenceComplete());
    counter.SequenceCompleted(true);
    run(0.05f);
    EXPECT_EQ(after.starts, 1);
    EXPECT_EQ(planner->CurrentQueueIndex(), 2);
}

TEST_F(Planner, ASecondReportOfOneRunMovesTheQueueOnce) {
    ScriptedSequence& a = sequence("A");
    ScriptedSequence& b = sequence("B");
    ScriptedSequence& c = sequence("C");
    // The 1 s wait leaves a stretch in which nothing runs but the index has already moved, which
    // is when an extra report could move it again.
    queue({{&a, 1.0f}, {&b, 0.0f}, {&c, 0.0f}});
    planner->GameStart();
    a.SequenceCompleted(true);
    // The repeat goes through the sequence itself, while the VerifyOutcome call below goes
    // straight to the planner. Neither may move the index past 1.
    a.SequenceCompleted(true);
    Mechanics::SequenceState won;
    won.outcomeWasPositive = true;
    planner->VerifyOutcome(won);
    EXPECT_EQ(planner->CurrentQueueIndex(), 1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "VerifyOutcome called while no sequence is in progress in Planner! Ignoring!"));
    // Past the 1 s wait. Had a repeat been counted, the index would be 2 and C would start in
    // place of B.
    run(1.1f);
    EXPECT_EQ(b.starts, 1);
    EXPECT_EQ(c.starts, 0);
}

TEST_F(Planner, ASequenceOutsideTheQueueDoesNotMoveIt) {
    ScriptedSequence& a = sequence("A");
    ScriptedSequence& stray = sequence("Stray");
    queue({{&a, 0.0f}});
    planner->GameStart();
    // The stray sequence succeeds while A is running, and the planner must not take that as A's
    // success.
    stray.SequenceCompleted(true);
    EXPECT_EQ(planner->CurrentQueueIndex(), 0);
    EXPECT_TRUE(planner->CurrentSequenceInProgress());
    EXPECT_FALSE(gameEnded());
}

TEST_F(Planner, AnEntryWithoutASequenceIsReported) {
    // A default entry has no sequence. The start logs its index and must not leave the planner
    // marked as having a sequence in progress.
    planner->levelQueue.emplace_back();
    planner->GameStart();
    EXPECT_EQ(errors(), Strings({"Please set the Sequence in the level queue. Index 0 was not set!"}));
    EXPECT_FALSE(planner->CurrentSequenceInProgress());
}

TEST_F(Planner, ManualPreconditionsReachTheSequence) {
    ScriptedSequence& a = sequence("A");
    queue({{&a, 0.0f}});
    // The entry is edited after queue(), which is given only a sequence and a wait, and before
    // GameStart, when the values are handed over.
    planner->levelQueue[0].setPreconditionsManually = true;
    planner->levelQueue[0].sequencePreconditions.outcomeWasPositive = true;
    planner->levelQueue[0].sequencePreconditions.objectToCarryOverRightNow = anchor;
    planner->GameStart();
    EXPECT_TRUE(a.PreConditions().outcomeWasPositive);
    EXPECT_EQ(a.PreConditions().objectToCarryOverRightNow.get(), anchor);
}

// Every queue position the planner takes from outside is checked: a bad one is one log line
// and leaves the queue and its index as they were.
TEST_F(Planner, QueueIndicesOutsideTheQueueAreRefused) {
    ScriptedSequence& a = sequence("A");
    ScriptedSequence& b = sequence("B");
    ScriptedSequence& extra = sequence("Extra");
    // Each row holds one call, the exact error it should log, and the queue length and index
    // expected afterwards. Starting from two entries, inserting and setting the next index accept
    // 0 to 2, the end included, while starting a sequence accepts only 0 and 1, since there is no
    // entry at 2.
    struct Case {
        const char* what;
        std::function<void()> call;
        const char* error;  ///< nullptr: accepted
        size_t queueLength;
        int32_t index;
    } cases[] = {
        {"insert before the start", [&] { planner->AddSequenceAt(-1, &extra); }, "Invalid index given in AddSequenceAt!", 2, 0},
        {"insert past the end", [&] { planner->AddSequenceAt(3, &extra); }, "Invalid index given in AddSequenceAt!", 2, 0},
        {"insert a missing sequence", [&] { planner->AddSequenceAt(0, nullptr); }, "The provided sequence is null in AddSequenceAt!", 2, 0},
        {"add a missing sequence", [&] { planner->AddSequence(nullptr); }, "Tried to add null/invalid sequence to LevelPlanner!", 2, 0},
        {"insert at the end", [&] { planner->AddSequenceAt(2, &extra); }, nullptr, 3, 0},
        {"insert at the start", [&] { planner->AddSequenceAt(0, &extra); }, nullptr, 3, 0},
        {"next index below 0", [&] { planner->SetNextQueueIndex(-1); }, "Invalid index -1 given in SetNextQueueIndex (queue of 2)!", 2, 0},
        {"next index past the end", [&] { planner->SetNextQueueIndex(3); }, "Invalid index 3 given in SetNextQueueIndex (queue of 2)!", 2, 0},
        {"next index at the end", [&] { planner->SetNextQueueIndex(2); }, nullptr, 2, 2},
        {"start below 0", [&] { planner->InitiateNextSequenceWithModifiedIndex(-2); },
         "Invalid index -2 given in InitiateNextSequenceWithModifiedIndex (queue of 2)!", 2, 0},
        {"start at the end", [&] { planner->InitiateNextSequenceWithModifiedIndex(2); },
         "Invalid index 2 given in InitiateNextSequenceWithModifiedIndex (queue of 2)!", 2, 0},
        {"start the last", [&] { planner->InitiateNextSequenceWithModifiedIndex(1); }, nullptr, 2, 1},
        {"start past the end", [&] { planner->SetNextQueueIndex(2); log.clear(); planner->InitiateNextSequence(); },
         "No sequence at index 2 of the level queue (2 entries) in InitiateNextSequence in Planner!", 2, 2},
    };
    // Every row starts from the same two entries at index 0. Without the reset, an accepted
    // insertion or index change in one row would alter the bounds of the next.
    for (const Case& c : cases) {
        planner->levelQueue.clear();
        queue({{&a, 0.0f}, {&b, 0.0f}});
        planner->SetNextQueueIndex(0);
        // Cleared after the preparation, so only the call's own errors are compared. The last row
        // clears the log once more itself, between its valid index change and the start it tests.
        log.clear();
        c.call();
        if (c.error)
            EXPECT_EQ(errors(), Strings({c.error})) << c.what;
        else
            EXPECT_TRUE(errors().empty()) << c.what;
        EXPECT_EQ(planner->levelQueue.size(), c.queueLength) << c.what;
        EXPECT_EQ(planner->CurrentQueueIndex(), c.index) << c.what;
    }
}

TEST_F(Planner, TheCameraConstraintsFollowTheRigWhenASequenceStarts) {
    engine::SceneObject& camera = world.createObject("Camera");
    auto* follow = camera.addComponent<engine::PositionConstraint>();
    auto* lookAt = camera.addComponent<engine::LookAtConstraint>();
    // Assigned before the game starts, because the checks expect the sources to be present as soon
    // as GameStart returns, without a tick.
    planner->cameraFollow = follow;
    planner->cameraLookAt = lookAt;
    ScriptedSequence& a = sequence("A");
    queue({{&a, 0.0f}});
    planner->GameStart();
    // Exactly one source each, so the rig alone determines where the camera stands and what it
    // looks at.
    ASSERT_EQ(follow->sources.size(), 1u);
    ASSERT_EQ(lookAt->sources.size(), 1u);
    EXPECT_EQ(follow->sources[0].sourceTransform.get(), rig);
    EXPECT_FLOAT_EQ(follow->sources[0].weight, 1.0f);
    EXPECT_EQ(lookAt->sources[0].sourceTransform.get(), rig);

    // The rig moves after the constraints were set, so the camera can match it only by following
    // it during the tick, not through a position copied at the start.
    rig->transform().setPosition({3.0f, 2.0f, 1.0f});
    world.tick(kStep);
    EXPECT_NEAR(camera.transform().position().x, 3.0f, 1e-5f);
    EXPECT_NEAR(camera.transform().position().y, 2.0f, 1e-5f);
}

}  // namespace
}  // namespace sequencestest
