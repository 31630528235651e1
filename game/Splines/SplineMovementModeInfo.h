#pragma once
// One spline connected to a SplineMovementMode, with its settings and the progress along it.
// Several infos on parallel splines serve as lanes: switching keeps the curve parameter.
//
// Progress runs within [starting, final] of the traversal mode's scale: parameter units for
// TimeBased, metres for DistanceBased. Forwards it starts at the starting value, backwards at the
// final one; one way it ends the movement on arriving at the far end (the entity is placed on the
// end point first), on a looped spline it wraps around carrying the overshoot, back and forth it
// turns at each end.

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Ref.h"
#include "Splines/SplineTranversalMode.h"

namespace engine {
class SceneObject;
}
namespace GameFramework::EC {
class MovementComponent;
}

namespace Splines {

class Spline;
class SplineMovementMode;

struct SplineMovementModeInfo {
    /// Speeds below this (units per second) are taken for a mistake and reset to 1.
    static constexpr float kMinMovementSpeed = 0.005f;

    // Copied from the mode (SplineMovementMode::SetupSplineVariables), every tick.
    engine::Ref<engine::SceneObject> transform;  ///< the moving entity's object
    float movementSpeed = 1.0f;                  ///< metres (DistanceBased) or parameter units (TimeBased) per second
    float movementSpeedModifier = 1.0f;
    engine::Ref<GameFramework::EC::MovementComponent> movementComponent;
    SplineMovementMode* selfMovementMode = nullptr;  // the mode that owns this info

    // Designer fields.
    engine::Ref<Spline> spline;
    SplineTranversalMode splineTranversalMode = SplineTranversalMode::DistanceBased;
    /// Keep the starting and final values below (clamped into the spline) instead of the whole spline.
    bool overrideSplineEndPoints = false;
    float startingTemporalDelta = 0.0f;  ///< parameter units
    float finalTemporalDelta = 0.0f;     ///< parameter units; the whole spline ends at Count() - 1
    float startingPositionalDelta = 0.0f;  ///< metres
    float finalPositionalDelta = 0.0f;     ///< metres; the whole spline ends at its length
    bool moveDirection = true;  ///< true: towards the final value
    bool moveBackAndForth = false;
    bool ignoreYComponentMove = true;    ///< keep the entity's own height
    bool ignoreYComponentLookAt = true;  ///< facing ignores height changes
    /// Sideways offset from the path, metres, along the path's horizontal right (positive: to
    /// the right of the direction of increasing parameter, whichever way the entity travels).
    float lateralOffset = 0.0f;
    bool lookInMovementDirection = true;
    float rotationSpeed = 1.0f;  ///< fraction of the turn towards the path direction per second, >= 0
    /// Derive the speed so that the range is travelled in splineCompletionTime seconds.
    bool setSplineCompletionTime = false;
    float splineCompletionTime = 0.0f;  ///< seconds, > 0
    /// Speed factor per segment, by floor(parameter) (TimeBased only); missing entries count 1.
    std::vector<float> sectionSpeedModifier;

    // Progress.
    float currentTemporalDelta = 0.0f;    ///< parameter units (kept up to date in DistanceBased too)
    float currentPositionalDelta = 0.0f;  ///< metres
    glm::vec3 previousPosition{0.0f};     ///< the path point of the previous tick (no offset)

    /// Checks the settings and puts the progress at the start of the range.
    void Init();
    /// Moves the entity by one tick of `dt` seconds.
    void Advance(float dt);
    /// Sets the distance to the arc length at the current parameter (after a lane change).
    void SyncDistanceFromParameter();

private:
    bool Progress(float& value, float step, float lower, float upper, bool looped);
    void Place(Spline& path, const glm::vec3& point, float segmentUnits, float dt);
    void End();
};

}  // namespace Splines
