/*
 * Keeps an ordered list of control points and evaluates the cubic Bezier curve through them, one
 * segment per neighbouring pair plus a closing one when looped. Edits to the list end in
 * PointsChanged, which cleans the list, measures the curve again through the SplineSampler and
 * then tells listeners. Callers pass a parameter counted in points or a distance; the code
 * converts to segment units, whose whole part picks the segment and whose fraction is the place on
 * it. The last parameter asked for is remembered, and the line renderer draws the curve from there
 * to the end.
 */
#include "Splines/Spline.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/render/LineRenderer.h"
#include "GameFramework/Utility/Utils.h"
#include "Splines/SplineHandle.h"
#include "Splines/SplinePoint.h"
#include "Splines/SplineSampler.h"

namespace Splines {

namespace {

// Appends the curve a-b-c-d at s = k / n for k = 0 .. n - 1 where s > minS.
void AppendCurve(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, float minS, int n,
                 std::vector<glm::vec3>& out) {
    // s stops short of 1, so a joint between segments is not doubled: the next segment's k = 0
    // supplies it. With n = 4, a minS of 0.5 appends only s = 0.75, and a minS of -1 appends all
    // four.
    for (int k = 0; k < n; ++k) {
        const float s = static_cast<float>(k) / static_cast<float>(n);
        if (s > minS) out.push_back(Spline::CubicLerp(a, b, c, d, s));
    }
}

// x - floor(x): wraps into [0, 1), counting negative values back from 1.
float Wrap01(float x) {
    const float w = x - std::floor(x);
    // For a tiny negative x the subtraction can round up to exactly 1, which lies outside the
    // range. In ordinary cases -0.25 gives 0.75.
    return w >= 1.0f ? 0.0f : w;
}

}  // namespace

Spline::Spline() : splineSampler(std::make_unique<SplineSampler>(*this, 0)) {}
Spline::~Spline() = default;

int Spline::SegmentCount() const {
    const int n = Count();
    if (n < 2) return 0;
    // Four points make 3 segments when open and 4 when looped, the last running back to point 0.
    return looped ? n : n - 1;
}

float Spline::Length() const { return splineSampler ? splineSampler->Length() : 0.0f; }

SplinePoint* Spline::operator[](int index) const {
    if (index < 0 || index >= Count()) {
        engine::log::error("Spline point index " + std::to_string(index) + " is out of range in Spline " + sceneObject().name() +
                           ".");
        return nullptr;
    }
    return splinePoints[static_cast<size_t>(index)].get();
}

void Spline::SetLooped(bool loop) {
    if (looped == loop) return;
    looped = loop;
    PointsChanged();
}

void Spline::SetDebug(bool on) {
    debug = on;
    if (on) {
        if (!debugSplineTest && debugSplineTestPrefab)
            debugSplineTest = engine::Ref<engine::SceneObject>(world().instantiate(*debugSplineTestPrefab, &transform()));
        return;
    }
    if (engine::SceneObject* test = debugSplineTest.get()) world().destroy(test);
    debugSplineTest.reset();
}

// ---- points ------------------------------------------------------------------------------------

void Spline::ResetSpline() {
    // The point objects themselves are destroyed, not just the list. `looped` is set directly
    // instead of through SetLooped, so the reset measures and notifies once, at the end, when the
    // spline is already empty.
    for (const auto& p : splinePoints)
        if (SplinePoint* point = p.get()) world().destroy(&point->sceneObject());
    splinePoints.clear();
    initialized = false;
    looped = false;
    SetDebug(false);
    PointsChanged();
}

void Spline::SetInitialSplinePoints() {
    ResetSpline();
    const glm::vec3 origin = transform().position();
    AddPoint(origin);
    AddPoint(origin + glm::vec3(0.0f, 0.0f, kInitialPointSpacing));
    // Listeners were already called by the reset and by each added point, while `initialized` was
    // still false. The extra call below is the first one in which they can see it set.
    initialized = true;
    OnSplinePointsChanged.invoke();
}

SplinePoint* Spline::AddPoint(const glm::vec3& location) {
    engine::SceneObject* object = nullptr;
    if (splinePointPrefab) {
        object = world().instantiate(*splinePointPrefab, &transform());
        if (!object) return nullptr;  // the template's data is broken; instantiate said why
    } else {
        object = &world().createObject("SplinePoint", &transform());
        // The handles become children 0 and 1 before the SplinePoint is added; Append names them
        // by those positions.
        for (int h = 0; h < 2; ++h) world().createObject("Handle", &object->transform()).addComponent<SplineHandle>();
        object->addComponent<SplinePoint>();
    }
    SplinePoint* point = object->getComponent<SplinePoint>();
    // Only a template can lead here, as the branch above adds a SplinePoint itself, so
    // splinePointPrefab is set when the message reads its path.
    if (!point) {
        engine::log::error("The spline point template " + splinePointPrefab->path() + " has no SplinePoint; no point added to " +
                           sceneObject().name() + ".");
        world().destroy(object);
        return nullptr;
    }
    // Placed before Append, because Append measures the curve at once.
    object->transform().setPosition(location);
    return Append(*point);
}

// The new point lies on top of the last one, or at the spline's own position when there is none
// yet.
SplinePoint* Spline::AddPoint() { return AddPoint(Count() > 0 ? PointPosition(Count() - 1) : transform().position()); }

// Takes in an existing object without moving or reparenting it. An object without a SplinePoint is
// refused with null.
SplinePoint* Spline::AddPoint(engine::SceneObject& pointObject) {
    SplinePoint* point = pointObject.getComponent<SplinePoint>();
    return point ? Append(*point) : nullptr;
}

SplinePoint* Spline::Append(SplinePoint& point) {
    const std::string index = std::to_string(Count());
    engine::Transform& t = point.transform();
    point.sceneObject().setName("SplinePoint_" + index);
    if (engine::Transform* h1 = t.child(0)) h1->sceneObject().setName("SP" + index + "_Handle1");
    if (engine::Transform* h2 = t.child(1)) h2->sceneObject().setName("SP" + index + "_Handle2");
    splinePoints.emplace_back(&point);
    PointsChanged();
    return &point;
}

void Spline::PointsChanged() {
    Refresh(false);
    OnSplinePointsChanged.invoke();
}

void Spline::Refresh(bool reportUnmeasurable) {
    // `i` advances only past a point that is kept, since erasing moves the next one into the same
    // slot. Handles are resolved before the sampler below measures the curve.
    for (size_t i = 0; i < splinePoints.size();) {
        if (splinePoints[i]) {
            splinePoints[i]->ResolveHandles();
            ++i;
            continue;
        }
        engine::log::error("Spline " + sceneObject().name() + ": point " + std::to_string(i) + " is missing; it is left out.");
        splinePoints.erase(splinePoints.begin() + static_cast<std::ptrdiff_t>(i));
    }
    const int segments = SegmentCount();
    splineSampler->SetSampleSize(segments * kSamplesPerSegment);
    // A spline being built passes through a state with one point, so edits clear the sampler
    // quietly. onCreate passes true, and a single point is then reported.
    if (segments > 0 || (reportUnmeasurable && Count() > 0))
        splineSampler->Evaluate();  // logs when there are too few points to measure
    else
        splineSampler->Clear();
    // Room for every sampled point plus the start and end points that RefreshLine adds: 3 segments
    // at resolution 10 reserve 32.
    lineScratch.reserve(static_cast<size_t>(segments) * static_cast<size_t>(LineResolution()) + 2);
}

// ---- evaluation --------------------------------------------------------------------------------

glm::vec3 Spline::QuadraticLerp(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return glm::mix(glm::mix(a, b, t), glm::mix(b, c, t), t);
}

glm::vec3 Spline::CubicLerp(const glm::vec3& a, const glm::vec3& b, const glm::vec3& c, const glm::vec3& d, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // Blending two quadratics gives the cubic Bezier. For values 0, 0, 1, 1 at t = 0.5 they are
    // 0.25 and 0.75, and the result is 0.5.
    return glm::mix(QuadraticLerp(a, b, c, t), QuadraticLerp(b, c, d, t), t);
}

float Spline::ModifyT(float oldT, bool repeat) const {
    const int n = Count();
    if (n < 2) return 0.0f;
    // t counts points, so with 4 points 1.5 becomes 0.5 and 3 is the end. Repeating turns 3 into 0
    // and 3.5 into about 0.17.
    const float t = oldT / static_cast<float>(n - 1);
    return repeat ? Wrap01(t) : std::clamp(t, 0.0f, 1.0f);
}

// The point range is stretched over the segments. With 4 points, t = 1.5 gives 1.5 when open but 2
// when looped, as the loop has a fourth segment.
float Spline::ToSegmentUnits(float t, bool repeat) const {
    return ModifyT(t, repeat || looped) * static_cast<float>(SegmentCount());
}

// Reverses ToSegmentUnits within one pass: in a loop of 4 points, u = 2 gives 2 * 3 / 4 = 1.5.
float Spline::ToParameterUnits(float u) const {
    const int segments = SegmentCount();
    return segments > 0 ? u * static_cast<float>(Count() - 1) / static_cast<float>(segments) : 0.0f;
}

// The index must be in range; unlike operator[] it is not checked. A point that no longer exists
// counts as lying at the spline's position, as it does for the handles below.
glm::vec3 Spline::PointPosition(int index) const {
    const SplinePoint* p = splinePoints[static_cast<size_t>(index)].get();
    return p ? p->Position() : transform().position();
}
glm::vec3 Spline::Handle1(int index) const {
    const SplinePoint* p = splinePoints[static_cast<size_t>(index)].get();
    return p ? p->Handle1Position() : transform().position();
}
glm::vec3 Spline::Handle2(int index) const {
    const SplinePoint* p = splinePoints[static_cast<size_t>(index)].get();
    return p ? p->Handle2Position() : transform().position();
}

glm::vec3 Spline::PointAtSegmentUnits(float u) const {
    const int segments = SegmentCount();
    if (segments == 0) return Count() > 0 ? PointPosition(0) : transform().position();
    u = std::clamp(u, 0.0f, static_cast<float>(segments));
    // The cap lets u reach the very end: with 3 segments, u = 3 gives i = 2 and a fraction of 1,
    // which is the last point.
    const int i = std::min(static_cast<int>(std::floor(u)), segments - 1);
    const int j = (i + 1) % Count();  // the closing segment of a loop ends at point 0
    return CubicLerp(PointPosition(i), Handle2(i), Handle1(j), PointPosition(j), u - static_cast<float>(i));
}

glm::vec3 Spline::TangentAtSegmentUnits(float u) const {
    const int segments = SegmentCount();
    if (segments == 0) return glm::vec3(0.0f);
    u = std::clamp(u, 0.0f, static_cast<float>(segments));
    const int i = std::min(static_cast<int>(std::floor(u)), segments - 1);
    const int j = (i + 1) % Count();
    const float s = u - static_cast<float>(i);
    const glm::vec3 a = PointPosition(i), b = Handle2(i), c = Handle1(j), d = PointPosition(j);
    const float r = 1.0f - s;
    // The derivative of the cubic by the segment fraction. It is not normalised, so its length
    // varies with the spacing of points and handles.
    const glm::vec3 derivative = 3.0f * r * r * (b - a) + 6.0f * r * s * (c - b) + 3.0f * s * s * (d - c);
    // A handle lying on its point makes the derivative vanish at that end of the segment.
    return glm::dot(derivative, derivative) > 1e-12f ? derivative : d - a;
}

std::optional<glm::vec3> Spline::GetPointOnSpline(float t, bool editor) {
    // Stored even when the call fails below. `editor` makes t wrap on an open spline too.
    lastT = t;
    if (Count() < 2) {
        engine::log::error("Cannot get point on spline. In GetPointOnSpline(float) in Spline.");
        return std::nullopt;
    }
    return PointAtSegmentUnits(ToSegmentUnits(t, editor));
}

std::optional<glm::vec3> Spline::GetSampledPointInSpline(float t) {
    lastT = t;
    if (Count() < 2) {
        engine::log::error("Cannot get point on spline. In GetPointOnSpline(float) in Spline.");
        return std::nullopt;
    }
    // Reads the sampler's stored measurements instead of evaluating the curve, using the same
    // segment units.
    const std::optional<SplineSample> sample = splineSampler->GetSample(ToSegmentUnits(t, false));
    return sample ? sample->location : std::nullopt;
}

std::optional<SplineSample> Spline::GetSampleByDistance(float dist) {
    if (Count() < 2) {
        engine::log::error("Cannot get point on spline. In GetSampledPointInSpline(float) in Spline.");
        return std::nullopt;
    }
    std::optional<SplineSample> sample = splineSampler->GetSampleAtDistance(dist);
    // The sample's time is in segment units, so it is converted back before RefreshLine can use
    // it. A failed lookup leaves lastT alone.
    if (sample) lastT = ToParameterUnits(sample->time);
    return sample;
}

std::optional<glm::vec3> Spline::GetSampledPointInSplineByDistance(float dist) {
    const std::optional<SplineSample> sample = GetSampleByDistance(dist);
    return sample ? sample->location : std::nullopt;
}

// ---- drawing -----------------------------------------------------------------------------------

int Spline::LineResolution() const {
    // The larger of the designer's count and Count() - 1 wins, held between 1 and
    // kMaxLinePointsPerSegment.
    return std::max(1, std::min(kMaxLinePointsPerSegment, std::max(pointsInDebugSpline, Count() - 1)));
}

void Spline::AppendSegment(int segment, float minS, int n, std::vector<glm::vec3>& out) const {
    const int j = (segment + 1) % Count();
    AppendCurve(PointPosition(segment), Handle2(segment), Handle1(j), PointPosition(j), minS, n, out);
}

void Spline::RefreshLine() {
    engine::render::LineRenderer* line = lineRenderer.get();
    const int segments = SegmentCount();
    if (!line || segments == 0) return;
    const int n = LineResolution();
    const float u = ToSegmentUnits(lastT, false);
    const int first = std::min(static_cast<int>(std::floor(u)), segments - 1);
    lineScratch.clear();
    lineScratch.push_back(PointAtSegmentUnits(u));
    // Only samples beyond the current place are added. With 3 segments, n = 4 and u = 1.5 the line
    // gets the start point, s = 0.75 of segment 1, four points of segment 2 and the end: 7 in all.
    AppendSegment(first, u - static_cast<float>(first), n, lineScratch);
    for (int s = first + 1; s < segments; ++s) AppendSegment(s, -1.0f, n, lineScratch);
    lineScratch.push_back(PointAtSegmentUnits(static_cast<float>(segments)));
    // The points were computed in world space, so a renderer that works in local space needs them
    // converted.
    if (!line->useWorldSpace)
        for (glm::vec3& p : lineScratch) p = line->transform().inverseTransformPoint(p);
    line->setPoints(lineScratch);
}

void Spline::DrawCurve(const SplinePoint& p1, const SplinePoint& p2, float minT, std::vector<glm::vec3>& out) const {
    AppendCurve(p1.Position(), p1.Handle2Position(), p2.Handle1Position(), p2.Position(), minT, LineResolution(), out);
}

// DrawCurve leaves out the end of the curve, so a curve drawn alone has to add it.
void Spline::DebugDrawSingleCurve(const SplinePoint& p1, const SplinePoint& p2, std::vector<glm::vec3>& out) const {
    DrawCurve(p1, p2, -1.0f, out);
    out.push_back(p2.Position());
}

void Spline::EditorUpdate(float dt) {
    engine::SceneObject* test = debugSplineTest.get();
    const int segments = SegmentCount();
    if (!debug || !test || segments == 0) return;
    // The test object covers one segment per unit of dt and wraps at the end: with 3 segments, 2.9
    // + 0.2 comes round to 0.1.
    debugObjectInterpolateAmount = Wrap01((debugObjectInterpolateAmount + dt) / static_cast<float>(segments)) *
                                   static_cast<float>(segments);
    test->transform().setPosition(PointAtSegmentUnits(debugObjectInterpolateAmount));
}

float Spline::MapToRange(float input, float inputStart, float inputEnd, float outputStart, float outputEnd) {
    return GameFramework::Utility::Utils::MapToRange(input, inputStart, inputEnd, outputStart, outputEnd);
}

// ---- lifecycle ---------------------------------------------------------------------------------

void Spline::onCreate() {
    if (!lineRenderer) lineRenderer = engine::Ref<engine::render::LineRenderer>(getComponent<engine::render::LineRenderer>());
    // Child points are gathered only when none were assigned, and their order under the spline
    // becomes the order of the curve.
    if (splinePoints.empty())
        for (engine::Transform* child : transform().children())
            if (SplinePoint* p = child->sceneObject().getComponent<SplinePoint>()) splinePoints.emplace_back(p);
    Refresh(true);
}

void Spline::onFrame() {
    if (showSplineInGame) RefreshLine();
}

}  // namespace Splines
