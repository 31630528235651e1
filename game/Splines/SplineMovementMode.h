#pragma once
// The movement mode that carries an entity along one of several connected splines: by distance
// at constant speed or by curve parameter, forwards, backwards or back and forth, with a sideways
// offset and optional facing along the path. Changing SelectedSpline keeps the curve parameter,
// so parallel splines serve as lanes (the entity steps sideways at the same progress).
//
// Data: {"type": "SplineMovementMode", "movementSpeed": 3, "connectedSplines": [
//          {"spline": "/Track/Lane0"}, {"spline": "/Track/Lane1", "lateralOffset": 0.5}]}

#include <vector>

#include "GameFramework/EC/Movement/MovementMode.h"
#include "Splines/SplineMovementModeInfo.h"

namespace Splines {

class Spline;

class SplineMovementMode : public GameFramework::EC::MovementMode {
public:
    // Designer fields.
    /// Select selectedSplineAtStart and initialise it when the mode is initialised.
    bool initializeOnStart = true;
    std::vector<SplineMovementModeInfo> connectedSplines;
    int selectedSplineAtStart = 0;

    std::vector<SplineMovementModeInfo>& ConnectedSplines() { return connectedSplines; }
    int SelectedSpline() const { return selectedSpline; }
    /// Switches lanes: the new info is initialised and continues at the old one's curve parameter
    /// (and from its previous path point). An index outside the list is refused with an error;
    /// the current index changes nothing.
    void SetSelectedSpline(int index);
    /// The selected info. For an invalid selection: an error and a scratch default info, not stored.
    SplineMovementModeInfo& SelectedInfo();
    /// The selected info's spline (nullptr for none or an invalid selection).
    Spline* ConnectedSpline();

    /// Appends an info with these settings and initialises it; with `selectSplineOnConnect` it
    /// becomes the selected one (without carrying progress over).
    void ConnectSpline(Spline* splineToConnect, bool selectSplineOnConnect, SplineTranversalMode splineTraversalMode,
                       bool moveDirection, bool moveBackAndForth, bool ignoreYComponentMove, bool ignoreYComponentLookAt,
                       float lateralOffset, float splineCompletionTime, bool setSplineCompletionTime);
    void SetMoveDirection(bool moveDirection, bool moveBackAndForth);
    /// Copies the entity, speeds, owner and mode into the selected info; with `oldSelection` not
    /// -1 and not the selection itself (a lane change) also initialises it and carries the old
    /// info's progress over.
    void SetupSplineVariables(int oldSelection);

    // Settings of the selected info.
    bool MoveDirection() { return SelectedInfo().moveDirection; }
    void SetMoveDirection(bool forwards) { SelectedInfo().moveDirection = forwards; }
    bool MoveBackAndForth() { return SelectedInfo().moveBackAndForth; }
    void SetMoveBackAndForth(bool on) { SelectedInfo().moveBackAndForth = on; }
    bool IgnoreYComponentMove() { return SelectedInfo().ignoreYComponentMove; }
    void SetIgnoreYComponentMove(bool on) { SelectedInfo().ignoreYComponentMove = on; }
    bool IgnoreYComponentLookAt() { return SelectedInfo().ignoreYComponentLookAt; }
    void SetIgnoreYComponentLookAt(bool on) { SelectedInfo().ignoreYComponentLookAt = on; }
    /// Metres sideways from the path (see SplineMovementModeInfo::lateralOffset).
    float LateralOffset() { return SelectedInfo().lateralOffset; }
    void SetLateralOffset(float metres) { SelectedInfo().lateralOffset = metres; }
    bool LookInMovementDirection() { return SelectedInfo().lookInMovementDirection; }
    void SetLookInMovementDirection(bool on) { SelectedInfo().lookInMovementDirection = on; }

    void OnInit() override;
    void OnUpdate(float dt) override;

private:
    bool IsValidSelection(int index) const { return index >= 0 && static_cast<size_t>(index) < connectedSplines.size(); }
    void CopyModeInto(SplineMovementModeInfo& info);

    int selectedSpline = 0;
    SplineMovementModeInfo fallbackInfo;  // handed out for an invalid selection
};

}  // namespace Splines
