/*
 * Drives a level's sequences one at a time through a loop of three methods. InitiateNextSequence
 * prepares the preconditions, points the camera constraints at the rig and starts the entry;
 * VerifyOutcome takes its result and advances the index; ConcludeSequence waits, then starts the
 * next entry or ends the game. The index, the in-progress flag and the current preconditions are
 * the state they share. The flag is set before a sequence runs and cleared as its outcome arrives,
 * which is how a repeated report is recognised.
 */
#include "Mechanics/LevelPlanningManager.h"

#include <string>

#include "engine/constraints/LookAtConstraint.h"
#include "engine/constraints/PositionConstraint.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "Mechanics/BaseSequence.h"

namespace Mechanics {

// The level manager holds its planner through a more general type, hence the cast. A planner of
// another class gives null there and the search goes on by tag.
LevelPlanningManager* LevelPlanningManager::OfLevel() {
    if (GameFramework::LevelManager* level = GameFramework::GameManager::Level())
        if (auto* planner = dynamic_cast<LevelPlanningManager*>(level->levelPlanningManager.get())) return planner;
    engine::World* world = engine::World::current();
    engine::SceneObject* tagged = world ? world->findWithTag("LevelPlanner") : nullptr;
    return tagged ? tagged->getComponent<LevelPlanningManager>() : nullptr;
}

// The reference is not cleared when a sequence resolves, so during the wait that follows this
// still returns the one that has just finished.
BaseSequence* LevelPlanningManager::CurrentSequence() {
    const LevelPlanningManager* planner = OfLevel();
    return planner ? planner->RunningSequence() : nullptr;
}

void LevelPlanningManager::onCreate() {
    cameraTransform = world().findWithTag("CameraTransform");
    playerTransform = world().findWithTag("Player");
}

void LevelPlanningManager::GameStart() {
    if (levelQueue.empty()) return;
    // The weight starts at 0 and is raised here, before the first start, because
    // InitiateNextSequence hands newSource to the constraints. It is also needed when points of
    // interest do the starting, so it comes before that test.
    newSource.weight = 1.0f;
    if (!startSequenceThroughPOI) InitiateNextSequence();
}

// For a queue of 3, indices 0, 1 and 2 pass; 3 is the "none is left" position and fails.
bool LevelPlanningManager::IsQueueIndex(int32_t index) const {
    return index >= 0 && static_cast<size_t>(index) < levelQueue.size();
}

void LevelPlanningManager::InitiateNextSequence() {
    const int32_t k = currentQueueIndex;
    if (!IsQueueIndex(k)) {
        engine::log::error("No sequence at index " + std::to_string(k) + " of the level queue (" +
                           std::to_string(levelQueue.size()) + " entries) in InitiateNextSequence in " +
                           sceneObject().name() + "!");
        return;
    }
    SequenceData& entry = levelQueue[static_cast<size_t>(k)];
    // Replaces whatever the previous sequence handed on. It must come before SetPreconditionsNow,
    // which writes the carried object into this same state and would otherwise be overwritten.
    if (entry.setPreconditionsManually) currentSequencePreconditions = entry.sequencePreconditions;
    BaseSequence* sequence = entry.sequence.get();
    // When entry k - 1 carries its object over, SetPreconditionsNow is not called here, because an
    // entry k that carries one too would replace the object just handed on. The sequence is told
    // of this through its flag. Entry 0 has no predecessor, so its own data is applied at once.
    const bool previousCarries = k > 0 && levelQueue[static_cast<size_t>(k - 1)].carryOverObjectToNext;
    if (sequence) sequence->SetSetPreconditionsLater(previousCarries);
    if (!previousCarries) SetPreconditionsNow();
    if (!sequence) {
        engine::log::error("Please set the Sequence in the level queue. Index " + std::to_string(k) + " was not set!");
        return;
    }
    newSource.sourceTransform = cameraTransform;
    if (engine::PositionConstraint* follow = cameraFollow.get()) follow->SetSource(0, newSource);
    if (engine::LookAtConstraint* lookAt = cameraLookAt.get()) lookAt->SetSource(0, newSource);
    currentSequence = sequence;
    sequence->levelPlanner = this;
    // In progress before the sequence runs: one that resolves at once reports to a planner that
    // expects it.
    currentSequenceInProgress = true;
    // Kept last because the sequence may resolve or call AddSequence while it initializes. An
    // insertion can reallocate levelQueue, so `entry` must not be used after this call.
    sequence->InitializeSequence(currentSequencePreconditions);
}

void LevelPlanningManager::SetPreconditionsNow() {
    if (!IsQueueIndex(currentQueueIndex)) return;
    const SequenceData& entry = levelQueue[static_cast<size_t>(currentQueueIndex)];
    if (!entry.carryOverObjectToNext) return;
    currentSequencePreconditions.objectToCarryOverToNextSequence = entry.objectToCarryOver;
    currentSequencePreconditions.objectOffsetUponCarry = entry.objectOffsetUponCarry;
}

void LevelPlanningManager::AddSequence(BaseSequence* sequence, float postResolutionWaitTime) {
    if (!sequence) {
        engine::log::error("Tried to add null/invalid sequence to LevelPlanner!");
        return;
    }
    // With entry 2 running, the new one goes in at 3. During the wait after entry 2 the index is
    // already 3 and nothing is in progress, so it again goes in at 3 and starts when the wait
    // ends.
    AddSequenceAt(currentQueueIndex + (currentSequenceInProgress ? 1 : 0), sequence, postResolutionWaitTime);
}

void LevelPlanningManager::AddSequenceAt(int32_t index, BaseSequence* sequence, float postResolutionWaitTime) {
    if (!sequence) {
        engine::log::error("The provided sequence is null in AddSequenceAt!");
        return;
    }
    // An index equal to the queue length is allowed and appends: a queue of 3 accepts 0 to 3 and
    // refuses 4.
    if (index < 0 || static_cast<size_t>(index) > levelQueue.size()) {
        engine::log::error("Invalid index given in AddSequenceAt!");
        return;
    }
    levelQueue.insert(levelQueue.begin() + index, SequenceData(sequence, postResolutionWaitTime));
}

void LevelPlanningManager::SetNextQueueIndex(int32_t index) {
    if (index < 0 || static_cast<size_t>(index) > levelQueue.size()) {
        engine::log::error("Invalid index " + std::to_string(index) + " given in SetNextQueueIndex (queue of " +
                           std::to_string(levelQueue.size()) + ")!");
        return;
    }
    currentQueueIndex = index;
}

void LevelPlanningManager::InitiateNextSequenceWithModifiedIndex(int32_t index) {
    if (!IsQueueIndex(index)) {
        engine::log::error("Invalid index " + std::to_string(index) +
                           " given in InitiateNextSequenceWithModifiedIndex (queue of " +
                           std::to_string(levelQueue.size()) + ")!");
        return;
    }
    currentQueueIndex = index;
    InitiateNextSequence();
}

void LevelPlanningManager::VerifyOutcome(const SequenceState& postConditions) {
    if (!currentSequenceInProgress) {
        // A second report of one run would advance the queue past an entry nobody played.
        engine::log::warning("VerifyOutcome called while no sequence is in progress in " + sceneObject().name() +
                             "! Ignoring!");
        return;
    }
    currentSequenceInProgress = false;
    if (!postConditions.outcomeWasPositive) {
        GameFramework::GameManager::EndGame(false);
        return;
    }
    // Read before the index moves, since the wait belongs to the entry that has just finished. An
    // index outside the queue gives no wait time.
    const float wait = IsQueueIndex(currentQueueIndex) ? levelQueue[static_cast<size_t>(currentQueueIndex)].postResolutionWaitTime : 0.0f;
    ++currentQueueIndex;
    currentSequencePreconditions = postConditions;
    startRoutine(ConcludeSequence(wait));
}

void LevelPlanningManager::VerifyOutcome(const SequenceState& postConditions, const BaseSequence* from) {
    if (!currentSequenceInProgress || from != currentSequence.get()) {
        // A sequence started outside the queue (a cutscene's dialog) resolves on its own.
        engine::log::info((from ? from->sceneObject().name() : std::string("A sequence")) +
                          " is not the level queue's running sequence; its outcome does not move the queue.");
        return;
    }
    VerifyOutcome(postConditions);
}

engine::Routine LevelPlanningManager::ConcludeSequence(float waitTime) {
    postResolutionWaitInProgress = true;
    co_await engine::wait::seconds(waitTime);
    postResolutionWaitInProgress = false;
    // The index is tested only after the wait, so insertions or index changes made meanwhile
    // decide what happens. With points of interest in charge, nothing starts here; past the end,
    // the game is won only if autoCompleteAfterLastSequence is set, and otherwise the level simply
    // stays as it is.
    if (IsQueueIndex(currentQueueIndex)) {
        if (!startSequenceThroughPOI) InitiateNextSequence();
    } else if (autoCompleteAfterLastSequence) {
        GameFramework::GameManager::EndGame(true);
    }
}

}  // namespace Mechanics
