#pragma once
// Plays a scripted sequence of steps (moves, turns and scalings of the local transform), each a
// linear tween over its duration, in order and optionally looping. A translation without a
// specific goal goes to a random walkable place near the entity.
//
// The tweens are keyed to the owning MovementComponent ("_AnimatedMove" for moves and turns,
// "_AnimatedScale" for scalings), so they stop with it. A sequence that cannot go on (no random
// place found, no tween system) ends its movement on the next update, so callers waiting for
// completion are told.

#include <vector>

#include "engine/tween/TweenManager.h"
#include "GameFramework/EC/Movement/InternalAnimMovement.h"
#include "GameFramework/EC/Movement/MovementMode.h"

namespace engine {
class TweenSystem;
}

namespace GameFramework::EC {

class AnimatedMovementMode : public MovementMode {
public:
    /// Radius of the walkable-point search around a random place, metres.
    static constexpr float kNavSampleDistance = 100.0f;

    // Designer fields.
    std::vector<InternalAnimMovement> iams;
    bool loop = false;

    std::vector<InternalAnimMovement>& Iams() { return iams; }
    void SetIams(std::vector<InternalAnimMovement> steps) { iams = std::move(steps); }
    /// Index of the running step.
    int CurrentIndex() const { return currIdx; }

    void OnStart() override;
    void OnPause() override;
    void OnResume() override;
    void OnUpdate(float dt) override;
    void OnEnd() override;

private:
    void PlayCurrent();
    void MoveToRandomPosition(InternalAnimMovement& step);
    void PlayTranslation(const InternalAnimMovement& step);
    void PlayRotation(const InternalAnimMovement& step);
    void PlayScale(const InternalAnimMovement& step);
    void OnStepComplete();
    /// The sequence cannot go on: no further step, and the movement ends on the next update.
    void Abort();
    engine::TweenSystem* Tweens() const;
    engine::TweenSettings StepSettings(const InternalAnimMovement& step);

    engine::TweenId currentMovementTween;
    engine::TweenId currentRotationTween;
    engine::TweenId currentScaleTween;
    bool stop = false;
    bool endRequested = false;
    int currIdx = 0;
};

}  // namespace GameFramework::EC
