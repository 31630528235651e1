// Navigation components inside a World: a surface baked from the scene's colliders, agents that
// walk it and move their transforms, and the system's queries.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/navigation/NavigationSystem.h"
#include "engine/navigation/NavigationTypes.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"

using namespace engine;

namespace {

constexpr float kFrame = 0.05f;  // s
constexpr int kWaterArea = 3;

// Gives each test its own World and helpers to fill it. The order matters: the surface bakes what
// the scene holds on its first tick, so floors and boxes are created before world.tick and queries
// come after it.
struct NavigationComponents : ::testing::Test {
    World world;

    static void SetUpTestSuite() {
        // The area table is global to the process, so a repeated run finds Water there already; it
        // is defined only while its index has no name.
        if (navAreas().name(kWaterArea).empty()) navAreas().define("Water", kWaterArea);
    }
    SceneObject& box(const char* name, glm::vec3 centre, glm::vec3 size) {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(centre);
        // Edge lengths, not half extents: a floor centred at y = -0.5 with height 1 has its top at
        // 0.
        o.addComponent<BoxCollider>()->size = size;
        return o;
    }
    /// A 10 x 10 m floor whose top is y = 0, marked walkable with `area`.
    SceneObject& floor(glm::vec3 centre = {0.0f, -0.5f, 0.0f}, glm::vec3 size = {10.0f, 1.0f, 10.0f},
                       int area = NavAreas::kWalkable) {
        SceneObject& o = box("floor", centre, size);
        o.addComponent<NavMeshSource>()->navArea = area;
        return o;
    }
    NavMeshSurface& surface() {
        return *world.createObject("navigation").addComponent<NavMeshSurface>();
    }
    NavMeshAgent& agent(glm::vec3 at) {
        SceneObject& o = world.createObject("walker");
        o.transform().setPosition(at);
        return *o.addComponent<NavMeshAgent>();
    }
    /// Runs frames until `done` or `seconds` pass; returns the frames run.
    template <class F>
    int runUntil(float seconds, F done) {
        // Time is counted in whole frames, so 1 s is 20 frames of 0.05 s. done is asked before
        // each tick, so a condition that already holds runs none, and a predicate can also sample
        // the world each frame.
        int frames = 0;
        while (frames * kFrame < seconds && !done()) {
            world.tick(kFrame);
            ++frames;
        }
        return frames;
    }
};

}  // namespace

TEST_F(NavigationComponents, AgentWalksAroundABoxObstacleArrivesAndItsTransformFollows) {
    floor();
    // Unmarked and without a Rigidbody: an obstacle by default. A crate with a body never carves.
    box("pillar", {0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 2.0f});
    SceneObject& crate = box("crate", {-2.0f, 0.25f, 3.0f}, glm::vec3(0.5f));
    // Kinematic, so gravity does not move it while the test looks at the floor beneath.
    crate.addComponent<Rigidbody>()->isKinematic = true;
    NavMeshSurface& nav = surface();
    NavMeshAgent& walker = agent({-3.0f, 0.0f, 0.0f});
    world.tick(kFrame);  // the surface bakes before its first frame
    ASSERT_TRUE(nav.isBaked());
    ASSERT_TRUE(walker.isOnNavMesh());
    EXPECT_TRUE(NavigationSystem::samplePosition({-2.0f, 0.0f, 3.0f}, 0.1f)) << "the crate left the floor whole";

    ASSERT_TRUE(walker.setDestination({3.0f, 0.0f, 0.0f}));
    const Transform& t = walker.transform();
    float closestToPillar = INFINITY;  // metres, from the pillar's footprint
    runUntil(10.0f, [&] {
        const glm::vec3 p = t.position();
        // Distance to the square from -1 to 1 in x and z: at (1.3, 1.4) the excesses are 0.3 and
        // 0.4, giving 0.5 m. Over the square both are 0, so walking through the pillar would give
        // 0.
        const float dx = std::max(std::abs(p.x) - 1.0f, 0.0f), dz = std::max(std::abs(p.z) - 1.0f, 0.0f);
        closestToPillar = std::min(closestToPillar, std::sqrt(dx * dx + dz * dz));
        return walker.hasArrived();
    });
    EXPECT_TRUE(walker.hasArrived());
    EXPECT_NEAR(t.position().x, 3.0f, 0.1f);
    EXPECT_NEAR(t.position().z, 0.0f, 0.1f);
    EXPECT_GT(closestToPillar, 0.25f) << "went around, kept about its radius clear";
    EXPECT_LT(walker.remainingDistance(), 0.1f);
}

TEST_F(NavigationComponents, StopHaltsTheAgentAndResumingFinishesTheWalk) {
    floor();
    surface();
    NavMeshAgent& walker = agent({-4.0f, 0.0f, 0.0f});
    world.tick(kFrame);
    ASSERT_TRUE(walker.setDestination({4.0f, 0.0f, 0.0f}));
    // A predicate that is never true just lets the second pass; at 3.5 m/s at most 3.5 of the 8 m
    // are walked, so the agent is stopped mid-path.
    runUntil(1.0f, [] { return false; });
    walker.stop();
    runUntil(1.0f, [] { return false; });  // braking at 8 m/s² from 3.5 m/s takes under 0.5 s
    const glm::vec3 held = walker.transform().position();
    runUntil(1.0f, [] { return false; });
    EXPECT_TRUE(walker.isStopped());
    EXPECT_LT(glm::length(walker.transform().position() - held), 1e-3f);
    EXPECT_LT(glm::length(walker.velocity()), 1e-3f);
    EXPECT_GT(walker.remainingDistance(), 1.0f) << "the path is kept";
    EXPECT_TRUE(walker.hasPath());

    // No new setDestination: the walk must go on from the path kept through the stop.
    walker.setStopped(false);
    runUntil(5.0f, [&] { return walker.hasArrived(); });
    EXPECT_TRUE(walker.hasArrived());
    EXPECT_NEAR(walker.transform().position().x, 4.0f, 0.1f);
    // It faces where it walked: +x.
    EXPECT_GT(walker.transform().forward().x, 0.95f);

    walker.resetPath();
    EXPECT_FALSE(walker.hasPath());
    EXPECT_FALSE(walker.destination());
}

TEST_F(NavigationComponents, MovingTheTransformWarpsTheAgent) {
    floor();
    surface();
    NavMeshAgent& walker = agent({-4.0f, 0.0f, 0.0f});
    // Keeps the agent from turning the object, so the rotation check at the end can expect the
    // identity exactly.
    walker.updateRotation = false;
    world.tick(kFrame);
    // Set from outside, behind the agent's back: the next tick must take this as its new place and
    // not write the old one back.
    walker.transform().setPosition({2.0f, 0.0f, 2.0f});
    world.tick(kFrame);
    EXPECT_NEAR(walker.transform().position().x, 2.0f, 1e-3f);
    EXPECT_NEAR(walker.transform().position().z, 2.0f, 1e-3f);
    EXPECT_EQ(walker.transform().rotation(), glm::quat(1, 0, 0, 0));
}

TEST_F(NavigationComponents, SamplePositionKeepsToTheAreaMask) {
    // The two 5 m wide floors meet at x = 0, walkable on the negative side and water on the
    // positive.
    floor({-2.5f, -0.5f, 0.0f}, {5.0f, 1.0f, 10.0f}, NavAreas::kWalkable);
    floor({2.5f, -0.5f, 0.0f}, {5.0f, 1.0f, 10.0f}, kWaterArea);
    surface();
    world.tick(kFrame);
    const NavAreaMask walkable = NavigationSystem::areaMask({"Walkable"});
    const NavAreaMask water = NavigationSystem::areaMask({"Water"});
    EXPECT_EQ(walkable, navAreaMask(NavAreas::kWalkable));
    // The walkable floor ends 4 m away, beyond the 1 m reach, so the mask leaves nothing to find
    // though water lies right here.
    EXPECT_FALSE(NavigationSystem::samplePosition({4.0f, 0.0f, 0.0f}, 1.0f, walkable));
    auto onWater = NavigationSystem::samplePosition({4.0f, 0.5f, 0.0f}, 1.0f, water);
    ASSERT_TRUE(onWater);
    EXPECT_EQ(onWater->area, kWaterArea);
    EXPECT_NEAR(onWater->position.y, 0.0f, 0.15f);
    // This point is 0.5 m into the water, and a reach of 2 m crosses the border, so the hit must
    // come from x below 0.
    auto nearestWalkable = NavigationSystem::samplePosition({0.5f, 0.0f, 0.0f}, 2.0f, walkable);
    ASSERT_TRUE(nearestWalkable);
    EXPECT_LT(nearestWalkable->position.x, 0.0f);
    EXPECT_EQ(nearestWalkable->area, NavAreas::kWalkable);
}

TEST_F(NavigationComponents, NothingWalkableBakesAnEmptyMeshWithAnError) {
    box("pillar", {0.0f, 0.5f, 0.0f}, {2.0f, 1.0f, 2.0f});
    NavMeshSurface& nav = surface();
    // Must be in place before the tick, since that is when the bake logs.
    LogCapture capture;
    world.tick(kFrame);
    // isBaked tells that a bake has run, not that it gave any mesh.
    EXPECT_TRUE(nav.isBaked());
    EXPECT_TRUE(capture.contains(LogLevel::Error, "NavMeshSurface on navigation: the bake gave no navigation mesh"));
    EXPECT_FALSE(NavigationSystem::samplePosition({0.0f, 0.0f, 3.0f}, 5.0f));
    NavMeshAgent& walker = agent({0.0f, 0.0f, 3.0f});
    EXPECT_FALSE(walker.setDestination({1.0f, 0.0f, 3.0f}));
}

TEST_F(NavigationComponents, BrokenNavigationDataNamesFileObjectAndField) {
    // The component types have to be registered before JSON that names them is read.
    registerPhysicsTypes(TypeRegistry::instance());
    registerNavigationTypes(TypeRegistry::instance());
    // Each text holds one unknown name, and the expected message leads from the file name passed
    // to fromText through the object and component to the field.
    struct Case {
        const char* json;
        const char* error;
    };
    const Case cases[] = {
        {R"({"name": "Floor", "components": [{"type": "NavMeshSource", "navArea": "Lava"}]})",
         "inline.json: /Floor:NavMeshSource.navArea: unknown navigation area \"Lava\""},
        {R"({"name": "Nav", "components": [{"type": "NavMeshSurface", "layers": ["Default", "Flor"]}]})",
         "inline.json: /Nav:NavMeshSurface.layers: unknown layer \"Flor\""},
        {R"({"name": "Walker", "components": [{"type": "NavMeshAgent", "areaMask": ["Walkable", "Sky"]}]})",
         "inline.json: /Walker:NavMeshAgent.areaMask: unknown navigation area \"Sky\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LogCapture capture;
        auto tmpl = Template::fromText(c.json, "inline.json");
        EXPECT_TRUE(capture.contains(LogLevel::Error, c.error)) << (capture.lines().empty() ? "" : capture.lines()[0].text);
    }
    auto good = Template::fromText(
        R"({"name": "Walker", "components": [{"type": "NavMeshAgent", "speed": 5, "areaMask": ["Walkable", "Water"]}]})",
        "inline.json");
    ASSERT_TRUE(good);
    SceneObject* w = world.instantiate(*good);
    ASSERT_TRUE(w);
    // Walkable is bit 0 and Water bit 3, so the two names combine to 1 + 8 = 9.
    EXPECT_EQ(w->getComponent<NavMeshAgent>()->areaMask, navAreaMask(NavAreas::kWalkable) | navAreaMask(kWaterArea));
    EXPECT_EQ(w->getComponent<NavMeshAgent>()->speed, 5.0f);
}
