#include "Splines/SplineMovementMode.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "Splines/Spline.h"

namespace Splines {

namespace {
constexpr const char* kInvalidSelection = "Couldn't select valid spline in Spline Movement Mode!";
}

SplineMovementModeInfo& SplineMovementMode::SelectedInfo() {
    if (IsValidSelection(selectedSpline)) return connectedSplines[static_cast<size_t>(selectedSpline)];
    engine::log::error(kInvalidSelection);
    fallbackInfo = SplineMovementModeInfo{};
    return fallbackInfo;
}

Spline* SplineMovementMode::ConnectedSpline() {
    return IsValidSelection(selectedSpline) ? connectedSplines[static_cast<size_t>(selectedSpline)].spline.get() : nullptr;
}

void SplineMovementMode::SetSelectedSpline(int index) {
    if (!IsValidSelection(index)) {
        // Selecting nothing would leave the entity without a path every tick; keep the lane.
        engine::log::error(kInvalidSelection);
        return;
    }
    const int old = selectedSpline;
    selectedSpline = index;
    SetupSplineVariables(old);
}

void SplineMovementMode::CopyModeInto(SplineMovementModeInfo& info) {
    info.transform = engine::Ref<engine::SceneObject>(GameObject());
    info.movementSpeed = MovementSpeed();
    info.movementSpeedModifier = MovementSpeedModifier();
    info.movementComponent = engine::Ref<GameFramework::EC::MovementComponent>(Owner());
    info.selfMovementMode = this;
}

void SplineMovementMode::SetupSplineVariables(int oldSelection) {
    SplineMovementModeInfo& info = SelectedInfo();
    CopyModeInto(info);
    // Re-selecting the current lane changes nothing: its progress stays.
    if (oldSelection == -1 || oldSelection == selectedSpline) return;
    info.Init();
    if (!IsValidSelection(oldSelection)) return;  // nothing to carry over
    const SplineMovementModeInfo& old = connectedSplines[static_cast<size_t>(oldSelection)];
    info.currentTemporalDelta = std::clamp(old.currentTemporalDelta, info.startingTemporalDelta,
                                           std::max(info.startingTemporalDelta, info.finalTemporalDelta));
    info.previousPosition = old.previousPosition;
    // By distance the progress is the arc length: take the new spline's length up to the same
    // parameter, so lanes of different lengths stay side by side.
    info.SyncDistanceFromParameter();
}

void SplineMovementMode::ConnectSpline(Spline* splineToConnect, bool selectSplineOnConnect, SplineTranversalMode splineTraversalMode,
                                       bool moveDirection, bool moveBackAndForth, bool ignoreYComponentMove,
                                       bool ignoreYComponentLookAt, float lateralOffset, float splineCompletionTime,
                                       bool setSplineCompletionTime) {
    SplineMovementModeInfo info;
    info.spline = engine::Ref<Spline>(splineToConnect);
    info.splineTranversalMode = splineTraversalMode;
    info.moveDirection = moveDirection;
    info.moveBackAndForth = moveBackAndForth;
    info.ignoreYComponentMove = ignoreYComponentMove;
    info.ignoreYComponentLookAt = ignoreYComponentLookAt;
    info.lateralOffset = lateralOffset;
    info.splineCompletionTime = splineCompletionTime;
    info.setSplineCompletionTime = setSplineCompletionTime;
    connectedSplines.push_back(std::move(info));
    const int index = static_cast<int>(connectedSplines.size()) - 1;
    if (selectSplineOnConnect) selectedSpline = index;
    // Initialise the new info only: re-initialising the selected one would send the entity back
    // to the start of its lane whenever another lane is connected.
    SplineMovementModeInfo& added = connectedSplines.back();
    CopyModeInto(added);
    added.Init();
}

void SplineMovementMode::SetMoveDirection(bool moveDirection, bool moveBackAndForth) {
    SplineMovementModeInfo& info = SelectedInfo();
    info.moveDirection = moveDirection;
    info.moveBackAndForth = moveBackAndForth;
}

void SplineMovementMode::OnInit() {
    if (!initializeOnStart) return;
    selectedSpline = selectedSplineAtStart;
    if (!IsValidSelection(selectedSpline)) {
        engine::log::error(kInvalidSelection);  // once, here; the ticks stay silent
        return;
    }
    SplineMovementModeInfo& info = connectedSplines[static_cast<size_t>(selectedSpline)];
    CopyModeInto(info);
    info.Init();
}

void SplineMovementMode::OnUpdate(float dt) {
    // An invalid selection was reported when it was made; stay put without repeating it.
    if (!IsValidSelection(selectedSpline)) return;
    SplineMovementModeInfo& info = connectedSplines[static_cast<size_t>(selectedSpline)];
    CopyModeInto(info);
    info.Advance(dt);
}

}  // namespace Splines
