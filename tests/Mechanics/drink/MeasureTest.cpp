/*
 * Turns hand-set bottle rotations and shaker positions into frames and checks what the measuring
 * components make of them: a fill level for a pour, a stroke count for a shake. Each component is
 * wired to a step, and motion counts only after that step has been started, so the tests wire
 * first, start next and move last. Reaching the full level or the required strokes completes the
 * step, which the tests read back from the step itself.
 */
#include <glm/gtc/quaternion.hpp>

#include "DrinkFixture.h"
#include "Mechanics/ShakeCounter.h"
#include "Mechanics/TiltPour.h"

using namespace drinktest;

namespace {
class Measures : public DrinkWorld {};

// Leans an upright object sideways about the z axis; the sign picks the side, so 75 and -75 are
// equally far from upright.
glm::quat tiltedBy(float degrees) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0.0f, 0.0f, 1.0f)); }
}  // namespace

TEST_F(Measures, TheLiquidRisesOnlyWhileTheBottleIsTiltedFarEnough) {
    engine::SceneObject& bottle = world.createObject("Bottle");
    engine::SceneObject& stream = world.createObject("Stream");
    engine::SceneObject& liquid = world.createObject("Liquid");
    auto& pour = step<Mechanics::PourInObject>("Pour");
    pour.pouringObject = &bottle;
    pour.pouringPoint = &stream;
    auto* tilt = world.createObject("Measure").addComponent<Mechanics::TiltPour>();
    tilt->pour = &pour;
    tilt->liquid = &liquid;
    tilt->pourAngle = 60.0f;
    // At one second to fill and a full level of 0.8, half a second of pouring gives a fill of 0.5
    // and a liquid height of 0.5 * 0.8 = 0.4.
    tilt->secondsToFill = 1.0f;
    tilt->fullLevel = 0.8f;

    bottle.transform().setRotation(tiltedBy(90.0f));
    // The bottle is already well past 60 degrees here, so the unstarted step is the one thing
    // holding the fill at zero.
    runFor(0.5f);
    EXPECT_EQ(tilt->FillLevel(), 0.0f) << "nothing pours before the step's turn";
    start(pour);

    bottle.transform().setRotation(tiltedBy(45.0f));
    runFor(0.5f);
    EXPECT_EQ(tilt->FillLevel(), 0.0f) << "45 degrees is short of the pouring angle";
    EXPECT_FALSE(pour.StartedPouring());

    bottle.transform().setRotation(tiltedBy(-75.0f));  // either way over
    runFor(0.5f);
    EXPECT_TRUE(pour.StartedPouring());
    EXPECT_TRUE(stream.activeSelf());
    EXPECT_NEAR(tilt->FillLevel(), 0.5f, 0.02f);
    EXPECT_NEAR(liquid.transform().localScale().y, 0.4f, 0.02f);

    bottle.transform().setRotation(tiltedBy(0.0f));
    frame();
    EXPECT_FALSE(pour.StartedPouring()) << "righting the bottle pauses";
    EXPECT_FALSE(stream.activeSelf());
    const float kept = tilt->FillLevel();
    runFor(0.3f);
    EXPECT_EQ(tilt->FillLevel(), kept);

    bottle.transform().setRotation(tiltedBy(120.0f));
    // About 0.5 was kept from the first pour, so 0.6 s more would reach 1.1; the exact comparisons
    // below show that the level stops at 1.
    runFor(0.6f);
    EXPECT_TRUE(pour.IsSequenceComplete());
    EXPECT_TRUE(succeeded(pour));
    EXPECT_EQ(tilt->FillLevel(), 1.0f);
    EXPECT_FLOAT_EQ(liquid.transform().localScale().y, 0.8f);
    EXPECT_FALSE(stream.activeSelf()) << "a full glass stops the stream";
}

TEST_F(Measures, AShakeCountsLegsOfAtLeastTheMinimumStroke) {
    struct Case {
        const char* motion;
        std::vector<float> xs;  // the shaker's x, one per frame
        int strokes;
    };
    // A small turn back does not end a leg. In 0, 0.5, 0.3, 0.6, 0.2 the dip of 0.2 is under the
    // 0.3 stroke, so 0 to 0.6 is one leg and 0.6 to 0.2 the second. The last case has seven legs
    // but expects six, because counting ends when the step completes.
    const std::vector<Case> cases = {
        {"still", {0, 0, 0, 0}, 0},
        {"jiggles under the stroke", {0, 0.2f, 0, 0.2f, -0.1f, 0.1f}, 0},
        {"one leg, done in small steps", {0, 0.1f, 0.2f, 0.35f}, 1},
        {"there and back", {0, 0.4f, 0.0f}, 2},
        {"a turn short of the stroke is no leg", {0, 0.5f, 0.3f, 0.6f, 0.2f}, 2},
        {"six legs complete the shake", {0, 0.5f, 0, 0.5f, 0, 0.5f, 0, 0.5f}, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.motion);
        engine::SceneObject& shaker = world.createObject("Shaker");
        auto& shake = step<Mechanics::ShakeObject>("Shake");
        shake.objectToShake = &shaker;
        auto* counter = world.createObject("Counter").addComponent<Mechanics::ShakeCounter>();
        counter->shake = &shake;
        counter->strokesRequired = 6;
        counter->minStroke = 0.3f;
        int hooks = 0;
        counter->onStroke.addListener([&hooks] { ++hooks; });
        start(shake);
        for (float x : c.xs) {
            shaker.transform().setPosition({x, 1.0f, 0.0f});
            frame();
        }
        EXPECT_EQ(counter->Strokes(), c.strokes);
        EXPECT_EQ(hooks, c.strokes);
        EXPECT_EQ(shake.IsSequenceComplete(), c.strokes >= 6);
        // All cases share one world, so this shaker, step and counter must go before the next case
        // creates its own under the same names.
        world.destroy(&shaker);
        world.destroy(&shake.sceneObject());
        world.destroy(&counter->sceneObject());
        frame();
    }
}

TEST_F(Measures, AShakeBeforeItsTurnCountsNothing) {
    engine::SceneObject& shaker = world.createObject("Shaker");
    auto& shake = step<Mechanics::ShakeObject>("Shake");
    shake.objectToShake = &shaker;
    auto* counter = world.createObject("Counter").addComponent<Mechanics::ShakeCounter>();
    counter->shake = &shake;
    // Each move is a full unit, yet the step is never started, so the count stays at zero and no
    // warning is logged.
    for (float x : {0.0f, 1.0f, 0.0f, 1.0f}) {
        shaker.transform().setPosition({x, 0.0f, 0.0f});
        frame();
    }
    EXPECT_EQ(counter->Strokes(), 0);
    EXPECT_TRUE(warnings().empty());
}
