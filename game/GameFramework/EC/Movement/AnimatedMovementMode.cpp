/*
 * Runs the steps in iams one at a time, each as a tween whose completion starts the next. OnStart
 * resets the state, PlayCurrent picks the tween for the step at currIdx, and OnStepComplete
 * advances the index, then plays on, wraps or ends the move through the owner. Failures take
 * another path: Abort sets two flags and OnUpdate ends the movement. Both paths heed stop, which
 * blocks further steps until the next OnStart.
 */
#include "GameFramework/EC/Movement/AnimatedMovementMode.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/tween/TweenSystem.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/EC/Movement/MovementMath.h"
#include "GameFramework/EC/Movement/MovementNavigation.h"

namespace GameFramework::EC {

namespace {
// Pause, resume and stop address tweens by these keys, not by the stored tween ids. A step kind
// with a key of its own would need a line in OnPause, OnResume and OnEnd too.
constexpr const char* kMoveKey = "_AnimatedMove";
constexpr const char* kScaleKey = "_AnimatedScale";

std::string NameOf(const engine::SceneObject* go) { return go ? go->name() : std::string("(none)"); }
}  // namespace

engine::TweenSystem* AnimatedMovementMode::Tweens() const {
    engine::SceneObject* go = GameObject();
    return go ? go->world().system<engine::TweenSystem>() : nullptr;
}

engine::TweenSettings AnimatedMovementMode::StepSettings(const InternalAnimMovement& step) {
    engine::TweenSettings settings;
    settings.duration = std::max(step.timeToCompleteMove, 0.0f);
    settings.ease = engine::Ease::Linear;
    // Tweens are owned by the movement component, which owns this mode: when the callback runs,
    // the owner (and so `this`) is still alive.
    settings.onComplete = [this] { OnStepComplete(); };
    return settings;
}

void AnimatedMovementMode::OnStart() {
    stop = false;
    endRequested = false;
    currIdx = 0;
    currentMovementTween = {};
    currentRotationTween = {};
    currentScaleTween = {};
    if (iams.empty()) {
        engine::log::warning("AnimatedMovementMode in entity " + NameOf(GameObject()) + " has no steps; nothing plays.");
        return;
    }
    PlayCurrent();
}

void AnimatedMovementMode::PlayCurrent() {
    // The index is checked on every call because Iams() and SetIams let other code change the list
    // while a step runs.
    if (stop || currIdx < 0 || static_cast<size_t>(currIdx) >= iams.size()) return;
    // The Play functions and MoveToRandomPosition use Owner() and Tweens() or the scene object
    // without checks of their own, so they must be reached only past this test.
    if (!Owner() || !Tweens()) {
        engine::log::error("AnimatedMovementMode in entity " + NameOf(GameObject()) +
                           " needs a MovementComponent and the world's TweenSystem; the sequence does not play.");
        Abort();
        return;
    }
    InternalAnimMovement& step = iams[static_cast<size_t>(currIdx)];
    switch (step.effectMode) {
        case InternalAnimMovement::EffectMode::Translation:
            if (step.specificEffect)
                PlayTranslation(step);
            else
                MoveToRandomPosition(step);
            break;
        case InternalAnimMovement::EffectMode::Rotation: PlayRotation(step); break;
        case InternalAnimMovement::EffectMode::Scale: PlayScale(step); break;
    }
}

// Picks a point within randomMoveRadius, then takes x and z from the walkable sample near it but
// keeps the entity's own y: from (2, 1, 5), a sample at (4, 0.3, 7) gives the goal (4, 1, 7). The
// goal is stored in the step while specificEffect stays false, so a looping sequence picks a new
// place each time round.
void AnimatedMovementMode::MoveToRandomPosition(InternalAnimMovement& step) {
    engine::SceneObject* go = GameObject();
    const glm::vec3 position = go->transform().position();
    const glm::vec3 point = position + go->world().random().insideUnitSphere() * step.randomMoveRadius;
    const WalkableSample sample = SampleWalkablePosition(go->world(), point, kNavSampleDistance);
    switch (sample.outcome) {
        case WalkableSample::Outcome::QueryFailed:
            engine::log::info("Could not find random move position 2! In MoveToRandomPosition()");
            Abort();
            return;
        case WalkableSample::Outcome::NoHit:
            engine::log::info("Could not find random move position 1! In MoveToRandomPosition()");
            Abort();
            return;
        case WalkableSample::Outcome::Hit: break;
    }
    step.specificEffectValue = glm::vec3(sample.position.x, position.y, sample.position.z);
    PlayTranslation(step);
}

void AnimatedMovementMode::PlayTranslation(const InternalAnimMovement& step) {
    engine::SceneObject* go = GameObject();
    engine::Transform& t = go->transform();
    const glm::vec3 goal = step.specificEffectValue;
    // Facing snaps to the goal before the tween starts and uses only the horizontal part. A goal
    // straight above, such as (0, 5, 0) from the origin, flattens to zero and has no heading, so
    // the rotation is kept.
    if (step.lookInMovementDirection && goal != t.localPosition()) {
        glm::vec3 flat = goal - t.localPosition();
        flat.y = 0.0f;
        if (MovementMath::NormalizedOrZero(flat) != glm::vec3(0.0f)) t.setLocalRotation(MovementMath::LookRotation(flat));
    }
    const bool keepY = step.ignoreYInTranslation;
    const engine::Ref<engine::SceneObject> target(go);
    currentMovementTween = Tweens()->tweenVec3({engine::TweenSystem::ownerOf(*Owner()), kMoveKey}, t.localPosition(), goal,
                                               StepSettings(step), [target, keepY](const glm::vec3& p) {
                                                   engine::SceneObject* o = target.get();
                                                   if (!o) return;
                                                   glm::vec3 next = p;
                                                   // Height is read afresh at each tween update, so
                                                   // vertical changes made by other code during the
                                                   // step survive.
                                                   if (keepY) next.y = o->transform().localPosition().y;
                                                   o->transform().setLocalPosition(next);
                                               });
}

// The step's value is the final local rotation in Euler degrees, not an amount to add: an object
// already at the rotation for (0, 90, 0) does not turn further.
void AnimatedMovementMode::PlayRotation(const InternalAnimMovement& step) {
    engine::SceneObject* go = GameObject();
    const engine::Ref<engine::SceneObject> target(go);
    currentRotationTween = Tweens()->tweenRotation(
        {engine::TweenSystem::ownerOf(*Owner()), kMoveKey}, go->transform().localRotation(),
        MovementMath::FromEulerDegrees(step.specificEffectValue), StepSettings(step), [target](const glm::quat& q) {
            if (engine::SceneObject* o = target.get()) o->transform().setLocalRotation(q);
        });
}

// The value is the final local scale, not a factor: from 2, a step value of 3 ends at 3, not 6.
void AnimatedMovementMode::PlayScale(const InternalAnimMovement& step) {
    engine::SceneObject* go = GameObject();
    const engine::Ref<engine::SceneObject> target(go);
    currentScaleTween = Tweens()->tweenVec3({engine::TweenSystem::ownerOf(*Owner()), kScaleKey}, go->transform().localScale(),
                                            step.specificEffectValue, StepSettings(step), [target](const glm::vec3& s) {
                                                if (engine::SceneObject* o = target.get()) o->transform().setLocalScale(s);
                                            });
}

// With three steps, finishing the last moves currIdx from 2 to 3; looping resets it to 0,
// otherwise the move ends with currIdx one past the end. A completion that arrives after Abort or
// OnEnd is ignored through stop.
void AnimatedMovementMode::OnStepComplete() {
    if (stop) return;
    ++currIdx;
    if (static_cast<size_t>(currIdx) >= iams.size()) {
        if (!loop) {
            if (MovementComponent* owner = Owner()) owner->EndMove(false);
            return;
        }
        currIdx = 0;
    }
    PlayCurrent();
}

// PlayCurrent can fail while OnStart is still running, so the end is only noted here and carried
// out after that call has returned.
void AnimatedMovementMode::Abort() {
    stop = true;
    endRequested = true;
}

void AnimatedMovementMode::OnUpdate(float /*dt*/) {
    if (!endRequested) return;
    // Cleared before the end call, so one abort asks for one end even if that call leads back into
    // this mode.
    endRequested = false;
    if (MovementComponent* owner = Owner())
        owner->EndMove(false);
    else
        EndMovement(false);
}

void AnimatedMovementMode::OnPause() {
    MovementComponent* owner = Owner();
    engine::TweenSystem* tweens = Tweens();
    if (!owner || !tweens) return;
    const auto ownerId = engine::TweenSystem::ownerOf(*owner);
    tweens->manager().pause({ownerId, kMoveKey});
    tweens->manager().pause({ownerId, kScaleKey});
}

void AnimatedMovementMode::OnResume() {
    MovementComponent* owner = Owner();
    engine::TweenSystem* tweens = Tweens();
    if (!owner || !tweens) return;
    const auto ownerId = engine::TweenSystem::ownerOf(*owner);
    tweens->manager().resume({ownerId, kMoveKey});
    tweens->manager().resume({ownerId, kScaleKey});
}

void AnimatedMovementMode::OnEnd() {
    // Set before the tweens are stopped and before the early return, so a completion callback that
    // still runs cannot start another step.
    stop = true;
    endRequested = false;
    MovementComponent* owner = Owner();
    engine::TweenSystem* tweens = Tweens();
    if (!owner || !tweens) return;
    const auto ownerId = engine::TweenSystem::ownerOf(*owner);
    tweens->manager().stop({ownerId, kMoveKey});
    tweens->manager().stop({ownerId, kScaleKey});
}

}  // namespace GameFramework::EC
