#pragma once
// A path placed in a level: a chain of SplinePoints (scene objects, each with two handles)
// joined by cubic Bézier segments, optionally closed into a loop, optionally drawn in game as a
// line. A SplineSampler measures it by arc length at creation and again whenever its points or
// its loop flag change through this class (Refresh), so positions can be looked up by distance.
//
// Two parameter scales:
//   parameter units (GetPointOnSpline, GetSampledPointInSpline): 0 at the first point to
//     Count() - 1 at the last; a looped spline spreads this same range over one more segment,
//     the closing one, so Count() - 1 is back at the start.
//   segment units (PointAtSegmentUnits, the samples' time): 0 to SegmentCount(); segment i covers
//     [i, i + 1]. Open splines use the same numbers for both.
//
// Designer data: "splinePoints" lists the point objects in order (usually children of the
// spline); left empty, the children carrying a SplinePoint are taken in sibling order.

#include <memory>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "Splines/SplineSample.h"

namespace engine {
class Template;
namespace render {
class LineRenderer;
}
}  // namespace engine

namespace Splines {

class SplinePoint;
class SplineSampler;

class Spline : public engine::Component {
public:
    /// Measuring steps per segment.
    static constexpr int kSamplesPerSegment = 30;
    /// Most line points per segment when drawing in game.
    static constexpr int kMaxLinePointsPerSegment = 100;
    /// Distance of the second default point along world +Z, metres (SetInitialSplinePoints).
    static constexpr float kInitialPointSpacing = 2.0f;

    // Designer fields.
    bool initialized = false;  ///< the default points were created
    bool looped = false;       ///< the last point joins the first; change it through SetLooped at run time
    bool debug = false;        ///< an editor test object runs along the spline (SetDebug)
    bool showSplineInGame = false;
    int pointsInDebugSpline = 100;  ///< line points per segment, clamped to [Count() - 1, 100]
    std::vector<engine::Ref<SplinePoint>> splinePoints;
    /// Template of a new point: an object with a SplinePoint and two handle children. Without
    /// one, AddPoint builds a bare point whose handles lie on it.
    std::shared_ptr<const engine::Template> splinePointPrefab;
    std::shared_ptr<const engine::Template> debugSplineTestPrefab;
    float debugObjectInterpolateAmount = 0.0f;  ///< the test object's position, segment units
    glm::vec4 splineColor{0.5f, 0.5f, 0.5f, 1.0f};
    glm::vec4 handleColor{1.0f, 0.92156863f, 0.015686275f, 1.0f};
    /// Draws the spline in game; the renderer on the same object when unset.
    engine::Ref<engine::render::LineRenderer> lineRenderer;
    /// Invoked when points are reset or created, or the loop flag changes.
    engine::EventHook<> OnSplinePointsChanged;

    Spline();
    ~Spline() override;

    /// Number of points.
    int Count() const { return static_cast<int>(splinePoints.size()); }
    /// Bézier segments: Count() - 1, one more when looped; 0 with fewer than 2 points.
    int SegmentCount() const;
    /// Measured length, metres; 0 before a measurement.
    float Length() const;
    /// The point at `index`, or nullptr (with an error) outside the list.
    SplinePoint* operator[](int index) const;

    bool Looped() const { return looped; }
    void SetLooped(bool loop);
    bool ShowInGame() const { return showSplineInGame; }
    void SetShowInGame(bool show) { showSplineInGame = show; }
    const glm::vec4& SplineColor() const { return splineColor; }
    void SetSplineColor(const glm::vec4& c) { splineColor = c; }
    const glm::vec4& HandleColor() const { return handleColor; }
    void SetHandleColor(const glm::vec4& c) { handleColor = c; }
    bool IsInitialized() const { return initialized; }
    bool IsDebugging() const { return debug; }
    /// Creates the test object under the spline (from debugSplineTestPrefab) or destroys it.
    void SetDebug(bool on);
    void ToggleDebug() { SetDebug(!debug); }
    int GetPointsInDebugSpline() const { return pointsInDebugSpline; }
    void SetPointsInDebugSpline(int points) { pointsInDebugSpline = points; }
    const std::vector<engine::Ref<SplinePoint>>& GetPathPoints() const { return splinePoints; }
    int GetNumSplinePoints() const { return Count(); }
    const SplineSampler* Sampler() const { return splineSampler.get(); }
    /// The last curve parameter asked for, parameter units (the in-game line starts there).
    float LastT() const { return lastT; }

    // Point management. Each change measures again and invokes OnSplinePointsChanged.
    /// Destroys every point's object (at the end of the frame) and empties the list; clears the
    /// initialized, looped and debug flags.
    void ResetSpline();
    /// Reset, then a point at the spline's position and one kInitialPointSpacing further along +Z.
    void SetInitialSplinePoints();
    /// A new point at `location` (world, metres), a child of the spline named "SplinePoint_<i>"
    /// with handles "SP<i>_Handle1" and "SP<i>_Handle2". Returns nullptr when it cannot be made.
    SplinePoint* AddPoint(const glm::vec3& location);
    /// A new point at the last point's position (the spline's own with no points).
    SplinePoint* AddPoint();
    /// Appends an existing object carrying a SplinePoint, renamed as above; nullptr otherwise.
    SplinePoint* AddPoint(engine::SceneObject& pointObject);
    /// Drops missing points (with an error), resolves handles and measures again; call it after
    /// moving points. `reportUnmeasurable`: log when there are points but too few to measure.
    void Refresh(bool reportUnmeasurable = false);

    // Curve evaluation.
    /// lerp(lerp(a, b, t), lerp(b, c, t), t), `t` clamped to [0, 1].
    static glm::vec3 QuadraticLerp(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, float t);
    /// The cubic Bézier curve through control points a, b, c, d at `t` (clamped to [0, 1]).
    static glm::vec3 CubicLerp(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, float t);
    /// `oldT` / (Count() - 1): with `repeat` wrapped into [0, 1) (a negative parameter counts
    /// back from the end), otherwise clamped to [0, 1]. 0 with fewer than 2 points.
    float ModifyT(float oldT, bool repeat) const;
    /// Parameter units to segment units (wrapped on looped splines or with `repeat`, else clamped).
    float ToSegmentUnits(float t, bool repeat) const;
    /// The point at parameter `t`; records it as LastT. None (with an error) for fewer than 2 points.
    std::optional<glm::vec3> GetPointOnSpline(float t, bool editor = false);
    /// The measured point nearest parameter `t` (interpolated between samples); records LastT.
    std::optional<glm::vec3> GetSampledPointInSpline(float t);
    /// The point at arc length `dist` (metres, 0..Length()); records the sample's parameter as LastT.
    std::optional<glm::vec3> GetSampledPointInSplineByDistance(float dist);
    /// As above with the sample's parameter (segment units) too.
    std::optional<SplineSample> GetSampleByDistance(float dist);
    /// The curve at `u` segment units (clamped to [0, SegmentCount()]); requires 2 or more points.
    /// Does not touch LastT. Missing points count as lying at the spline's own position.
    glm::vec3 PointAtSegmentUnits(float u) const;
    /// The curve's direction of increasing parameter at `u` segment units, not normalised; the
    /// chord of the segment where the derivative vanishes (handles on their points).
    glm::vec3 TangentAtSegmentUnits(float u) const;
    /// Segment units to parameter units.
    float ToParameterUnits(float u) const;

    // Drawing.
    /// Gives the line renderer the path from LastT to the end (and the closing segment when
    /// looped). Runs every frame while showSplineInGame is set; allocation-free once warmed up.
    void RefreshLine();
    /// Appends the segment from `p1` to `p2` at n parameters above `minT` (0..1), where n is the
    /// line resolution (pointsInDebugSpline clamped).
    void DrawCurve(const SplinePoint& p1, const SplinePoint& p2, float minT, std::vector<glm::vec3>& out) const;
    /// Appends the whole segment from `p1` to `p2`, both ends included.
    void DebugDrawSingleCurve(const SplinePoint& p1, const SplinePoint& p2, std::vector<glm::vec3>& out) const;
    /// Editor aid: moves the test object along the spline at one segment per second, wrapping.
    void EditorUpdate(float dt);

    /// Clamped linear mapping; a descending output range maps mirrored (Utils::MapToRange).
    static float MapToRange(float input, float inputStart, float inputEnd, float outputStart, float outputEnd);

    void onCreate() override;
    void onFrame() override;

private:
    glm::vec3 PointPosition(int index) const;
    glm::vec3 Handle1(int index) const;
    glm::vec3 Handle2(int index) const;
    int LineResolution() const;
    void AppendSegment(int segment, float minS, int n, std::vector<glm::vec3>& out) const;
    SplinePoint* Append(SplinePoint& point);
    void PointsChanged();

    std::unique_ptr<SplineSampler> splineSampler;
    engine::Ref<engine::SceneObject> debugSplineTest;
    float lastT = 0.0f;                  // parameter units
    std::vector<glm::vec3> lineScratch;  // reused by RefreshLine
};

}  // namespace Splines
