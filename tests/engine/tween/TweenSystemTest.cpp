/*
 * Runs tweens through a whole World to check how they act on transforms, follow the life of their
 * objects, obey the time scale and read their settings from data. The fixture takes the tween
 * system from its world, so ticking the world steps the tweens and no test calls update itself.
 * Transform tweens and tweens keyed with ownerOf(object) end when the object is destroyed, while a
 * tween under a plain name has no owner and runs on. The last two tests register types in the
 * shared TypeRegistry and load templates from text.
 */
#include "engine/tween/TweenSystem.h"

#include <cmath>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/tween/TweenTypes.h"

using namespace engine;

namespace {

TweenSettings over(float seconds, Ease e = Ease::Linear) {
    TweenSettings s;
    s.duration = seconds;
    s.ease = e;
    return s;
}

struct TweenWorld : ::testing::Test {
    World world;
    // Has to stay below world: members are initialised in the order they are declared, and this
    // reference comes from the world.
    TweenSystem& tweens = world.getOrAddSystem<TweenSystem>();

    // Frames of exactly representable length, below the world's longest frame.
    void run(float seconds, float frame = 0.125f) {
        // 0.5 s at 0.125 s a frame gives 4 ticks. Rounding, unlike a plain cast, does not lose a
        // frame when the quotient falls just below a whole number.
        const int frames = static_cast<int>(std::lround(seconds / frame));
        for (int i = 0; i < frames; ++i) world.tick(frame);
    }
};

// A component whose easing comes from data.
struct EasedProbe : Component {
    // The three defaults differ from the values in the template test below, so a field that was
    // never read from the data shows up as a mismatch.
    Ease ease = Ease::Linear;
    TweenLoop loopMode = TweenLoop::Restart;
    TweenTime time = TweenTime::Scaled;
};

}  // namespace

TEST_F(TweenWorld, MoveToHitsTheEasedMidpointAtHalfTheDuration) {
    struct Case {
        Ease ease;
        float midpointX;  // 10 m times the curve's value at t = 0.5
    };
    const Case cases[] = {
        {Ease::Linear, 5.0f},
        {Ease::InCubic, 1.25f},     // 10 * 0.5^3
        {Ease::OutCubic, 8.75f},    // 10 * (1 - 0.5^3)
        {Ease::InOutCubic, 5.0f},   // 10 * 4 * 0.5^3
    };
    for (const Case& c : cases) {
        // Adds the name of the easing to any failure in this pass, as the checks are the same
        // lines for all cases.
        SCOPED_TRACE(easeName(c.ease));
        // A new box for each case gives each tween the same start at the origin; reusing one would
        // start the next case at x = 10, where the last one ended.
        SceneObject& box = world.createObject("Box");
        tweens.moveTo(box.transform(), {10.0f, 0.0f, 0.0f}, over(1.0f, c.ease));
        run(0.5f);
        EXPECT_NEAR(box.transform().position().x, c.midpointX, 1e-4f);
        run(0.5f);
        EXPECT_FLOAT_EQ(box.transform().position().x, 10.0f);
        world.destroyImmediate(&box);
    }
}

TEST_F(TweenWorld, RotateAndScaleFollowTheCubicCurve) {
    SceneObject& box = world.createObject("Box");
    const glm::quat quarterTurn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    tweens.rotateTo(box.transform(), quarterTurn, over(2.0f, Ease::InCubic));
    // Rotation and scale tweens on one transform run side by side; starting the second must not
    // replace the first.
    tweens.scaleTo(box.transform(), glm::vec3(3.0f), over(2.0f, Ease::InCubic));
    run(1.0f);
    // Half time on InCubic is 1/8 of the way: 11.25 degrees, scale 1 + 2/8.
    EXPECT_NEAR(box.transform().eulerAngles().y, 11.25f, 1e-3f);
    EXPECT_NEAR(box.transform().localScale().x, 1.25f, 1e-5f);
    run(1.0f);
    EXPECT_NEAR(box.transform().eulerAngles().y, 90.0f, 1e-3f);
    EXPECT_FLOAT_EQ(box.transform().localScale().z, 3.0f);
}

TEST_F(TweenWorld, MoveToIsInWorldSpaceAndMoveLocalToInTheParentsSpace) {
    SceneObject& parent = world.createObject("Parent");
    parent.transform().setPosition({5.0f, 0.0f, 0.0f});
    SceneObject& a = world.createObject("A", &parent.transform());
    SceneObject& b = world.createObject("B", &parent.transform());
    // With the parent at x = 5, a world target of 15 is 10 in the parent's space, while a local
    // target of 15 ends at 20 in the world.
    tweens.moveTo(a.transform(), {15.0f, 0.0f, 0.0f}, over(0.5f));
    tweens.moveLocalTo(b.transform(), {15.0f, 0.0f, 0.0f}, over(0.5f));
    run(0.5f);
    EXPECT_FLOAT_EQ(a.transform().position().x, 15.0f);
    EXPECT_FLOAT_EQ(a.transform().localPosition().x, 10.0f);
    EXPECT_FLOAT_EQ(b.transform().position().x, 20.0f);
}

TEST_F(TweenWorld, ASecondMoveToOnTheSameObjectReplacesTheFirst) {
    SceneObject& box = world.createObject("Box");
    int firstCompletions = 0;
    TweenSettings first = over(1.0f);
    first.onComplete = [&] { ++firstCompletions; };
    tweens.moveTo(box.transform(), {10.0f, 0.0f, 0.0f}, first);
    // Half of the first tween leaves the box at x = 5, which becomes the start of the second.
    run(0.5f);
    tweens.moveTo(box.transform(), {0.0f, 0.0f, 4.0f}, over(0.5f));
    // One frame is a quarter of the second tween's 0.5 s, so x has gone from 5 towards 0 by a
    // quarter: 3.75.
    run(0.125f);
    EXPECT_FLOAT_EQ(box.transform().position().x, 3.75f) << "the second tween starts where the first stopped";
    run(1.0f);
    EXPECT_EQ(firstCompletions, 0);
    EXPECT_FLOAT_EQ(box.transform().position().x, 0.0f);
    EXPECT_FLOAT_EQ(box.transform().position().z, 4.0f);
    // Neither the replaced tween nor the finished one may stay behind in the manager.
    EXPECT_EQ(tweens.manager().count(), 0u);
}

TEST_F(TweenWorld, ATweenWhoseTargetIsDestroyedEndsWithoutTouchingIt) {
    SceneObject& box = world.createObject("Box");
    int completions = 0;
    TweenSettings settings = over(1.0f);
    settings.onComplete = [&] { ++completions; };
    const TweenId move = tweens.moveTo(box.transform(), {10.0f, 0.0f, 0.0f}, settings);
    std::vector<float> fades;
    // A plain value tween is tied to the box only by the owner in its key. Its callback does not
    // touch the box, so it checks the clean-up by owner apart from the transform tween.
    tweens.tweenFloat({TweenSystem::ownerOf(box), "Fade"}, 1.0f, 0.0f, over(1.0f),
                      [&](float a) { fades.push_back(a); });
    run(0.25f);
    // Two frames of 0.125 s give two steps, which is the number that must not grow after the box
    // is gone.
    ASSERT_EQ(fades.size(), 2u);

    world.destroyImmediate(&box);
    // Longer than the 0.75 s both tweens had left, so a surviving tween would have stepped and
    // completed by now.
    run(1.0f);
    EXPECT_FALSE(tweens.manager().isActive(move));
    EXPECT_EQ(tweens.manager().count(), 0u);
    EXPECT_EQ(fades.size(), 2u) << "no step after the owner is gone";
    EXPECT_EQ(completions, 0);
    // The list of watched owners has to shrink as well, or it would grow with each object that was
    // ever tweened.
    EXPECT_EQ(tweens.watchedOwnerCount(), 0u);
}

TEST_F(TweenWorld, AnObjectDestroyedDuringAFrameStopsItsTweensBeforeTheNextStep) {
    SceneObject& box = world.createObject("Box");
    std::vector<float> values;
    tweens.tweenFloat({TweenSystem::ownerOf(box), "Pulse"}, 0.0f, 1.0f, over(1.0f),
                      [&](float v) { values.push_back(v); });
    world.destroy(&box);  // at the end of the next frame, after the tweens stepped once
    run(0.5f);
    // Four frames ran but only the first stepped the tween: the box was still alive then and gone
    // by the second.
    EXPECT_EQ(values.size(), 1u);
    EXPECT_EQ(tweens.manager().count(), 0u);
}

TEST_F(TweenWorld, TweensWithoutAnOwnerOutliveEveryObject) {
    SceneObject& box = world.createObject("Box");
    float last = -1.0f;
    // The key has no owner, so destroying the box below must leave this tween running.
    const TweenId id = tweens.tweenFloat("Music", 0.0f, 1.0f, over(1.0f), [&](float v) { last = v; });
    world.destroyImmediate(&box);
    run(0.5f);
    EXPECT_TRUE(tweens.manager().isActive(id));
    EXPECT_FLOAT_EQ(last, 0.5f);
}

TEST_F(TweenWorld, UnscaledTweensRunWhileTheTimeScaleIsZero) {
    SceneObject& menu = world.createObject("Menu");
    SceneObject& player = world.createObject("Player");
    TweenSettings unscaled = over(1.0f);
    unscaled.time = TweenTime::Unscaled;
    tweens.moveTo(menu.transform(), {0.0f, 2.0f, 0.0f}, unscaled);
    tweens.moveTo(player.transform(), {0.0f, 2.0f, 0.0f}, over(1.0f));
    // Frames still tick, but scaled time stands still: after 0.5 s the menu is halfway at y = 1
    // and the player has not moved.
    world.time().timeScale = 0.0f;
    run(0.5f);
    EXPECT_FLOAT_EQ(menu.transform().position().y, 1.0f);
    EXPECT_FLOAT_EQ(player.transform().position().y, 0.0f);
    world.time().timeScale = 1.0f;
    // The menu finishes its second half while the player only now plays its first, so they end at
    // 2 and 1.
    run(0.5f);
    EXPECT_FLOAT_EQ(menu.transform().position().y, 2.0f);
    EXPECT_FLOAT_EQ(player.transform().position().y, 1.0f);
}

TEST_F(TweenWorld, EasesAndLoopModesAreReadFromDataByName) {
    auto& registry = TypeRegistry::instance();
    // The registry is shared, and the next test registers the same names again when both run in
    // one process, so repeated registration has to be accepted.
    registerTweenTypes(registry);
    registry.component<EasedProbe>("EasedProbe")
        .field("ease", &EasedProbe::ease)
        .field("loopMode", &EasedProbe::loopMode)
        .field("time", &EasedProbe::time);

    auto tmpl = Template::fromText(R"({"name": "A", "components": [{"type": "EasedProbe",
        "ease": "InOutCubic", "loopMode": "PingPong", "time": "Unscaled"}]})",
                                   "eased.json");
    ASSERT_TRUE(tmpl);
    SceneObject* a = world.instantiate(*tmpl);
    ASSERT_TRUE(a);
    const EasedProbe* probe = a->getComponent<EasedProbe>();
    EXPECT_EQ(probe->ease, Ease::InOutCubic);
    EXPECT_EQ(probe->loopMode, TweenLoop::PingPong);
    EXPECT_EQ(probe->time, TweenTime::Unscaled);

    // Every easing answers to its own name.
    const TypeInfo* easeType = registry.find("Ease");
    ASSERT_TRUE(easeType);
    // An easing added to the enum without a registered name makes the two counts differ and fails
    // here.
    ASSERT_EQ(easeType->enumValues.size(), static_cast<std::size_t>(Ease::Count));
    for (const auto& [name, value] : easeType->enumValues) EXPECT_EQ(easeFromName(name), static_cast<Ease>(value));
}

TEST_F(TweenWorld, AnUnknownEaseNameIsADataErrorNamingFileObjectAndField) {
    auto& registry = TypeRegistry::instance();
    registerTweenTypes(registry);
    registry.component<EasedProbe>("EasedProbe").field("ease", &EasedProbe::ease);

    LogCapture log;
    auto tmpl = Template::fromText(R"({"name": "A", "components": [{"type": "EasedProbe", "ease": "InOutCubical"}]})",
                                   "eased.json");
    // The unknown name may be reported while the text is parsed or only when the object is built;
    // the test accepts either.
    if (tmpl) world.instantiate(*tmpl);
    const std::vector<std::string> errors = log.texts(LogLevel::Error);
    // Must stop the test when empty, because the next line reads the first error.
    ASSERT_FALSE(errors.empty());
    // Finding the text at position 0 makes this a test of the prefix only: file, object, component
    // and field are fixed, the wording after them is free.
    EXPECT_EQ(errors[0].rfind("eased.json: /A:EasedProbe.ease: ", 0), 0u) << errors[0];
}
