#pragma once
// Shared set-up of the spline tests: a world with the game's types and splines built in code the
// way data builds them (point objects with two handle children under the spline object, created
// together when the tree is activated, parent first).

#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "GameTypes.h"
#include "Splines/Spline.h"
#include "Splines/SplineHandle.h"
#include "Splines/SplinePoint.h"
#include "Splines/SplineSampler.h"
#include "Splines/SplineTypes.h"

namespace spline_test {

using namespace engine;
using namespace Splines;

/// A point and its incoming (h1) and outgoing (h2) handles, world metres.
struct PointSpec {
    glm::vec3 position;
    glm::vec3 h1;
    glm::vec3 h2;
};

/// Points along straight lines: every handle one third of the way to its neighbour, so each
/// segment is traversed at constant speed in its parameter (distance = chord × s).
inline std::vector<PointSpec> Polyline(const std::vector<glm::vec3>& corners, bool looped = false) {
    std::vector<PointSpec> specs;
    const size_t n = corners.size();
    for (size_t i = 0; i < n; ++i) {
        const glm::vec3 p = corners[i];
        const bool hasPrev = i > 0 || looped;
        const bool hasNext = i + 1 < n || looped;
        const glm::vec3 prev = hasPrev ? corners[(i + n - 1) % n] : p;
        const glm::vec3 next = hasNext ? corners[(i + 1) % n] : p;
        specs.push_back({p, p + (prev - p) / 3.0f, p + (next - p) / 3.0f});
    }
    return specs;
}

/// Magic number of the cubic that best approximates a circular quarter arc.
inline constexpr float kQuarterCircleKappa = 0.5522847498f;

/// A quarter circle of `radius` about the origin in the ground plane, from (r, 0, 0) to (0, 0, r).
inline std::vector<PointSpec> QuarterCircle(float radius) {
    const float k = kQuarterCircleKappa * radius;
    return {{{radius, 0, 0}, {radius, 0, -k}, {radius, 0, k}}, {{0, 0, radius}, {k, 0, radius}, {-k, 0, radius}}};
}

struct SplineFixture : ::testing::Test {
    World world;

    void SetUp() override {
        auto& registry = TypeRegistry::instance();
        RegisterAllTypes(registry);
        RegisterSplineTypes(registry);
    }

    /// A created spline named `name` with the given points as children.
    Spline& MakeSpline(const std::vector<PointSpec>& points, bool looped = false, const std::string& name = "Track") {
        SceneObject& root = world.createObject(name);
        root.setActive(false);
        for (size_t i = 0; i < points.size(); ++i) {
            SceneObject& p = world.createObject("P" + std::to_string(i), &root.transform());
            p.transform().setPosition(points[i].position);
            SceneObject& h1 = world.createObject("H1", &p.transform());
            h1.transform().setPosition(points[i].h1);
            h1.addComponent<SplineHandle>();
            SceneObject& h2 = world.createObject("H2", &p.transform());
            h2.transform().setPosition(points[i].h2);
            h2.addComponent<SplineHandle>();
            p.addComponent<SplinePoint>();
        }
        Spline* spline = root.addComponent<Spline>();
        spline->looped = looped;
        root.setActive(true);
        return *spline;
    }
};

inline void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace spline_test
