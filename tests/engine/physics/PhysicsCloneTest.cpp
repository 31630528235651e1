// A cloned object with a rigid body and a collider gets bodies of its own: it falls, is pushed
// and collides apart from the original.

#include <gtest/gtest.h>

#include "engine/core/ObjectClone.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace engine;

namespace {
constexpr float kStep = 0.02f;  // s

struct PhysicsClone : ::testing::Test {
    World world;
    void SetUp() override {
        registerPhysicsTypes(TypeRegistry::instance());
        world.getOrAddSystem<PhysicsSystem>();
    }
    /// A copy of `original` placed at `position`, after the original's body exists.
    SceneObject* CloneAt(SceneObject& original, const glm::vec3& position) {
        world.tick(kStep);
        CloneSettings settings;
        settings.position = &position;
        return cloneObject(original, settings);
    }
};
}  // namespace

TEST_F(PhysicsClone, ACloneOfABodyHasItsOwnBodyAndMovesOnItsOwn) {
    SceneObject& ball = world.createObject("Ball");
    ball.transform().setPosition({0, 10, 0});
    ball.addComponent<SphereCollider>()->radius = 0.25f;
    auto* body = ball.addComponent<Rigidbody>();
    body->mass = 3.0f;
    body->useGravity = false;
    const glm::vec3 elsewhere(5, 10, 0);
    SceneObject* copy = CloneAt(ball, elsewhere);
    ASSERT_TRUE(copy);
    auto* copyBody = copy->getComponent<Rigidbody>();
    ASSERT_TRUE(copyBody);
    ASSERT_TRUE(copy->getComponent<SphereCollider>());
    EXPECT_FLOAT_EQ(copy->getComponent<SphereCollider>()->radius, 0.25f);
    EXPECT_FLOAT_EQ(copyBody->mass, 3.0f);
    EXPECT_FALSE(copyBody->useGravity);
    world.tick(kStep);
    ASSERT_FALSE(copyBody->bodyId() == physics::BodyId{});
    EXPECT_FALSE(copyBody->bodyId() == body->bodyId());
    EXPECT_EQ(copyBody->position(), elsewhere) << "the new body starts where the copy was placed";

    copyBody->setVelocity({0, 0, 2});
    for (int i = 0; i < 10; ++i) world.tick(kStep);
    EXPECT_NEAR(copy->transform().position().z, 0.4f, 1e-4f);
    EXPECT_EQ(ball.transform().position(), glm::vec3(0, 10, 0)) << "the original's body did not move";
    EXPECT_EQ(body->velocity(), glm::vec3(0.0f));

    // Destroying the original leaves the copy's body in the world.
    world.destroyImmediate(&ball);
    for (int i = 0; i < 5; ++i) world.tick(kStep);
    EXPECT_NEAR(copy->transform().position().z, 0.6f, 1e-4f);
}

TEST_F(PhysicsClone, AClonedBoxCollidesWithItsOriginal) {
    SceneObject& crate = world.createObject("Crate");
    crate.addComponent<BoxCollider>()->size = glm::vec3(1.0f);
    crate.addComponent<Rigidbody>()->useGravity = false;
    SceneObject* copy = CloneAt(crate, {0, 3, 0});
    ASSERT_TRUE(copy);
    copy->getComponent<Rigidbody>()->setVelocity({0, -5, 0});
    for (int i = 0; i < 40; ++i) world.tick(kStep);
    // Equal masses: the copy hands its momentum to the original instead of passing through it.
    EXPECT_LT(crate.transform().position().y, -0.5f) << "the original was pushed";
    EXPECT_GE(copy->transform().position().y - crate.transform().position().y, 0.95f) << "they do not overlap";
}
