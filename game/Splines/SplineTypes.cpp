/*
 * Tells the type registry which spline classes, fields and methods can be reached by name. Each
 * entry pairs a string with a member pointer, so designer data refers to the string and the code
 * to the member. A single function does all the binding, in the order enumeration, components,
 * info record, movement mode.
 */
#include "Splines/SplineTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/LineRenderer.h"
#include "Splines/Spline.h"
#include "Splines/SplineHandle.h"
#include "Splines/SplineMovementMode.h"
#include "Splines/SplinePoint.h"

namespace Splines {

void RegisterSplineTypes(engine::TypeRegistry& r) {
    // The numbers repeat the enumerator values of SplineTranversalMode, and the two lists have to
    // stay in step: a changed value there would make a name select the other mode.
    r.enumeration<SplineTranversalMode>("SplineTranversalMode", {{"DistanceBased", 0}, {"TimeBased", 1}});

    r.component<SplineHandle>("SplineHandle").fullName("Splines.SplineHandle").field("parentPoint", &SplineHandle::parentPoint);

    // A handle reference left unset in the data is not an error, since ResolveHandles fills it
    // from the children. A handle named here keeps its place.
    r.component<SplinePoint>("SplinePoint")
        .fullName("Splines.SplinePoint")
        .field("handle1", &SplinePoint::handle1)
        .field("handle2", &SplinePoint::handle2)
        .field("detachSplineHandles", &SplinePoint::detachSplineHandles);

    // Besides its fields, the spline exposes methods by name. AddPoint is bound through a lambda
    // that ignores the hook argument and calls it without any, while the others are bound directly
    // by member pointer.
    r.component<Spline>("Spline")
        .fullName("Splines.Spline")
        .field("initialized", &Spline::initialized)
        .field("looped", &Spline::looped)
        .field("debug", &Spline::debug)
        .field("showSplineInGame", &Spline::showSplineInGame)
        .field("pointsInDebugSpline", &Spline::pointsInDebugSpline)
        .field("splinePoints", &Spline::splinePoints)
        .field("splinePointPrefab", &Spline::splinePointPrefab)
        .field("debugSplineTestPrefab", &Spline::debugSplineTestPrefab)
        .field("debugObjectInterpolateAmount", &Spline::debugObjectInterpolateAmount)
        .field("splineColor", &Spline::splineColor)
        .field("handleColor", &Spline::handleColor)
        .field("lineRenderer", &Spline::lineRenderer)
        .field("OnSplinePointsChanged", &Spline::OnSplinePointsChanged)
        .method("ResetSpline", &Spline::ResetSpline)
        .method("SetInitialSplinePoints", &Spline::SetInitialSplinePoints)
        .method("ToggleDebug", &Spline::ToggleDebug)
        .method("SetDebug", &Spline::SetDebug)
        .method("SetLooped", &Spline::SetLooped)
        .method("SetShowInGame", &Spline::SetShowInGame)
        .method("RefreshLine", &Spline::RefreshLine)
        .methodFn("AddPoint", engine::HookArgumentKind::None, [](Spline& s, const engine::HookArgument&) { s.AddPoint(); });

    // Only the designer fields are bound. The object, speed, modifier, component and owning mode
    // are left out because they are copied in from the mode, and the current deltas and
    // previousPosition because Init computes them. A new designer field in the struct needs an
    // entry here as well, or it cannot be set by name.
    r.record<SplineMovementModeInfo>("SplineMovementModeInfo")
        .field("spline", &SplineMovementModeInfo::spline)
        .field("splineTranversalMode", &SplineMovementModeInfo::splineTranversalMode)
        .field("overrideSplineEndPoints", &SplineMovementModeInfo::overrideSplineEndPoints)
        .field("startingTemporalDelta", &SplineMovementModeInfo::startingTemporalDelta)
        .field("finalTemporalDelta", &SplineMovementModeInfo::finalTemporalDelta)
        .field("startingPositionalDelta", &SplineMovementModeInfo::startingPositionalDelta)
        .field("finalPositionalDelta", &SplineMovementModeInfo::finalPositionalDelta)
        .field("moveDirection", &SplineMovementModeInfo::moveDirection)
        .field("moveBackAndForth", &SplineMovementModeInfo::moveBackAndForth)
        .field("ignoreYComponentMove", &SplineMovementModeInfo::ignoreYComponentMove)
        .field("ignoreYComponentLookAt", &SplineMovementModeInfo::ignoreYComponentLookAt)
        .field("lateralOffset", &SplineMovementModeInfo::lateralOffset)
        .field("lookInMovementDirection", &SplineMovementModeInfo::lookInMovementDirection)
        .field("rotationSpeed", &SplineMovementModeInfo::rotationSpeed)
        .field("setSplineCompletionTime", &SplineMovementModeInfo::setSplineCompletionTime)
        .field("splineCompletionTime", &SplineMovementModeInfo::splineCompletionTime)
        .field("sectionSpeedModifier", &SplineMovementModeInfo::sectionSpeedModifier);

    // The second argument names the base type as a string, which is why the movement types have to
    // be registered before this call.
    r.dataObject<SplineMovementMode>("SplineMovementMode", "MovementMode")
        .fullName("Splines.SplineMovementMode")
        .field("initializeOnStart", &SplineMovementMode::initializeOnStart)
        .field("connectedSplines", &SplineMovementMode::connectedSplines)
        .field("selectedSplineAtStart", &SplineMovementMode::selectedSplineAtStart);
}

}  // namespace Splines
