/*
 * Carries an entity along a spline, one tick at a time. Init settles the range, the speed and the
 * starting progress; Advance then steps that progress, looks up the path point for it, has Place
 * put the entity there, and calls End once a one-way trip arrives. The two current deltas,
 * moveDirection and previousPosition hold the state between ticks, so Init has to run before the
 * first Advance. Distance mode steps metres and derives the curve parameter from the sample found;
 * time mode steps the parameter alone and leaves the distance to SyncDistanceFromParameter.
 */
#include "Splines/SplineMovementModeInfo.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/EC/Movement/MovementMath.h"
#include "GameFramework/Utility/Ranges.h"
#include "Splines/Spline.h"
#include "Splines/SplineMovementMode.h"
#include "Splines/SplineSampler.h"

namespace Splines {

using GameFramework::EC::MovementMath::LookRotation;
using GameFramework::EC::MovementMath::NormalizedOrZero;

namespace {

// Gives the shortest text that reads back as the same float. to_chars writes no terminator, so the
// string is built up to result.ptr.
std::string FloatText(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value);
    return std::string(buffer, result.ptr);
}

}  // namespace

void SplineMovementModeInfo::Init() {
    Spline* path = spline.get();
    if (!path) engine::log::error("Movement mode is spline, but no spline object given!! In Init() in SplineMovementMode");
    // Only a fallback for the facing: where the path has segments, the end of Init replaces it
    // with the path point at the starting progress.
    if (engine::SceneObject* go = transform.get()) previousPosition = go->transform().position();
    // Negative speeds land here too; travelling backwards is the job of moveDirection, not of the
    // sign.
    if (movementSpeed < kMinMovementSpeed) {
        engine::log::warning(
            "Movement Speed given to Spline Movement Mode was less than 0.005f. Resetting to 1.0f. In StartMove(bool, float) in "
            "MovementComponent.");
        movementSpeed = 1.0f;
        // The mode must learn the new value as well, because its speed is copied into this info
        // every tick and would undo the reset.
        if (selfMovementMode) selfMovementMode->SetMovementSpeed(1.0f);
    }
    if (!path) return;

    // The max keeps an empty spline at 0 instead of -1, which would hand std::clamp an upper bound
    // below its lower one. Four points give 3.
    const float lastParameter = static_cast<float>(std::max(0, path->Count() - 1));
    const float length = path->Length();
    if (!overrideSplineEndPoints) {
        startingTemporalDelta = 0.0f;
        finalTemporalDelta = lastParameter;
        startingPositionalDelta = 0.0f;
        finalPositionalDelta = length;
    } else {
        // The designer's range, kept inside the spline: lookups beyond it fail.
        finalTemporalDelta = std::clamp(finalTemporalDelta, 0.0f, lastParameter);
        // The final value is clamped first because it is the upper bound here. On a 10 m spline, a
        // start of 12 and a final of 8 both become 8, an empty range rather than a reversed one.
        startingTemporalDelta = std::clamp(startingTemporalDelta, 0.0f, finalTemporalDelta);
        finalPositionalDelta = std::clamp(finalPositionalDelta, 0.0f, length);
        startingPositionalDelta = std::clamp(startingPositionalDelta, 0.0f, finalPositionalDelta);
    }
    currentTemporalDelta = moveDirection ? startingTemporalDelta : finalTemporalDelta;
    currentPositionalDelta = moveDirection ? startingPositionalDelta : finalPositionalDelta;

    const bool byDistance = splineTranversalMode == SplineTranversalMode::DistanceBased;
    if (setSplineCompletionTime) {
        if (splineCompletionTime > 0.0f) {
            // The span is in the units of the traversal mode, as the speed is: 30 m in 6 s gives 5
            // metres per second. The speed modifiers are applied later in Advance, so the
            // completion time holds only while they amount to 1.
            const float span = byDistance ? finalPositionalDelta - startingPositionalDelta : finalTemporalDelta - startingTemporalDelta;
            movementSpeed = span / splineCompletionTime;
            if (selfMovementMode) selfMovementMode->SetMovementSpeed(movementSpeed);
        } else {
            engine::log::warning("splineCompletionTime must be above 0 seconds to set the speed of Spline Movement Mode; it was " +
                                 FloatText(splineCompletionTime) + ". Keeping the movement speed.");
        }
    }

    // The path point where the progress starts, so the first tick faces along the path.
    if (path->SegmentCount() == 0) return;
    // The emptiness test avoids the error that a lookup in an unmeasured sampler logs. The
    // sample's time is in segment units and has to be converted before it is stored as the
    // parameter.
    if (byDistance) {
        if (const SplineSampler* sampler = path->Sampler(); sampler && !sampler->Samples().empty()) {
            if (auto sample = sampler->GetSampleAtDistance(currentPositionalDelta); sample && sample->location) {
                previousPosition = *sample->location;
                currentTemporalDelta = path->ToParameterUnits(sample->time);
            }
        }
    } else {
        previousPosition = path->PointAtSegmentUnits(path->ToSegmentUnits(currentTemporalDelta, false));
    }
}

// Lanes can differ in length, so the distance is measured afresh on this spline from the shared
// parameter. Without a sampler the old distance stays. The inner max keeps the clamp bounds in
// order even if the final value lies below the starting one.
void SplineMovementModeInfo::SyncDistanceFromParameter() {
    Spline* path = spline.get();
    const SplineSampler* sampler = path ? path->Sampler() : nullptr;
    if (!sampler) return;
    const float distance = sampler->GetDistanceAtTime(path->ToSegmentUnits(currentTemporalDelta, false));
    currentPositionalDelta = std::clamp(distance, startingPositionalDelta, std::max(startingPositionalDelta, finalPositionalDelta));
}

// Steps `value` and settles what happens at the ends of the range. True means a one-way trip has
// arrived; turning and wrapping return false, since the movement goes on. Back and forth is tested
// first, so it wins over a looped spline.
bool SplineMovementModeInfo::Progress(float& value, float step, float lower, float upper, bool looped) {
    value += moveDirection ? step : -step;
    if (moveBackAndForth) {
        if (!GameFramework::Utility::FloatRange::InRange(value, lower, upper)) {
            // The overshoot is dropped, not reflected: in a range of 0 to 10, 9.8 plus a step of
            // 0.5 becomes 10, and the next tick heads back from there.
            value = std::clamp(value, lower, std::max(lower, upper));
            moveDirection = !moveDirection;
        }
        return false;
    }
    const bool beyond = moveDirection ? value >= upper : value <= lower;
    if (!beyond) return false;
    const float span = upper - lower;
    // An empty range cannot wrap, as the division below would be by zero; it counts as arrived
    // instead.
    if (looped && span > 0.0f) {
        // Carry the overshoot round the loop, so the speed holds across the seam.
        const float x = (value - lower) / span;
        // Subtracting the floor works in both directions and for steps longer than the loop. With
        // a range of 0 to 10, 10.3 gives x = 1.03 and ends at 0.3, while -0.3 gives x = -0.03,
        // whose floor is -1, and ends at 9.7.
        value = lower + (x - std::floor(x)) * span;
        return false;
    }
    value = moveDirection ? upper : lower;
    return true;
}

void SplineMovementModeInfo::Advance(float dt) {
    Spline* path = spline.get();
    // A missing spline was reported at initialisation, one of fewer than 2 points when it was
    // created: stay put without repeating that every tick.
    if (!path || !transform || path->SegmentCount() == 0) return;

    std::optional<glm::vec3> point;
    float segmentUnits = 0.0f;
    bool arrived = false;
    if (splineTranversalMode == SplineTranversalMode::TimeBased) {
        float step = movementSpeed * dt * movementSpeedModifier;
        const float section = std::floor(currentTemporalDelta);
        // At parameter 2.4 entry 2 applies. The factor is read before the step, so a tick that
        // crosses into the next section keeps the old factor throughout. The lower check protects
        // the cast to an unsigned index.
        if (section >= 0.0f && section < static_cast<float>(sectionSpeedModifier.size()))
            step *= sectionSpeedModifier[static_cast<size_t>(section)];
        arrived = Progress(currentTemporalDelta, step, startingTemporalDelta, finalTemporalDelta, path->Looped());
        point = path->GetPointOnSpline(currentTemporalDelta);
        // Place looks up the tangent in segment units, whereas the progress is kept in parameter
        // units.
        segmentUnits = path->ToSegmentUnits(currentTemporalDelta, false);
    } else {
        const float step = movementSpeed * movementSpeedModifier * dt;
        arrived = Progress(currentPositionalDelta, step, startingPositionalDelta, finalPositionalDelta, path->Looped());
        // If the lookup fails, `point` stays empty and the entity is not moved this tick, though
        // an arrival still ends the movement.
        if (std::optional<SplineSample> sample = path->GetSampleByDistance(currentPositionalDelta)) {
            point = sample->location;
            segmentUnits = sample->time;
            currentTemporalDelta = path->ToParameterUnits(segmentUnits);
        }
    }
    if (point) {
        // Place reads previousPosition to find the direction of travel, so it may be overwritten
        // only afterwards.
        Place(*path, *point, segmentUnits, dt);
        previousPosition = *point;
    }
    if (arrived) End();
}

void SplineMovementModeInfo::Place(Spline& path, const glm::vec3& point, float segmentUnits, float dt) {
    engine::Transform& t = transform->transform();
    glm::vec3 position = point;
    // Done before the offset is added. The path's right is a cross product with the vertical axis
    // and so has no height of its own to add.
    if (ignoreYComponentMove) position.y = t.position().y;
    if (lateralOffset != 0.0f) {
        // The path's own right, not the entity's: the offset stays on the same side of the path
        // when the entity turns round, and does not depend on how far its facing lags.
        glm::vec3 right = NormalizedOrZero(glm::cross(glm::vec3(0.0f, 1.0f, 0.0f), path.TangentAtSegmentUnits(segmentUnits)));
        if (right == glm::vec3(0.0f)) right = t.right();  // a vertical stretch of path
        position += lateralOffset * right;
    }
    t.setPosition(position);

    // Taken between path points, not entity positions, so neither the lateral offset nor a kept
    // height skews the facing.
    glm::vec3 direction = NormalizedOrZero(point - previousPosition);
    // Normalised again after the height is dropped; a purely vertical step becomes zero and leaves
    // the rotation alone.
    if (ignoreYComponentLookAt) direction = NormalizedOrZero(glm::vec3(direction.x, 0.0f, direction.z));
    if (direction != glm::vec3(0.0f) && lookInMovementDirection) {
        // A share of the turn still remaining, so the facing eases in: speed 5 at 0.02 s closes a
        // tenth of the gap per tick. The upper limit stops a long tick from turning past the
        // target.
        const float k = std::clamp(rotationSpeed * dt, 0.0f, 1.0f);
        t.setRotation(glm::slerp(t.rotation(), LookRotation(direction), k));
    }
}

// The component is preferred and the mode is ended directly only when there is none; with neither
// set, nothing happens.
void SplineMovementModeInfo::End() {
    if (GameFramework::EC::MovementComponent* owner = movementComponent.get())
        owner->EndMove(false);
    else if (selfMovementMode)
        selfMovementMode->EndMovement(false);
}

}  // namespace Splines
