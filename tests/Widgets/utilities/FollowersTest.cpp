/*
 * Checks two components that follow another object, by moving that object, running frames and
 * comparing poses within a small tolerance. RigidbodyFollower stores an offset once its target is
 * known and from then on drives its kinematic body by it, so the tests cover a target set before
 * activation and one set later. LookAtCamera takes over the main camera's orientation and leaves
 * its own position alone.
 */
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/CameraComponent.h"
#include "GameFramework/EC/Core/ObjectText.h"
#include "Widgets/LookAtCamera.h"
#include "Widgets/RigidbodyFollower.h"

#include "UtilitiesFixture.h"

using namespace engine;
using utilitiestest::UtilitiesWorld;

namespace {

constexpr float kStep = 0.02f;  // one physics step per frame

// Gives the angle between two rotations in degrees. q and -q are the same rotation, hence the
// absolute value, and rounding can push the dot product just above 1, where acos would give NaN,
// hence the min. For a 90 degree turn the dot product is about 0.707, acos gives 45 degrees, and
// doubling gives 90.
float angleBetween(const glm::quat& a, const glm::quat& b) {
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}

}  // namespace

TEST_F(UtilitiesWorld, RigidbodyFollowerKeepsItsStartingOffsetAndTakesTheTargetsRotation) {
    world.getOrAddSystem<PhysicsSystem>();
    SceneObject& target = world.createObject("Target");
    target.transform().setPosition({1.0f, 0.0f, 0.0f});
    // Inactive until the target is assigned, because the offset is taken on activation.
    SceneObject& o = inactiveObject("Shield");
    o.transform().setPosition({3.0f, 1.0f, -1.0f});
    auto* body = o.addComponent<Rigidbody>();
    // Kinematic, so gravity and contacts don't move the body and its position comes from the
    // follower alone.
    body->isKinematic = true;
    o.addComponent<BoxCollider>();
    auto* follower = o.addComponent<RigidbodyFollower>();
    follower->targetGO = &target;
    o.setActive(true);
    ASSERT_TRUE(follower->HasOffset());
    // Own position minus the target's: (3,1,-1) - (1,0,0).
    EXPECT_EQ(follower->Offset(), glm::vec3(2.0f, 1.0f, -1.0f));

    // The expected place is (5,0,2) + (2,1,-1) = (7,1,1). An offset turned along with the target's
    // 90 degrees would end at (4,1,0) instead.
    target.transform().setPosition({5.0f, 0.0f, 2.0f});
    target.transform().setEulerAngles({0.0f, 90.0f, 0.0f});
    frames(2, kStep);
    // A fixed world offset: the target's turn does not swing the follower round it.
    EXPECT_NEAR(glm::distance(body->position(), glm::vec3(7.0f, 1.0f, 1.0f)), 0.0f, 1e-4f);
    EXPECT_LT(angleBetween(body->rotation(), target.transform().rotation()), 1e-2f);
}

TEST_F(UtilitiesWorld, RigidbodyFollowerWithoutABodyReportsItAndWithoutATargetTakesItsOffsetLater) {
    SceneObject& bare = inactiveObject("Bare");
    bare.addComponent<RigidbodyFollower>();
    bare.setActive(true);
    // The missing body is reported once, at activation. The frames that follow must get by without
    // it.
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{"RigidbodyFollower needs a Rigidbody on " +
                                        GameFramework::EC::ObjectText(bare) + "!"}));
    frames(2, kStep);  // nothing to move, nothing breaks

    world.getOrAddSystem<PhysicsSystem>();
    SceneObject& o = inactiveObject("Late");
    o.transform().setPosition({0.0f, 2.0f, 0.0f});
    o.addComponent<Rigidbody>()->isKinematic = true;
    o.addComponent<BoxCollider>();
    auto* follower = o.addComponent<RigidbodyFollower>();
    o.setActive(true);
    // With no target there is nothing to measure from, so the offset stays unset and not zero.
    EXPECT_FALSE(follower->HasOffset());
    SceneObject& target = world.createObject("Target");
    target.transform().setPosition({0.0f, 0.0f, 4.0f});
    follower->SetTarget(&target);
    // (0,2,0) - (0,0,4). SetTarget takes the offset at once, without waiting for a frame.
    EXPECT_EQ(follower->Offset(), glm::vec3(0.0f, 2.0f, -4.0f));
}

TEST_F(UtilitiesWorld, LookAtCameraFacesTheWayTheMainCameraLooks) {
    SceneObject& cam = world.createObject("Camera");
    // The component finds its camera as the main one, so the tag is needed besides the
    // CameraComponent.
    cam.setTag(render::CameraComponent::kMainCameraTag);
    cam.addComponent<render::CameraComponent>();
    cam.transform().setPosition({0.0f, 10.0f, -10.0f});
    cam.transform().setEulerAngles({40.0f, 30.0f, 0.0f});
    SceneObject& label = world.createObject("Label");
    // Placed off the camera's axis, so that turning towards the camera's position would give a
    // different direction from the one expected.
    label.transform().setPosition({3.0f, 0.0f, 5.0f});
    label.addComponent<LookAtCamera>();
    frame(kStep);
    // Both forward vectors are equal, so the label looks along with the camera and not back at it.
    // Comparing up as well rules out a roll around that direction.
    EXPECT_NEAR(glm::distance(label.transform().forward(), cam.transform().forward()), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::distance(label.transform().up(), cam.transform().up()), 0.0f, 1e-5f);

    cam.transform().setEulerAngles({90.0f, 0.0f, 0.0f});  // straight down: no degenerate look
    frame(kStep);
    // A pitch of 90 degrees turns forward to (0,-1,0), parallel to the world's up axis. A rotation
    // built from a direction and that axis would be undefined here.
    EXPECT_NEAR(glm::distance(label.transform().forward(), glm::vec3(0.0f, -1.0f, 0.0f)), 0.0f, 1e-5f);
    EXPECT_EQ(label.transform().position(), glm::vec3(3.0f, 0.0f, 5.0f)) << "it only turns";
}
