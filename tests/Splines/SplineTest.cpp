#include <cmath>
#include <numbers>

#include "engine/core/Template.h"
#include "engine/render/LineRenderer.h"
#include "SplineTestSupport.h"

using namespace spline_test;

namespace {

using SplineTest = SplineFixture;

constexpr float kPi = std::numbers::pi_v<float>;

}  // namespace

// ---- measuring ---------------------------------------------------------------------------------

TEST_F(SplineTest, StraightCubicHasTheChordLengthAndEvenlySpacedSamples) {
    // Handles at the thirds: the cubic runs along the line at constant speed, so step k of 30 lies
    // exactly k/30 of the way.
    Spline& spline = MakeSpline(Polyline({{0, 0, 0}, {0, 0, 9}}));
    const SplineSampler& sampler = *spline.Sampler();
    EXPECT_NEAR(spline.Length(), 9.0f, 1e-4f);
    ASSERT_EQ(sampler.SampleSize(), 30);
    ASSERT_EQ(sampler.Samples().size(), 31u);  // the start and 30 steps
    for (int k = 0; k <= 30; ++k) {
        const SplineSample& s = sampler.Samples()[static_cast<size_t>(k)];
        EXPECT_NEAR(s.distanceFromPrevious, 0.3f * static_cast<float>(k), 1e-4f) << "sample " << k;
        EXPECT_NEAR(s.time, static_cast<float>(k) / 30.0f, 1e-6f) << "sample " << k;
        ExpectNear(*s.location, {0, 0, 0.3f * static_cast<float>(k)}, 1e-4f);
    }
}

TEST_F(SplineTest, HandlesOnTheLineGiveTheDistanceBetweenThePoints) {
    // Wherever the handles sit on the segment, the curve stays on it and its length is the chord
    // (to within the measuring step: the curve may not double back).
    struct Case {
        float h2, h1;  // z of point 0's outgoing and point 1's incoming handle
    };
    const Case cases[] = {{0, 6}, {0, 0}, {6, 6}, {1, 2}, {5, 4}};
    for (const Case& c : cases) {
        Spline& spline = MakeSpline({{{0, 0, 0}, {0, 0, 0}, {0, 0, c.h2}}, {{0, 0, 6}, {0, 0, c.h1}, {0, 0, 6}}});
        EXPECT_NEAR(spline.Length(), 6.0f, 1e-4f) << "handles at " << c.h2 << ", " << c.h1;
        EXPECT_EQ(spline.Sampler()->SampleSize(), 30);
    }
}

TEST_F(SplineTest, QuarterCircleApproximationMeasuresTheArcLength) {
    const float r = 5.0f;
    Spline& spline = MakeSpline(QuarterCircle(r));
    // The cubic strays at most 0.03 % of r outside the circle; 30 chords each of angle
    // θ = (π/2)/30 fall short of their arcs by a relative θ²/24 ≈ 1.1e-4.
    const float arc = kPi * r / 2.0f;
    EXPECT_NEAR(spline.Length(), arc, arc * 3e-4f);
    for (const SplineSample& s : spline.Sampler()->Samples()) EXPECT_NEAR(glm::length(*s.location), r, r * 3e-4f);
}

TEST_F(SplineTest, SamplingByDistanceHitsTheComputedPoints) {
    // Two straight segments of 4 and 3 metres, a corner at (0, 0, 4).
    Spline& spline = MakeSpline(Polyline({{0, 0, 0}, {0, 0, 4}, {3, 0, 4}}));
    ASSERT_NEAR(spline.Length(), 7.0f, 1e-4f);
    struct Case {
        float distance;
        glm::vec3 point;
    };
    const Case cases[] = {{0.0f, {0, 0, 0}},   {0.05f, {0, 0, 0.05f}}, {2.0f, {0, 0, 2}},      {4.0f, {0, 0, 4}},
                          {5.5f, {1.5f, 0, 4}}, {6.99f, {2.99f, 0, 4}}, {7.0f, {3, 0, 4}}};
    for (const Case& c : cases) {
        std::optional<glm::vec3> p = spline.GetSampledPointInSplineByDistance(c.distance);
        ASSERT_TRUE(p) << "distance " << c.distance;
        ExpectNear(*p, c.point, 1e-4f);
    }
    // By parameter the samples give the same curve: 1.5 is half-way along the second segment.
    ExpectNear(*spline.GetSampledPointInSpline(1.5f), {1.5f, 0, 4}, 1e-4f);
    EXPECT_NEAR(spline.Sampler()->GetDistanceAtTime(1.5f), 5.5f, 1e-4f);
}

TEST_F(SplineTest, DistanceOutsideTheSplineIsRefusedWithTheLoggedLine) {
    Spline& spline = MakeSpline(Polyline({{0, 0, 0}, {0, 0, 4}}));
    struct Case {
        float distance;
        const char* line;
    };
    const Case cases[] = {{-0.5f, "Distance must be positive and less than spline length. Given distance was: -0.5"},
                          {4.25f, "Distance must be positive and less than spline length. Given distance was: 4.25"}};
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(spline.GetSampledPointInSplineByDistance(c.distance));
        EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{c.line});
    }
}

TEST_F(SplineTest, PointOnSplineByParameter) {
    // Square corners 2 m apart: open, three segments; looped, the closing segment joins (0,0,2)
    // back to the start and the same parameter range 0..3 covers four segments.
    const std::vector<glm::vec3> corners = {{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}};
    Spline& open = MakeSpline(Polyline(corners), false, "Open");
    Spline& loop = MakeSpline(Polyline(corners, true), true, "Loop");
    struct Case {
        Spline* spline;
        float t;
        glm::vec3 point;
    };
    const Case cases[] = {
        {&open, 0.0f, {0, 0, 0}},   {&open, 1.0f, {2, 0, 0}},  {&open, 1.5f, {2, 0, 1}},  {&open, 3.0f, {0, 0, 2}},
        {&open, 4.0f, {0, 0, 2}},   {&open, -1.0f, {0, 0, 0}},  // clamped at the ends
        {&loop, 0.75f, {2, 0, 0}},  {&loop, 2.625f, {0, 0, 1}}, {&loop, 3.0f, {0, 0, 0}},  // 3 is once round
        {&loop, -0.375f, {0, 0, 1}},  // counts back from the end of the loop
    };
    for (const Case& c : cases) {
        std::optional<glm::vec3> p = c.spline->GetPointOnSpline(c.t);
        ASSERT_TRUE(p);
        ExpectNear(*p, c.point, 1e-5f);
        EXPECT_EQ(c.spline->LastT(), c.t);
    }
}

TEST_F(SplineTest, LoopedSplineMeasuresTheClosingSegment) {
    Spline& loop = MakeSpline(Polyline({{0, 0, 0}, {2, 0, 0}, {2, 0, 2}, {0, 0, 2}}, true), true);
    EXPECT_NEAR(loop.Length(), 8.0f, 1e-4f);
    EXPECT_EQ(loop.Sampler()->SampleSize(), 4 * 30);
    for (auto [distance, point] : {std::pair{7.0f, glm::vec3(0, 0, 1)}, std::pair{8.0f, glm::vec3(0, 0, 0)}}) {
        std::optional<glm::vec3> p = loop.GetSampledPointInSplineByDistance(distance);
        ASSERT_TRUE(p) << "distance " << distance;
        ExpectNear(*p, point, 1e-4f);
    }

    // Opening it measures again without the closing segment, and says so.
    int changes = 0;
    loop.OnSplinePointsChanged.addListener([&] { ++changes; });
    loop.SetLooped(false);
    EXPECT_NEAR(loop.Length(), 6.0f, 1e-4f);
    EXPECT_EQ(changes, 1);
    loop.SetLooped(false);
    EXPECT_EQ(changes, 1);
}

TEST_F(SplineTest, TooFewPointsLogAndGiveNothing) {
    LogCapture log;
    Spline& single = MakeSpline({{{1, 0, 0}, {1, 0, 0}, {1, 0, 0}}});
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"There was an error in calculating the step."});
    EXPECT_EQ(single.Length(), 0.0f);
    log.clear();
    EXPECT_FALSE(single.GetPointOnSpline(0.0f));
    EXPECT_FALSE(single.GetSampledPointInSplineByDistance(0.0f));
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{"Cannot get point on spline. In GetPointOnSpline(float) in Spline.",
                                        "Cannot get point on spline. In GetSampledPointInSpline(float) in Spline."}));
    log.clear();
    EXPECT_EQ(single[3], nullptr);
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"Spline point index 3 is out of range in Spline Track."});

    // A spline made empty, to be filled by code, is not a mistake.
    log.clear();
    Spline& empty = MakeSpline({}, false, "Empty");
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(empty.Count(), 0);
}

TEST_F(SplineTest, PointsListedInDataComeInTheirOrder) {
    auto tmpl = Template::fromText(R"({"name": "Track", "components": [
          {"type": "Spline", "splinePoints": ["B", "A"]}],
        "children": [
          {"name": "A", "position": [0, 0, 5], "components": [{"type": "SplinePoint"}]},
          {"name": "B", "position": [0, 0, 1], "components": [
             {"type": "SplinePoint", "handle2": "Out"}],
           "children": [{"name": "Out", "position": [0, 0, 1], "components": [{"type": "SplineHandle"}]}]}]})",
                                   "track.json");
    ASSERT_TRUE(tmpl);
    SceneObject* root = world.instantiate(*tmpl);
    ASSERT_NE(root, nullptr);
    Spline* spline = root->getComponent<Spline>();
    ASSERT_NE(spline, nullptr);
    ASSERT_EQ(spline->Count(), 2);
    SplinePoint& b = *(*spline)[0];
    EXPECT_EQ(&b.sceneObject(), &root->transform().find("B")->sceneObject());
    EXPECT_NEAR(spline->Length(), 4.0f, 1e-4f);  // from B at z 1 to A at z 5, the handle on the line
    // The referenced handle is the outgoing one; no other child is left to be the incoming one.
    EXPECT_EQ(b.handle2->ParentPoint(), &b);
    EXPECT_EQ(b.handle1.get(), nullptr);
}

TEST_F(SplineTest, AMissingPointIsLeftOutWithAnError) {
    SceneObject& root = world.createObject("Track");
    root.setActive(false);
    auto* spline = root.addComponent<Spline>();
    for (float z : {0.0f, 3.0f}) {
        SceneObject& p = world.createObject("P", &root.transform());
        p.transform().setPosition({0, 0, z});
        spline->splinePoints.emplace_back(p.addComponent<SplinePoint>());
    }
    spline->splinePoints.insert(spline->splinePoints.begin() + 1, engine::Ref<SplinePoint>());
    LogCapture log;
    root.setActive(true);
    EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{"Spline Track: point 1 is missing; it is left out."});
    EXPECT_EQ(spline->Count(), 2);
    EXPECT_NEAR(spline->Length(), 3.0f, 1e-4f);
}

// ---- points ------------------------------------------------------------------------------------

TEST_F(SplineTest, InitialPointsAreNamedAndMeasuredAndResetEmptiesTheSpline) {
    Spline& spline = MakeSpline({});
    spline.transform().setPosition({1, 0, 1});
    int changes = 0;
    spline.OnSplinePointsChanged.addListener([&] { ++changes; });
    spline.SetInitialSplinePoints();
    EXPECT_TRUE(spline.IsInitialized());
    ASSERT_EQ(spline.Count(), 2);
    EXPECT_GT(changes, 0);
    SplinePoint& second = *spline[1];
    EXPECT_EQ(second.sceneObject().name(), "SplinePoint_1");
    EXPECT_EQ(second.transform().child(0)->sceneObject().name(), "SP1_Handle1");
    EXPECT_EQ(second.transform().child(1)->sceneObject().name(), "SP1_Handle2");
    ExpectNear(second.Position(), {1, 0, 3}, 1e-6f);
    EXPECT_NEAR(spline.Length(), Spline::kInitialPointSpacing, 1e-4f);

    spline.AddPoint(glm::vec3(4, 0, 3));
    EXPECT_EQ(spline.Count(), 3);
    EXPECT_NEAR(spline.Length(), 5.0f, 1e-4f);
    spline.AddPoint();  // on the last point: adds a segment of no length
    EXPECT_EQ(spline.Count(), 4);
    EXPECT_NEAR(spline.Length(), 5.0f, 1e-4f);

    spline.SetLooped(true);
    spline.ResetSpline();
    EXPECT_EQ(spline.Count(), 0);
    EXPECT_EQ(spline.Length(), 0.0f);
    EXPECT_FALSE(spline.Looped());
    EXPECT_FALSE(spline.IsInitialized());
    world.tick(0.02f);  // the old point objects go at the end of the frame
    EXPECT_EQ(spline.transform().childCount(), 0);
}

TEST_F(SplineTest, PointsComeFromTheTemplateWhenOneIsSet) {
    Spline& spline = MakeSpline({});
    spline.splinePointPrefab = Template::fromText(R"({"name": "Point", "components": [{"type": "SplinePoint"}],
        "children": [{"name": "In", "position": [0, 0, -1], "components": [{"type": "SplineHandle"}]},
                     {"name": "Out", "position": [0, 0, 1], "components": [{"type": "SplineHandle"}]}]})",
                                                  "point.json");
    ASSERT_TRUE(spline.splinePointPrefab);
    SplinePoint* p = spline.AddPoint(glm::vec3(0, 0, 10));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->sceneObject().name(), "SplinePoint_0");
    ASSERT_NE(p->handle2.get(), nullptr);
    EXPECT_EQ(p->handle2->sceneObject().name(), "SP0_Handle2");
    ExpectNear(p->Handle2Position(), {0, 0, 11}, 1e-6f);

    // A template without a SplinePoint cannot make a point.
    spline.splinePointPrefab = Template::fromText(R"({"name": "NotAPoint"})", "not_a_point.json");
    LogCapture log;
    EXPECT_EQ(spline.AddPoint(glm::vec3(0.0f)), nullptr);
    EXPECT_EQ(log.texts(LogLevel::Error),
              std::vector<std::string>{"The spline point template not_a_point.json has no SplinePoint; no point added to Track."});
    EXPECT_EQ(spline.Count(), 1);
}

TEST_F(SplineTest, HandlesMirrorUnlessDetached) {
    Spline& spline = MakeSpline(Polyline({{0, 0, 0}, {0, 0, 3}}));
    SplinePoint& p = *spline[1];
    SplineHandle& in = *p.handle1;
    p.MoveHandle(in, {1, 0, 2});
    ExpectNear(p.Handle2Position(), {-1, 0, 4}, 1e-6f);
    EXPECT_EQ(p.GetOtherHandle(&in), p.handle2.get());
    EXPECT_EQ(p.GetOtherHandle(nullptr), nullptr);
    p.SetDetachSplineHandles(true);
    p.MoveHandle(in, {0, 0, 2});
    ExpectNear(p.Handle2Position(), {-1, 0, 4}, 1e-6f);
}

TEST_F(SplineTest, DebugTestObjectRunsOneSegmentPerSecondAndWraps) {
    Spline& spline = MakeSpline(Polyline({{0, 0, 0}, {0, 0, 4}, {3, 0, 4}}));
    spline.debugSplineTestPrefab = Template::fromText(R"({"name": "Probe"})", "probe.json");
    spline.ToggleDebug();
    ASSERT_TRUE(spline.IsDebugging());
    Transform* probe = spline.transform().find("Probe");
    ASSERT_NE(probe, nullptr);
    spline.EditorUpdate(1.5f);
    ExpectNear(probe->position(), {1.5f, 0, 4}, 1e-5f);
    spline.EditorUpdate(1.0f);  // 2.5 of 2 segments: round again to 0.5
    ExpectNear(probe->position(), {0, 0, 2}, 1e-5f);
    spline.ToggleDebug();
    world.tick(0.02f);
    EXPECT_EQ(spline.transform().find("Probe"), nullptr);
}

// ---- drawing -----------------------------------------------------------------------------------

TEST_F(SplineTest, InGameLineShowsThePathAheadOfTheLastParameter) {
    Spline& spline = MakeSpline(Polyline({{0, 0, 0}, {0, 0, 4}, {3, 0, 4}}));
    auto* line = spline.sceneObject().addComponent<engine::render::LineRenderer>();
    spline.lineRenderer = line;
    spline.pointsInDebugSpline = 10;
    spline.SetShowInGame(true);

    // Right after creation nothing was asked for yet: the whole path, both ends included.
    world.tick(0.02f);
    ASSERT_EQ(line->pointCount(), 2 * 10 + 1);
    ExpectNear(line->points.front(), {0, 0, 0}, 1e-6f);
    ExpectNear(line->points.back(), {3, 0, 4}, 1e-6f);

    // At 1.5: that point, then the second segment's points above s = 0.5 (0.6 .. 0.9), then the end.
    spline.GetPointOnSpline(1.5f);
    world.tick(0.02f);
    ASSERT_EQ(line->pointCount(), 1 + 4 + 1);
    ExpectNear(line->points[0], {1.5f, 0, 4}, 1e-5f);
    ExpectNear(line->points[1], {1.8f, 0, 4}, 1e-5f);
    ExpectNear(line->points.back(), {3, 0, 4}, 1e-6f);

    // A line in its object's own space gets the points relative to it.
    line->useWorldSpace = false;
    spline.transform().setPosition({0, 1, 0});  // moves the points with it
    world.tick(0.02f);
    ExpectNear(line->points.back(), {3, 0, 4}, 1e-5f);
}

TEST_F(SplineTest, MapToRangeMirrorsADescendingRange) {
    EXPECT_FLOAT_EQ(Spline::MapToRange(5, 0, 10, 1, 0), 0.5f);
    EXPECT_FLOAT_EQ(Spline::MapToRange(15, 0, 10, 0, 1), 1.0f);
    EXPECT_FLOAT_EQ(Spline::MapToRange(2.5f, 0, 10, 0, 1), 0.25f);
}
