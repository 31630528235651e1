/*
 * Checks that a follower copies its target's position on a world step, and its rotation only as
 * configured. Each case builds a fresh pair, steps once, compares poses, then destroys the target
 * and checks that the follower is left alone.
 */
#include <glm/gtc/quaternion.hpp>

#include "GameFramework/EC/Presentation/TransformFollower.h"

#include "PresentationFixture.h"

using namespace engine;
using presentationtest::PresentationWorld;

namespace {
float angleBetween(const glm::quat& a, const glm::quat& b) {
    // A quaternion and its negative are the same rotation, hence abs. The min keeps rounding just
    // above 1 from making acos return NaN.
    return glm::degrees(2.0f * std::acos(std::min(1.0f, std::abs(glm::dot(a, b)))));
}
}  // namespace

TEST_F(PresentationWorld, TransformFollowerTakesTheTargetsPoseEveryPhysicsStep) {
    struct Case {
        const char* name;
        bool doRotation;
        bool specific;
        glm::vec3 expectedEuler;  // degrees
    };
    const Case cases[] = {
        {"target rotation", true, false, {0.0f, 45.0f, 0.0f}},
        {"specific rotation", true, true, {0.0f, 0.0f, 30.0f}},
        {"position only", false, false, {10.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SceneObject& target = world.createObject("Target");
        SceneObject& follower = world.createObject("Follower");
        // A starting tilt unlike either other expected rotation, so the position-only case can
        // prove that rotation was left untouched.
        follower.transform().setEulerAngles({10.0f, 0.0f, 0.0f});
        auto* f = follower.addComponent<TransformFollower>();
        f->SetTargetTransform(&target.transform());
        f->SetDoRotation(c.doRotation);
        if (c.specific) f->SetSpecificRotation({0.0f, 0.0f, 30.0f});

        target.transform().setPosition({2.0f, 1.0f, -4.0f});
        target.transform().setEulerAngles({0.0f, 45.0f, 0.0f});
        EXPECT_EQ(follower.transform().position(), glm::vec3(0.0f)) << c.name << ": not before the step";
        frames(1);
        EXPECT_EQ(follower.transform().position(), glm::vec3(2.0f, 1.0f, -4.0f)) << c.name;
        EXPECT_LT(angleBetween(follower.transform().rotation(), glm::quat(glm::radians(c.expectedEuler))), 1e-2f) << c.name;

        world.destroy(&target);
        frames(2);  // a destroyed target stops the following
        // Away from the target's last position (2, 1, -4), so any further following would show.
        follower.transform().setPosition({5.0f, 5.0f, 5.0f});
        frames(1);
        EXPECT_EQ(follower.transform().position(), glm::vec3(5.0f)) << c.name;
        EXPECT_EQ(f->TargetTransform(), nullptr);
        world.destroy(&follower);
        frames(1);
    }
}
