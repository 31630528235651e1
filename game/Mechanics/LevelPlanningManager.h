#pragma once
// The queue of a story level (on the object tagged "LevelPlanner"; the level manager finds it
// as its ILevelPlanner). At the game start it starts the first sequence (unless sequences are
// started by points of interest); a sequence that succeeds advances the queue, hands its
// post-conditions on as the next one's preconditions and, after its entry's
// postResolutionWaitTime, the next sequence starts; after the last one the game ends as won
// (`autoCompleteAfterLastSequence`). A failed sequence ends the game as lost at once.
//
// Queue positions: `currentQueueIndex` is the entry that runs (or runs next). Insertions and
// index changes are checked against the queue: a bad index is one log line and no change.

#include <cstdint>
#include <vector>

#include "engine/constraints/ConstraintSource.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "GameFramework/ILevelPlanner.h"
#include "Mechanics/SequenceData.h"
#include "Mechanics/SequenceState.h"

namespace engine {
class LookAtConstraint;
class PositionConstraint;
}  // namespace engine

namespace Mechanics {

class BaseSequence;

class LevelPlanningManager : public GameFramework::ILevelPlanner {
public:
    // ---- Designer data ---------------------------------------------------------------------
    /// Constraints of the camera rig; each gets the rig as its source 0 when a sequence starts.
    engine::Ref<engine::PositionConstraint> cameraFollow;
    engine::Ref<engine::LookAtConstraint> cameraLookAt;
    /// Sequences are started by points of interest (InitiateNextSequence bound in data), not
    /// at the game start or after a resolved sequence.
    bool startSequenceThroughPOI = false;
    std::vector<SequenceData> levelQueue;
    bool autoCompleteAfterLastSequence = true;

    // ---- Found on creation -----------------------------------------------------------------
    engine::Ref<engine::SceneObject> cameraTransform;  ///< tagged "CameraTransform"
    engine::Ref<engine::SceneObject> playerTransform;  ///< tagged "Player"

    /// The planner of the current world's level (the level manager's, else the object tagged
    /// "LevelPlanner"); null when there is none.
    static LevelPlanningManager* OfLevel();
    /// The sequence the level's planner last started; null without a planner.
    static BaseSequence* CurrentSequence();

    void onCreate() override;
    void GameStart() override;

    /// Starts the entry at `currentQueueIndex`.
    void InitiateNextSequence();
    /// Inserts `sequence` after the running entry (at the current index when none runs).
    void AddSequence(BaseSequence* sequence, float postResolutionWaitTime = 1.0f);
    /// Inserts a new entry at `index`, 0 .. queue length.
    void AddSequenceAt(int32_t index, BaseSequence* sequence, float postResolutionWaitTime = 1.0f);
    /// The entry to run next, 0 .. queue length (the length: none is left).
    void SetNextQueueIndex(int32_t index);
    /// SetNextQueueIndex, then starts that entry (0 .. queue length - 1).
    void InitiateNextSequenceWithModifiedIndex(int32_t index);
    /// A resolved sequence's report: success advances the queue and starts the next one after
    /// the wait; failure ends the game as lost. Ignored (with a warning) while none runs.
    void VerifyOutcome(const SequenceState& postConditions);
    /// The report of `from`; ignored unless it is the sequence this planner is running.
    void VerifyOutcome(const SequenceState& postConditions, const BaseSequence* from);
    /// Entry `currentQueueIndex`'s object to carry over goes into the current preconditions.
    void SetPreconditionsNow();

    // ---- Properties ------------------------------------------------------------------------
    std::vector<SequenceData>& LevelQueue() { return levelQueue; }
    bool StartSequenceThroughPOI() const { return startSequenceThroughPOI; }
    void SetStartSequenceThroughPOI(bool value) { startSequenceThroughPOI = value; }
    int32_t CurrentQueueIndex() const { return currentQueueIndex; }
    const SequenceState& CurrentSequencePreconditions() const { return currentSequencePreconditions; }
    void SetCurrentSequencePreconditions(const SequenceState& state) { currentSequencePreconditions = state; }
    bool CurrentSequenceInProgress() const { return currentSequenceInProgress; }
    bool PostResolutionWaitInProgress() const { return postResolutionWaitInProgress; }
    BaseSequence* RunningSequence() const { return currentSequence.get(); }
    const engine::ConstraintSource& NewSource() const { return newSource; }

private:
    bool IsQueueIndex(int32_t index) const;
    engine::Routine ConcludeSequence(float waitTime);

    engine::Ref<BaseSequence> currentSequence;
    engine::ConstraintSource newSource{{}, 0.0f};
    SequenceState currentSequencePreconditions;
    int32_t currentQueueIndex = 0;
    bool currentSequenceInProgress = false;
    bool postResolutionWaitInProgress = false;
};

}  // namespace Mechanics
