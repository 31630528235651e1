/*
 * Checks a selector that turns its object about the vertical axis with an eased tween. Clicks turn
 * it one step and hold a lock until the turn ends, while a set turns it to a given yaw without the
 * lock. Both go through one keyed tween, so a later turn replaces a running one. The fixture
 * counts the four events, and the tests compare the yaw after whole numbers of steps.
 */
#include <cmath>

#include "engine/tween/TweenSystem.h"
#include "Widgets/TorusSelector.h"

#include "UtilitiesFixture.h"

using namespace engine;
using utilitiestest::UtilitiesWorld;

namespace {

constexpr float kStep = 0.125f;  // six steps are the 0.75 s turn

/// a - b wrapped into [-180, 180) degrees: Euler angles read back in [0, 360).
float yawDelta(float a, float b) {
    // A yaw read back as 359.999 against a target of 0 gives fmod(899.999, 360) - 180 = -0.001
    // instead of nearly a full turn. The added 540 keeps the operand positive, which fmod needs
    // here because its result takes the sign of the dividend.
    const float d = std::fmod(a - b + 540.0f, 360.0f) - 180.0f;
    return d;
}

class TorusTest : public UtilitiesWorld {
protected:
    void SetUp() override {
        UtilitiesWorld::SetUp();
        object = &world.createObject("Torus");
        // A starting tilt about X lets a test notice a turn that overwrites the other angles.
        object->transform().setLocalEulerAngles({10.0f, 0.0f, 0.0f});
        torus = object->addComponent<TorusSelector>();
        torus->onNext.addListener([this] { ++nexts; });
        torus->onPrevious.addListener([this] { ++previouses; });
        torus->onSetNinety.addListener([this] { ++ninety; });
        torus->onSetZero.addListener([this] { ++zero; });
    }
    float yaw() const { return object->transform().localEulerAngles().y; }

    SceneObject* object = nullptr;
    TorusSelector* torus = nullptr;
    int nexts = 0, previouses = 0, ninety = 0, zero = 0;
};

}  // namespace

TEST_F(TorusTest, NextTurnsOneStepWithACubicInOutOverThreeQuartersOfASecondKeepingTheTilt) {
    torus->targetAngle = 60.0f;
    torus->OnClickNext();
    EXPECT_EQ(nexts, 1);
    EXPECT_TRUE(torus->MovementInProgress());
    // For the 60 degree step this is about 1.11 degrees; a linear turn would already be at 10.
    frames(1, kStep);  // progress 1/6: 4 t^3 = 4/216 of the way
    EXPECT_NEAR(yawDelta(yaw(), 60.0f * 4.0f / 216.0f), 0.0f, 1e-3f);
    frames(2, kStep);  // halfway in time and, by symmetry, in angle
    EXPECT_NEAR(yawDelta(yaw(), 30.0f), 0.0f, 1e-3f);
    EXPECT_NEAR(object->transform().localEulerAngles().x, 10.0f, 1e-3f);
    frames(3, kStep);
    EXPECT_NEAR(yawDelta(yaw(), 60.0f), 0.0f, 1e-3f);
    EXPECT_FALSE(torus->MovementInProgress());

    torus->OnClickPrevious();
    frames(6, kStep);
    EXPECT_EQ(previouses, 1);
    EXPECT_NEAR(yawDelta(yaw(), 0.0f), 0.0f, 1e-3f);
}

TEST_F(TorusTest, ClicksDuringATurnAreIgnoredSoTwoQuickTapsTurnOneStep) {
    torus->OnClickNext();
    frames(1, kStep);
    // Ignored clicks must not raise their events either, so both counters are checked along with
    // the angle.
    torus->OnClickNext();
    torus->OnClickPrevious();
    frames(8, kStep);
    EXPECT_EQ(nexts, 1);
    EXPECT_EQ(previouses, 0);
    // One step is the default 90 degrees here, as this test sets no target angle.
    EXPECT_NEAR(yawDelta(yaw(), 90.0f), 0.0f, 1e-3f);
    torus->OnClickNext();  // accepted again once the turn is over
    frames(6, kStep);
    EXPECT_EQ(nexts, 2);
    EXPECT_NEAR(yawDelta(yaw(), 180.0f), 0.0f, 1e-3f);
}

TEST_F(TorusTest, SetNamesNinetyAndZeroAndTurnsToTheYawWithoutTakingTheClickLock) {
    struct Case {
        float value;
        int ninety, zero;
    };
    // The values are absolute yaws, so the second case turns back from 90 to 0 and the third ends
    // at 45, which has no event of its own.
    const Case cases[] = {{90.0f, 1, 0}, {0.0f, 0, 1}, {45.0f, 0, 0}};
    for (const Case& c : cases) {
        ninety = zero = 0;
        torus->OnSet(c.value);
        EXPECT_EQ(ninety, c.ninety) << c.value;
        EXPECT_EQ(zero, c.zero) << c.value;
        EXPECT_FALSE(torus->MovementInProgress()) << c.value;
        frames(6, kStep);
        EXPECT_NEAR(yawDelta(yaw(), c.value), 0.0f, 1e-3f);
    }
}

TEST_F(TorusTest, ASetThatCutsAClickTurnShortStillReleasesTheClickLock) {
    torus->OnClickNext();
    frames(2, kStep);
    // The click's tween never reaches its end, so a lock released only by its completion would
    // stay taken and block later clicks.
    torus->OnSet(0.0f);  // replaces the click's turn under the same key
    frames(6, kStep);
    EXPECT_NEAR(yawDelta(yaw(), 0.0f), 0.0f, 1e-3f);
    EXPECT_FALSE(torus->MovementInProgress());
    torus->OnClickNext();
    EXPECT_EQ(nexts, 2);
}

TEST_F(TorusTest, TheTurnIsTheKeyedTweenOfItsObject) {
    torus->OnClickNext();
    auto& tweens = world.getOrAddSystem<TweenSystem>();
    // The key joins the object with a name, so selectors on different objects don't replace each
    // other's turns.
    EXPECT_TRUE(tweens.manager().isActive({TweenSystem::ownerOf(*object), "RotateTorus"}));
}
