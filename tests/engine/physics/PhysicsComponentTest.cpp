// The physics components inside a World: bodies built from Rigidbody and collider components,
// transforms following bodies, contact hooks and queries that answer with scene objects.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {

constexpr float kStep = 0.02f;  // s, the world's default fixed step
constexpr int kFloorLayer = 8, kFighterLayer = 9, kProjectileLayer = 10;

/// Writes every contact hook it hears as "object:Hook:otherObject" into a shared list.
struct ContactRecorder : Component {
    // Several recorders write to one list, so the lines of different objects stand in the order
    // the hooks were delivered. The list is not owned and has to outlive the recorder; while it is
    // null, hooks are heard but not written down.
    std::vector<std::string>* log = nullptr;
    glm::vec3 lastNormal{0.0f};
    glm::vec3 lastRelativeVelocity{0.0f};

    void note(const char* hook, const Collider& other) {
        if (log) log->push_back(sceneObject().name() + ":" + hook + ":" + other.sceneObject().name());
    }
    void onTriggerEnter(Collider& o) override { note("TriggerEnter", o); }
    void onTriggerStay(Collider& o) override { note("TriggerStay", o); }
    void onTriggerExit(Collider& o) override { note("TriggerExit", o); }
    void onCollisionEnter(const Collision& c) override {
        note("CollisionEnter", *c.collider);
        if (!c.contacts.empty()) lastNormal = c.contacts[0].normal;
        lastRelativeVelocity = c.relativeVelocity;
    }
    void onCollisionStay(const Collision& c) override { note("CollisionStay", *c.collider); }
    void onCollisionExit(const Collision& c) override { note("CollisionExit", *c.collider); }
};

/// The log with runs of the same Stay line folded into one, so sequences read as phases.
std::vector<std::string> folded(const std::vector<std::string>& log, const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& line : log) {
        // rfind with start 0 looks for the prefix at the very beginning, so this skips lines of
        // other objects; an empty prefix keeps all lines.
        if (line.rfind(prefix, 0) != 0) continue;
        // Stay lines alone are folded, so a doubled Enter or Exit still shows up in a comparison.
        // The check is against the last line kept, so lines of other objects that were filtered
        // out do not break up a run.
        if (!out.empty() && out.back() == line && line.find("Stay") != std::string::npos) continue;
        out.push_back(line);
    }
    return out;
}

struct PhysicsComponents : ::testing::Test {
    std::vector<std::string> log;  // before the world: teardown still tells partners of exits
    World world;
    // Initialised from world, so it has to be declared after it.
    PhysicsSystem& physics = world.getOrAddSystem<PhysicsSystem>();

    void SetUp() override {
        layers::setName(kFloorLayer, "Floor");
        layers::setName(kFighterLayer, "Fighter");
        layers::setName(kProjectileLayer, "Projectile");
    }
    void steps(int n) {
        // kStep equals the world's fixed step, so one tick gives one physics step and counts of
        // steps can be turned into seconds: 50 steps are 1 s.
        for (int i = 0; i < n; ++i) world.tick(kStep);
    }
    SceneObject& floor(glm::vec3 size = {10.0f, 1.0f, 10.0f}) {
        SceneObject& o = world.createObject("floor");
        o.setLayer(kFloorLayer);
        // Half the thickness below zero puts the top face at y = 0 whatever the size. There is no
        // Rigidbody, so the floor does not fall.
        o.transform().setPosition({0.0f, -size.y * 0.5f, 0.0f});
        o.addComponent<BoxCollider>()->size = size;
        return o;
    }
    SceneObject& ball(const char* name, glm::vec3 at, float radius = 0.25f) {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(at);
        o.addComponent<SphereCollider>()->radius = radius;
        o.addComponent<Rigidbody>();
        return o;
    }
    SceneObject& fighter(const char* name, glm::vec3 feet) {
        SceneObject& o = world.createObject(name);
        o.setLayer(kFighterLayer);
        // The capsule is centred on the object, so the object goes half its height of 1.8 above
        // the feet. Freezing rotation below keeps it upright.
        o.transform().setPosition(feet + glm::vec3(0.0f, 0.9f, 0.0f));
        auto* capsule = o.addComponent<CapsuleCollider>();
        capsule->radius = 0.4f;
        capsule->height = 1.8f;
        auto* rb = o.addComponent<Rigidbody>();
        rb->constraints.freezeRotation = {true, true, true};
        return o;
    }
    ContactRecorder* record(SceneObject& o) {
        auto* r = o.addComponent<ContactRecorder>();
        r->log = &log;
        return r;
    }
    SceneObject& triggerBox(const char* name, glm::vec3 at, glm::vec3 size) {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(at);
        auto* box = o.addComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = true;
        return o;
    }
};

}  // namespace

TEST_F(PhysicsComponents, BodyFallsTheFreeFallDistanceAndItsTransformFollows) {
    // Semi-implicit Euler from rest: y_n = y_0 + g·dt²·n(n+1)/2.
    SceneObject& b = ball("ball", {1.0f, 100.0f, 2.0f});
    const int n = 50;
    steps(n);
    // For n = 50 the drop is 1275·9.81·0.0004 ≈ 5.003 m, so the ball ends near y = 94.997.
    const float expectedY = 100.0f - 9.81f * kStep * kStep * n * (n + 1) / 2.0f;
    EXPECT_NEAR(b.transform().position().y, expectedY, 1e-3f);
    EXPECT_EQ(b.transform().position().x, 1.0f);
    EXPECT_EQ(b.transform().position().z, 2.0f);
    EXPECT_NEAR(b.getComponent<Rigidbody>()->velocity().y, -9.81f * kStep * n, 1e-4f);
    EXPECT_EQ(b.getComponent<Rigidbody>()->position(), b.transform().position());
}

TEST_F(PhysicsComponents, MovingATransformTeleportsItsBodyAndMovePositionCarriesAKinematicOne) {
    SceneObject& falling = ball("falling", {0.0f, 10.0f, 0.0f});
    SceneObject& mover = ball("mover", {0.0f, 0.0f, 5.0f});
    auto* kinematic = mover.getComponent<Rigidbody>();
    kinematic->setKinematic(true);
    steps(5);
    // Writing the transform moves the body but leaves its velocity alone: after five steps it
    // falls at 5·g·dt, the sixth makes that 6·g·dt, and the step covers 6·g·dt² ≈ 0.024 m. A
    // teleport that reset the velocity would give a drop of just g·dt².
    falling.transform().setPosition({20.0f, 50.0f, 0.0f});
    kinematic->movePosition({3.0f, 0.0f, 5.0f});
    steps(1);
    // One step of fall from the new place, with the velocity it had.
    EXPECT_EQ(falling.transform().position().x, 20.0f);
    EXPECT_NEAR(falling.transform().position().y, 50.0f - 9.81f * kStep * kStep * 6.0f, 1e-3f);
    EXPECT_EQ(mover.transform().position(), glm::vec3(3.0f, 0.0f, 5.0f));
    EXPECT_NEAR(kinematic->velocity().x, 3.0f / kStep, 1e-2f);
}

TEST_F(PhysicsComponents, ChildCollidersFormOneCompoundBodyOfTheirRigidbody) {
    floor();
    SceneObject& crate = world.createObject("crate");
    crate.transform().setPosition({0.0f, 3.0f, 0.0f});
    auto* rb = crate.addComponent<Rigidbody>();
    crate.addComponent<BoxCollider>()->size = glm::vec3(1.0f);
    // The child has a collider but no Rigidbody, so its shape joins the body of its parent, offset
    // by 2 m. A body of its own would raise the count below to 3.
    SceneObject& handle = world.createObject("handle", &crate.transform());
    handle.transform().setLocalPosition({2.0f, 0.0f, 0.0f});
    auto* handleBox = handle.addComponent<BoxCollider>();
    handleBox->size = glm::vec3(1.0f);
    // The crate's lower face starts at 2.5 m, a fall of about 0.71 s, so 150 steps (3 s) leave
    // time to settle.
    steps(150);
    EXPECT_EQ(handleBox->attachedRigidbody(), rb);
    EXPECT_EQ(handleBox->bodyId(), rb->bodyId());
    EXPECT_EQ(physics.componentBodyCount(), 2) << "the floor and one compound";
    // Both boxes rest on the floor, side by side: the compound fell as one.
    EXPECT_NEAR(crate.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(handle.transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(handle.transform().position().x - crate.transform().position().x, 2.0f, 1e-3f);
    // A ray onto the handle names the handle's collider and the crate's body.
    auto hit = physics.raycast(handle.transform().position() + glm::vec3(0, 5, 0), {0, -1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, handleBox);
    EXPECT_EQ(hit->sceneObject, &handle);
    EXPECT_EQ(hit->rigidbody, rb);
}

TEST_F(PhysicsComponents, TriggerEnterStayAndExitReachBothObjectsOnceEachInOrder) {
    SceneObject& zone = triggerBox("zone", {0.0f, 0.0f, 0.0f}, glm::vec3(2.0f));
    SceneObject& b = ball("ball", {-3.0f, 0.0f, 0.0f});
    auto* rb = b.getComponent<Rigidbody>();
    rb->useGravity = false;
    record(zone);
    record(b);
    // Overlap lasts from x = -1.25 to 1.25 (zone half width 1 plus radius 0.25). Starting at -3,
    // the ball enters after 0.35 s and leaves after 0.85 s, about step 43, well within the 100
    // steps.
    rb->setVelocity({5.0f, 0.0f, 0.0f});  // crosses the 2 m zone in about 0.5 s
    steps(100);
    EXPECT_EQ(folded(log, "zone:"), (std::vector<std::string>{"zone:TriggerEnter:ball", "zone:TriggerStay:ball",
                                                              "zone:TriggerExit:ball"}));
    EXPECT_EQ(folded(log, "ball:"), (std::vector<std::string>{"ball:TriggerEnter:zone", "ball:TriggerStay:zone",
                                                              "ball:TriggerExit:zone"}));
    // Inside for (2 + 2·0.25) m at 5 m/s = 0.5 s: about 25 steps of Enter + Stay.
    const auto stays = std::count(log.begin(), log.end(), std::string("zone:TriggerStay:ball"));
    // The first of the roughly 25 overlapping steps is the Enter, which leaves 24 Stays; the
    // margin of 2 allows for where the steps fall against the edges.
    EXPECT_NEAR(double(stays), 24.0, 2.0);
}

TEST_F(PhysicsComponents, LeavingATriggerByDestructionOrDeactivationGivesThePartnerOneExit) {
    for (const bool destroy : {true, false}) {
        SCOPED_TRACE(destroy ? "destroyed" : "deactivated");
        // Removing the objects at the end of a round can add Exit lines, so the next round starts
        // from an empty list.
        log.clear();
        SceneObject& zone = triggerBox("zone", {0.0f, 0.0f, 0.0f}, glm::vec3(2.0f));
        SceneObject& b = ball("ball", {0.0f, 0.0f, 0.0f});
        b.getComponent<Rigidbody>()->useGravity = false;
        record(zone);
        record(b);
        steps(3);
        ASSERT_EQ(log.front(), "zone:TriggerEnter:ball");
        log.clear();
        if (destroy)
            world.destroy(&b);
        else
            b.setActive(false);
        steps(5);
        EXPECT_EQ(log, (std::vector<std::string>{"zone:TriggerExit:ball"})) << "the ball hears nothing more";
        world.destroyImmediate(&zone);
        // After the destroy round b refers to an object that no longer exists, so it is touched
        // again only in the other round.
        if (!destroy) world.destroyImmediate(&b);
    }
}

TEST_F(PhysicsComponents, ReactivatedObjectEntersAgain) {
    SceneObject& zone = triggerBox("zone", {0.0f, 0.0f, 0.0f}, glm::vec3(2.0f));
    SceneObject& b = ball("ball", {0.0f, 0.0f, 0.0f});
    b.getComponent<Rigidbody>()->useGravity = false;
    record(zone);
    steps(2);
    // Switching off while overlapping ends the pair with an Exit; the step after switching on
    // starts it afresh with Enter, not with another Stay.
    b.setActive(false);
    steps(1);
    b.setActive(true);
    steps(2);
    EXPECT_EQ(folded(log, "zone:"),
              (std::vector<std::string>{"zone:TriggerEnter:ball", "zone:TriggerStay:ball", "zone:TriggerExit:ball",
                                        "zone:TriggerEnter:ball", "zone:TriggerStay:ball"}));
}

TEST_F(PhysicsComponents, HookThatDeactivatesItsOwnObjectEndsThePairForThePartnerOnly) {
    struct Vanisher : Component {
        void onTriggerEnter(Collider&) override { sceneObject().setActive(false); }
    };
    SceneObject& zone = triggerBox("zone", {0.0f, 0.0f, 0.0f}, glm::vec3(2.0f));
    SceneObject& b = ball("ball", {0.0f, 0.0f, 0.0f});
    b.getComponent<Rigidbody>()->useGravity = false;
    record(zone);
    // The ball's recorder is added before Vanisher, and its Enter line in the expected list relies
    // on being served before the object goes inactive.
    record(b);
    // The zone's slot comes first, so it hears Enter before the ball vanishes: it then gets Exit.
    b.addComponent<Vanisher>();
    steps(4);
    EXPECT_EQ(log, (std::vector<std::string>{"zone:TriggerEnter:ball", "ball:TriggerEnter:zone",
                                             "zone:TriggerExit:ball"}));
}

TEST_F(PhysicsComponents, CollisionHooksCarryTheOtherColliderNormalAndImpactVelocity) {
    SceneObject& ground = floor();
    SceneObject& b = ball("ball", {0.0f, 2.0f, 0.0f});
    ContactRecorder* groundLog = record(ground);
    ContactRecorder* ballLog = record(b);
    steps(60);
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(folded(log, "ball:").front(), "ball:CollisionEnter:floor");
    EXPECT_EQ(folded(log, "floor:").front(), "floor:CollisionEnter:ball");
    // Normals push each receiver away from the other.
    EXPECT_NEAR(ballLog->lastNormal.y, 1.0f, 1e-3f);
    EXPECT_NEAR(groundLog->lastNormal.y, -1.0f, 1e-3f);
    // Dropped 1.75 m: it meets the floor at about sqrt(2·9.81·1.75) = 5.86 m/s.
    EXPECT_NEAR(ballLog->lastRelativeVelocity.y, 5.86f, 0.3f);
    // The relative velocity is the other side's minus the receiver's: for the ball 0 - (-5.86) =
    // +5.86, for the floor the negative. The margin covers the step grid, since one step changes
    // the speed by 9.81·0.02 ≈ 0.2 m/s.
    EXPECT_NEAR(groundLog->lastRelativeVelocity.y, -5.86f, 0.3f);
}

TEST_F(PhysicsComponents, FloorRayFromAboveTheFloorHitsItAndFromBeyondTheEdgeMisses) {
    floor();
    SceneObject& standing = fighter("fighter", {0.0f, 0.0f, 0.0f});
    steps(1);
    const LayerMask floorOnly = layerMask({"Floor"});
    auto inside = physics.raycast({0.0f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 100.0f, floorOnly);
    ASSERT_TRUE(inside) << "the fighter around the ray's start is on another layer";
    EXPECT_EQ(inside->sceneObject->name(), "floor");
    EXPECT_NEAR(inside->distance, 1.0f, 1e-3f);
    EXPECT_NEAR(inside->normal.y, 1.0f, 1e-4f);
    EXPECT_FALSE(physics.raycast({5.5f, 1.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 100.0f, floorOnly));
    // Without the mask the fighter is in the way.
    auto any = physics.raycast({0.0f, 3.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, 100.0f);
    ASSERT_TRUE(any);
    EXPECT_EQ(any->sceneObject, &standing);
}

TEST_F(PhysicsComponents, CapsuleCastFindsEveryFighterInItsPathAndNoneOutside) {
    floor({40.0f, 1.0f, 40.0f});
    SceneObject& near = fighter("near", {3.0f, 0.0f, 0.0f});
    SceneObject& far = fighter("far", {8.0f, 0.0f, 0.3f});
    fighter("aside", {5.0f, 0.0f, 2.5f});
    fighter("behind", {-3.0f, 0.0f, 0.0f});
    fighter("beyond", {14.0f, 0.0f, 0.0f});
    steps(2);
    // A fighter is hit when its axis lies within 0.8 m of the path, the sum of two radii. That
    // takes in near and far (0.3 m off) but not aside (2.5 m off). behind lies opposite to the
    // cast, and beyond would first be touched at 14 - 0.8 = 13.2 m, past the 10 m limit.
    std::vector<RaycastHit> hits;
    // A fighter-sized capsule dashing 10 m along +x from the origin.
    const int n = physics.capsuleCastAll({0.0f, 0.5f, 0.0f}, {0.0f, 1.3f, 0.0f}, 0.4f, {1.0f, 0.0f, 0.0f}, 10.0f,
                                         hits, layerMask({"Fighter"}));
    ASSERT_EQ(n, 2);
    EXPECT_EQ(hits[0].sceneObject, &near);
    EXPECT_EQ(hits[1].sceneObject, &far);
    // Hits are expected nearest first: near at 2.2 m, far at 8 - √(0.8² - 0.3²) ≈ 7.26 m.
    EXPECT_NEAR(hits[0].distance, 3.0f - 0.8f, 0.02f);
    EXPECT_EQ(hits[0].rigidbody, near.getComponent<Rigidbody>());
}

TEST_F(PhysicsComponents, OverlapAndSweepsHonourTheLayerMaskAndTriggerOption) {
    floor();
    fighter("fighter", {0.0f, 0.0f, 0.0f});
    triggerBox("zone", {0.0f, 1.0f, 0.0f}, glm::vec3(1.0f));
    std::vector<Collider*> found;
    // The sphere spans y = 0.5 to 1.5, clear of the floor, and meets both the fighter and the
    // zone. By default triggers are passed over, which leaves one.
    physics.overlapSphere({0.0f, 1.0f, 0.0f}, 0.5f, found);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->sceneObject().name(), "fighter");
    physics.overlapSphere({0.0f, 1.0f, 0.0f}, 0.5f, found, LayerMask::all(), QueryTriggers::Collide);
    EXPECT_EQ(found.size(), 2u);
    // Radius 2 now reaches the floor, the mask drops the fighter, and triggers are passed over
    // again. found held two entries before the call, so a size of 1 also shows that a query
    // replaces the list instead of adding to it.
    physics.overlapSphere({0.0f, 1.0f, 0.0f}, 2.0f, found, LayerMask::all().without(kFighterLayer));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->sceneObject().name(), "floor");
    std::vector<RaycastHit> hits;
    // The sweep runs straight through the fighter and the zone, 0.7 m above the floor, so with the
    // floor-only mask it finds nothing.
    EXPECT_EQ(physics.sphereCastAll({-5.0f, 1.0f, 0.0f}, 0.3f, {1.0f, 0.0f, 0.0f}, 10.0f, hits, layerMask({"Floor"})), 0);
}

TEST_F(PhysicsComponents, LayerPairsIgnoredInSettingsPassThroughEachOther) {
    SceneObject& settings = world.createObject("settings");
    // The component takes over its pairs when it is enabled, so the object stays inactive until
    // the list is filled.
    settings.setActive(false);
    settings.addComponent<PhysicsSettings>()->ignoredLayerPairs = {LayerPair{kProjectileLayer, kFloorLayer}};
    settings.setActive(true);  // applied on enable
    floor();
    SceneObject& shot = ball("shot", {0.0f, 1.0f, 0.0f});
    shot.setLayer(kProjectileLayer);
    // The control: on a layer the settings do not mention, the rock has to land and rest at its
    // radius, 0.25, while the shot drops about 5 m in the same 50 steps.
    SceneObject& rock = ball("rock", {2.0f, 1.0f, 0.0f});
    steps(50);
    EXPECT_LT(shot.transform().position().y, -1.0f) << "fell through the floor";
    EXPECT_NEAR(rock.transform().position().y, 0.25f, 0.02f);
    EXPECT_FALSE(physics.layersCollide(kFloorLayer, kProjectileLayer)) << "symmetric";
    EXPECT_FALSE(physics.layersCollide(layers::kUI, kFloorLayer)) << "default: the UI layer touches nothing";
}

TEST_F(PhysicsComponents, BrokenPhysicsDataNamesFileObjectAndField) {
    registerPhysicsTypes(TypeRegistry::instance());
    struct Case {
        const char* json;
        const char* error;
    };
    // Each row spoils one value: a layer name inside a pair, an enum word and a constraint word.
    // The expected text leads from the source name to the object, the component and the field,
    // with an index added for the layer pairs.
    const Case cases[] = {
        {R"({"name": "Settings", "components": [{"type": "PhysicsSettings", "ignoredLayerPairs": [["Fighter", "Flor"]]}]})",
         "inline.json: /Settings:PhysicsSettings.ignoredLayerPairs[0]: unknown layer \"Flor\""},
        {R"({"name": "Pill", "components": [{"type": "CapsuleCollider", "direction": "W"}]})",
         "inline.json: /Pill:CapsuleCollider.direction: \"W\" is not a Axis (one of: X, Y, Z)"},
        {R"({"name": "Crate", "components": [{"type": "Rigidbody", "constraints": ["FreezeSideways"]}]})",
         "inline.json: /Crate:Rigidbody.constraints: unknown constraint \"FreezeSideways\"; expected FreezePositionX/Y/Z, "
         "FreezeRotationX/Y/Z, FreezePosition, FreezeRotation or FreezeAll"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LogCapture capture;
        auto tmpl = Template::fromText(c.json, "inline.json");
        EXPECT_TRUE(capture.contains(LogLevel::Error, c.error)) << (capture.lines().empty() ? "" : capture.lines()[0].text);
    }
}

TEST_F(PhysicsComponents, PhysicsDataBuildsTheBodiesItDescribes) {
    registerPhysicsTypes(TypeRegistry::instance());
    auto tmpl = Template::fromText(R"({"name": "Crate", "layer": "Fighter", "components": [
        {"type": "Rigidbody", "mass": 4, "constraints": ["FreezeRotation"], "useGravity": false},
        {"type": "CapsuleCollider", "radius": 0.3, "height": 2, "direction": "X", "centre": [0, 1, 0]}]})",
                                   "inline.json");
    ASSERT_TRUE(tmpl);
    SceneObject* crate = world.instantiate(*tmpl, {0.0f, 5.0f, 0.0f}, glm::quat(1, 0, 0, 0));
    ASSERT_TRUE(crate);
    auto* rb = crate->getComponent<Rigidbody>();
    // Read from the physics world itself, and before any step, so this shows that the data reached
    // the body and not just the component.
    EXPECT_FLOAT_EQ(physics.bodies().mass(rb->bodyId()), 4.0f);
    EXPECT_EQ(physics.bodies().frozenRotation(rb->bodyId()), (physics::AxisLock{true, true, true}));
    // Lying along x with height 2, the capsule reaches 1 m to each side; its top is 5 + 1 + 0.3 =
    // 6.3. If direction were ignored, min.x would be -0.3 and max.y 7.
    const Bounds b = crate->getComponent<Collider>()->bounds();
    EXPECT_NEAR(b.min.x, -1.0f, 1e-4f);
    EXPECT_NEAR(b.max.y, 6.3f, 1e-4f);
    steps(10);
    EXPECT_EQ(crate->transform().position().y, 5.0f) << "no gravity";
}

TEST_F(PhysicsComponents, InterpolatedBodyIsDrawnBetweenStepsWithoutBeingTeleported) {
    SceneObject& b = ball("ball", {0.0f, 10.0f, 0.0f});
    auto* rb = b.getComponent<Rigidbody>();
    rb->interpolate = true;
    // Closed form for the height after n steps: fallen(2) ≈ 9.9882, fallen(3) ≈ 9.9765, fallen(4)
    // ≈ 9.9608.
    auto fallen = [](int n) { return 10.0f - 9.81f * kStep * kStep * float(n * (n + 1)) / 2.0f; };
    steps(3);
    world.tick(kStep * 0.5f);  // half a step: no physics step, the transform is blended
    EXPECT_FLOAT_EQ(rb->position().y, fallen(3));
    // The picture lies between the last two finished steps, here halfway at about 9.9823, so it
    // trails the body, which is already at fallen(3).
    EXPECT_NEAR(b.transform().position().y, (fallen(2) + fallen(3)) * 0.5f, 1e-4f);
    world.tick(kStep * 0.5f);  // the fourth step: the blended transform was not taken as a move
    // Had the blended height been written back as a teleport, the fourth step would start from
    // 9.9823 and end near 9.9666, far outside the margin.
    EXPECT_NEAR(rb->position().y, fallen(4), 1e-4f);
}

TEST_F(PhysicsComponents, TheGeometryVersionOfALayerChangesOnlyWhenItsBodiesDo) {
    SceneObject& ground = floor();
    SceneObject& runner = fighter("runner", {0.0f, 0.0f, 0.0f});
    steps(30);  // the fighter settles on the floor
    const LayerMask floors = layerMask({"Floor"});
    const uint64_t settled = physics.geometryVersion(floors);
    steps(10);
    EXPECT_EQ(physics.geometryVersion(floors), settled) << "a still floor";
    runner.getComponent<Rigidbody>()->setVelocity({2.0f, 0.0f, 0.0f});
    steps(10);
    EXPECT_EQ(physics.geometryVersion(floors), settled) << "bodies on other layers move freely";

    struct Change {
        const char* what;
        std::function<void()> make;
    };
    // Filled by the first change and used by the third, so the rows have to run in this order. The
    // last one destroys ground, which the second still moves.
    SceneObject* step = nullptr;
    const Change changes[] = {
        {"a floor appears", [&] { step = &floor({1.0f, 0.2f, 1.0f}); }},
        {"a floor is moved", [&] { ground.transform().setPosition({0.0f, -0.6f, 0.0f}); }},
        {"a floor leaves its layer", [&] { step->setLayer(kProjectileLayer); }},
        {"a floor goes", [&] { world.destroy(&ground); }},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        // Read anew for each row, so that a row cannot pass on the change made by the one before.
        const uint64_t before = physics.geometryVersion(floors);
        c.make();
        steps(1);
        EXPECT_NE(physics.geometryVersion(floors), before);
    }
}

namespace {

/// Hears exactly one contact hook (the others stay Component's), to show that a component is
/// reached by the hooks it overrides however few they are.
template <int Hook>
struct OneHookListener : Component {
    // The template number is not read; it gives each listener below a base type of its own. note
    // is not a hook, so this base overrides none.
    std::vector<std::string>* log = nullptr;
    void note(const char* hook, const Collider& other) {
        if (log) log->push_back(sceneObject().name() + ":" + hook + ":" + other.sceneObject().name());
    }
};
struct OnlyTriggerEnter : OneHookListener<0> {
    void onTriggerEnter(Collider& o) override { note("TriggerEnter", o); }
};
struct OnlyTriggerStay : OneHookListener<1> {
    void onTriggerStay(Collider& o) override { note("TriggerStay", o); }
};
struct OnlyTriggerExit : OneHookListener<2> {
    void onTriggerExit(Collider& o) override { note("TriggerExit", o); }
};
struct OnlyCollisionEnter : OneHookListener<3> {
    void onCollisionEnter(const Collision& c) override { note("CollisionEnter", *c.collider); }
};
struct OnlyCollisionStay : OneHookListener<4> {
    void onCollisionStay(const Collision& c) override { note("CollisionStay", *c.collider); }
};
struct OnlyCollisionExit : OneHookListener<5> {
    void onCollisionExit(const Collision& c) override { note("CollisionExit", *c.collider); }
};
/// Overrides nothing itself: its base's hook is still its hook.
struct InheritsTriggerStay : OnlyTriggerStay {};

}  // namespace

TEST_F(PhysicsComponents, AComponentHearsEveryContactHookItOverridesAndNoOther) {
    // A ball passes through a zone while another rests on the floor, then is taken away.
    struct Case {
        const char* what;
        std::function<void(SceneObject&)> add;
        const char* object;  // where the listener sits
        std::vector<std::string> expected;
    };
    // The tag is passed for its type alone. addComponent has to be called with the concrete type,
    // since the hooks a listener overrides are what is being tested; a pointer to Component would
    // hide them. The returned function captures the fixture, so it can be called in a later round.
    auto adder = [this](auto tag) {
        using T = decltype(tag);
        return [this](SceneObject& o) { o.addComponent<T>()->log = &log; };
    };
    const Case cases[] = {
        {"trigger enter only", adder(OnlyTriggerEnter{}), "zone", {"zone:TriggerEnter:runner"}},
        {"trigger stay only", adder(OnlyTriggerStay{}), "zone", {"zone:TriggerStay:runner"}},
        {"trigger exit only", adder(OnlyTriggerExit{}), "zone", {"zone:TriggerExit:runner"}},
        {"an inherited trigger stay", adder(InheritsTriggerStay{}), "zone", {"zone:TriggerStay:runner"}},
        {"collision enter only", adder(OnlyCollisionEnter{}), "rock", {"rock:CollisionEnter:floor"}},
        {"collision stay only", adder(OnlyCollisionStay{}), "rock", {"rock:CollisionStay:floor"}},
        {"collision exit only", adder(OnlyCollisionExit{}), "rock", {"rock:CollisionExit:floor"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        SceneObject& ground = floor();
        // Zone and runner are 3 m up, out of reach of the floor and the rock, so trigger and
        // collision events stay apart.
        SceneObject& zone = triggerBox("zone", {0.0f, 3.0f, 0.0f}, glm::vec3(2.0f));
        SceneObject& runner = ball("runner", {-3.0f, 3.0f, 0.0f});
        auto* rb = runner.getComponent<Rigidbody>();
        rb->useGravity = false;
        rb->setVelocity({5.0f, 0.0f, 0.0f});
        SceneObject& rock = ball("rock", {3.0f, 0.25f, 0.0f});
        c.add(std::string(c.object) == "zone" ? zone : rock);
        steps(60);
        // Taking the floor away is what gives the resting rock its CollisionExit; the runner has
        // already left the zone by about step 43.
        world.destroy(&ground);
        steps(2);
        // One listener is present, so an empty prefix is enough, and a line from another hook or
        // object would make the lists differ.
        EXPECT_EQ(folded(log, ""), c.expected);
        for (SceneObject* o : {&zone, &runner, &rock}) world.destroyImmediate(o);
    }
}

TEST_F(PhysicsComponents, AListenerAttachedWithoutItsTypeKnownStillHearsContacts) {
    // attach() cannot see which hooks the type overrides, so it must assume all of them.
    SceneObject& zone = triggerBox("zone", {0.0f, 0.0f, 0.0f}, glm::vec3(2.0f));
    SceneObject& b = ball("ball", {0.0f, 0.0f, 0.0f});
    b.getComponent<Rigidbody>()->useGravity = false;
    auto recorder = std::make_unique<ContactRecorder>();
    recorder->log = &log;
    zone.attach(std::move(recorder));
    steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"zone:TriggerEnter:ball", "zone:TriggerStay:ball"}));
}

TEST_F(PhysicsComponents, AListenerAddedInsideAContactHookHearsTheContactsAfterIt) {
    // The zone's first Enter gives the ball (no listener until then) and the zone itself a
    // recorder: the zone's joins the delivery under way, the ball's hears the ball's side of
    // the same pair, which comes next in that step.
    struct Recruiter : Component {
        std::vector<std::string>* log = nullptr;
        // Without this a later Enter would add a second pair of recorders and double the lines.
        bool done = false;
        void onTriggerEnter(Collider& other) override {
            if (done) return;
            done = true;
            other.sceneObject().addComponent<ContactRecorder>()->log = log;
            sceneObject().addComponent<ContactRecorder>()->log = log;
        }
    };
    SceneObject& zone = triggerBox("zone", {0.0f, 0.0f, 0.0f}, glm::vec3(2.0f));
    SceneObject& b = ball("ball", {0.0f, 0.0f, 0.0f});
    b.getComponent<Rigidbody>()->useGravity = false;
    zone.addComponent<Recruiter>()->log = &log;
    steps(2);
    // First step: the zone's recorder hears the Enter during which it was added, then the ball's
    // hears its own side. Second step: one Stay each.
    EXPECT_EQ(log, (std::vector<std::string>{"zone:TriggerEnter:ball", "ball:TriggerEnter:zone", "zone:TriggerStay:ball",
                                             "ball:TriggerStay:zone"}));
    log.clear();
    // The jump takes the ball out of the zone, so the next step reports one Exit per side and the
    // one after it nothing.
    b.transform().setPosition({10.0f, 0.0f, 0.0f});
    steps(2);
    EXPECT_EQ(log, (std::vector<std::string>{"zone:TriggerExit:ball", "ball:TriggerExit:zone"}));
}
