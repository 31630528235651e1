// The properties that change one value of the target and may change it back: health, size,
// speed, stun, colour and invincibility.

#include "EffectorFixture.h"

#include "engine/render/MeshRenderer.h"
#include "GameFramework/Effectors/ColorChanger.h"
#include "GameFramework/Effectors/HealthModifier.h"
#include "GameFramework/Effectors/InvincibilityAffector.h"
#include "GameFramework/Effectors/SizeModifier.h"
#include "GameFramework/Effectors/SpeedModifier.h"
#include "GameFramework/Effectors/Stunner.h"

namespace effectors_test {

// Adds a record of hook calls to the shared world, for tests that check the order of an effect's
// stages. A test calls Record before the first Enter, or "collided" and "start" would be missed.
struct ValueProperties : EffectorWorld {
    /// Hook calls of `p` in order, by name.
    template <class P>
    void Record(P& p) {
        // The listeners keep the fixture's address and append to one shared list, so the fixture
        // has to outlive their use, and recording two properties in one test would mix their
        // names.
        p.onEffectorCollided.addListener([this] { hooks.push_back("collided"); });
        p.onEffectorModificationStart.addListener([this] { hooks.push_back("start"); });
        p.onEffectorModificationEnd.addListener([this] { hooks.push_back("end"); });
        p.onEffectorCooldownStart.addListener([this] { hooks.push_back("cooldownStart"); });
        p.onEffectorCooldownEnd.addListener([this] { hooks.push_back("cooldownEnd"); });
    }
    std::vector<std::string> hooks;
};

// Enters three times with an amount of 10, but the third entry has no effect, so health moves by
// 20. Starting from 50, the results 70 and 30 stay clear of both limits, and no clamping can hide
// a wrong count.
TEST_F(ValueProperties, HealthModifierHealsOrHurtsByTheAmountOnAtMostTwoEntries) {
    for (EffectorType type : {EffectorType::PositiveEffect, EffectorType::NegativeEffect}) {
        SceneObject& target = Fighter();
        Life(target).SetHealth(50.0f);
        auto [e, p] = With<HealthModifier>(target, [&](HealthModifier& h) { h.effectorType = type; });
        const float sign = type == EffectorType::PositiveEffect ? 1.0f : -1.0f;
        for (int i = 0; i < 3; ++i) Enter(*e, *player);
        EXPECT_FLOAT_EQ(Life(target).Health(), 50.0f + sign * 20.0f) << static_cast<int>(type);
        // Twice the default countdown: with hasEffectCountdown left off, nothing may come back
        // even then.
        Run(3.0f);
        EXPECT_FLOAT_EQ(Life(target).Health(), 50.0f + sign * 20.0f) << "no countdown: the change stays";
        // Removed at once, so the next round works with a fighter of its own and none left over.
        world.destroyImmediate(&target);
    }
}

// Follows one effect through its stages. The value changes during the entry itself, "end" comes
// with the next frame, and the revert and the cooldown hooks follow once the countdown has run.
TEST_F(ValueProperties, HealthModifierRevertsAfterTheCountdownWithItsHooksInOrder) {
    SceneObject& target = Fighter();
    Life(target).SetHealth(50.0f);
    auto [e, p] = With<HealthModifier>(target, [&](HealthModifier& h) {
        h.effectorType = EffectorType::NegativeEffect;
        h.hasEffectCountdown = true;
    });
    Record(*p);
    Enter(*e, *player);
    EXPECT_FLOAT_EQ(Life(target).Health(), 40.0f);
    EXPECT_EQ(hooks, (std::vector<std::string>{"collided", "start"}));
    world.tick(kFrame);
    EXPECT_EQ(hooks.back(), "end");
    // True from the end of the change until the cooldown is over; the last line of the test sees
    // it reset.
    EXPECT_TRUE(p->effectorChangeComplete);
    // Brackets the revert from both sides of 1.5 s: the frame above and this run make 1.42 s,
    // where the change must still hold, and the next 0.1 s passes the limit.
    Run(1.4f);
    EXPECT_FLOAT_EQ(Life(target).Health(), 40.0f) << "1.42 s in";
    Run(0.1f);
    EXPECT_FLOAT_EQ(Life(target).Health(), 50.0f) << "1.52 s in";
    EXPECT_EQ(hooks, (std::vector<std::string>{"collided", "start", "end", "cooldownStart", "cooldownEnd"}));
    EXPECT_FALSE(p->effectorChangeComplete);
}

// The revert takes back what was really gained, not the configured amount: 95 + 10 is capped at
// 100, a gain of 5, so health returns to 95 and not to 90.
TEST_F(ValueProperties, AHealClampedAtTheMaximumIsNotTakenBackInFull) {
    SceneObject& target = Fighter();
    Life(target).SetHealth(95.0f);  // maximum 100: the heal of 10 gives 5
    auto [e, p] = With<HealthModifier>(target, [&](HealthModifier& h) { h.hasEffectCountdown = true; });
    Enter(*e, *player);
    EXPECT_FLOAT_EQ(Life(target).Health(), 100.0f);
    Run(1.6f);
    EXPECT_FLOAT_EQ(Life(target).Health(), 95.0f);
}

// Takes 20 from 50 over the default tween time of one second. At half time 40 is expected, and a
// frame of 0.02 s moves the value by 0.4, which the tolerance of 0.5 covers.
TEST_F(ValueProperties, ATweenedHealthChangeReachesTheEndValueAfterItsDurationAndGoesBackToTheStart) {
    SceneObject& target = Fighter();
    Life(target).SetHealth(50.0f);
    auto [e, p] = With<HealthModifier>(target, [&](HealthModifier& h) {
        h.effectorType = EffectorType::NegativeEffect;
        h.modificationAmount = 20.0f;
        h.tweenWhileSetting = true;
        h.tweenWhileReverting = true;
        h.hasEffectCountdown = true;
    });
    // The number at the end of the key counts the uses, so the first entry tweens under 1.
    const std::string key = Key("Health Modification of Target", 1);
    Enter(*e, *player);
    EXPECT_TRUE(TweenActive(Life(target), key));
    Run(0.5f);
    EXPECT_NEAR(Life(target).Health(), 40.0f, 0.5f) << "halfway down a linear tween";
    // The total is now 1.02 s, just past the tween, so the end value must be met exactly and not
    // merely approached.
    Run(0.52f);
    EXPECT_FLOAT_EQ(Life(target).Health(), 30.0f);
    Run(1.5f + 1.04f);  // countdown, then the reverter tween
    EXPECT_FLOAT_EQ(Life(target).Health(), 50.0f);
}

// Starts from a scale of 2 with the default numbers, 0.5 to add and 1.5 to multiply by: 2 + 0.5, 2
// - 0.5, 2 * 1.5 and 2 / 1.5. The negative effect applies the inverse operation, and after the
// countdown all four return to 2.
TEST_F(ValueProperties, SizeModifierChangesTheLocalScaleByTheTable) {
    struct Case {
        const char* what;
        bool adder;
        EffectorType type;
        glm::vec3 expected;
    };
    const Case cases[] = {
        {"adder, positive", true, EffectorType::PositiveEffect, glm::vec3(2.5f)},
        {"adder, negative", true, EffectorType::NegativeEffect, glm::vec3(1.5f)},
        {"multiplier, positive", false, EffectorType::PositiveEffect, glm::vec3(3.0f)},
        {"multiplier, negative", false, EffectorType::NegativeEffect, glm::vec3(2.0f / 1.5f)},
    };
    for (const Case& c : cases) {
        SceneObject& target = world.createObject("Target");
        target.transform().setLocalScale(glm::vec3(2.0f));
        auto [e, p] = With<SizeModifier>(target, [&](SizeModifier& s) {
            s.isAdder = c.adder;
            s.effectorType = c.type;
            s.hasEffectCountdown = true;
        });
        Enter(*e, *player);
        const glm::vec3 scale = target.transform().localScale();
        EXPECT_NEAR(scale.x, c.expected.x, 1e-5f) << c.what;
        EXPECT_NEAR(scale.z, c.expected.z, 1e-5f) << c.what;
        Run(1.52f);
        EXPECT_NEAR(target.transform().localScale().y, 2.0f, 1e-5f) << c.what << ": reverted";
    }
}

// Both entries fall into the same frame, so the two tweens overlap on one target. With a shared
// key the later one would take the place of the earlier.
TEST_F(ValueProperties, EveryUseTweensUnderItsOwnKey) {
    SceneObject& target = world.createObject("Target");
    auto [e, p] = With<SizeModifier>(target, [&](SizeModifier& s) { s.tweenWhileSetting = true; });
    const std::string first = Key("Size Modifier of Target", 1), second = Key("Size Modifier of Target", 2);
    Enter(*e, *player);
    Enter(*e, *player);
    EXPECT_TRUE(TweenActive(target, first));
    EXPECT_TRUE(TweenActive(target, second)) << "the second use did not replace the first";
    Run(1.1f);
    EXPECT_FALSE(TweenActive(target, first));
}

// The countdown must run on without the effector. The object goes in the first frame, after "end"
// has been called; the scale still returns to 1 a second later, but the property that would call
// the cooldown hooks is gone.
TEST_F(ValueProperties, AnEffectOutlivesItsDestroyedEffectorAndRevertsOnTime) {
    SceneObject& target = world.createObject("Target");
    auto [e, p] = With<SizeModifier>(target, [&](SizeModifier& s) {
        s.hasEffectCountdown = true;
        s.effectCountdown = 1.0f;
    });
    Record(*p);
    e->destroysSelfUponCollision = true;
    e->enterDestructionTimeManually = true;
    // With a manual time of 0 the effector is gone after the next frame, long before its countdown
    // of one second ends.
    e->destructionTime = 0.0f;
    // Taken before the entry, because it turns empty when the object goes. After the frame below,
    // e and p point to destroyed components and must not be used.
    Ref<SceneObject> effectorObject(e->sceneObject());
    Enter(*e, *player);
    world.tick(kFrame);
    EXPECT_FALSE(effectorObject);
    EXPECT_FLOAT_EQ(target.transform().localScale().x, 1.5f);
    Run(1.0f);
    EXPECT_FLOAT_EQ(target.transform().localScale().x, 1.0f) << "reverted with the effector gone";
    EXPECT_EQ(hooks, (std::vector<std::string>{"collided", "start", "end"})) << "no cooldown hooks of the gone property";
}

// Destroys the target while its tween is still running and a countdown is due after it. Three
// seconds outlast both, 1 + 1.5, so any later step that still reached for the target would have
// had its turn.
TEST_F(ValueProperties, ARoutineWhoseTargetIsDestroyedEndsWithoutTouchingIt) {
    SceneObject& target = world.createObject("Target");
    auto [e, p] = With<SizeModifier>(target, [&](SizeModifier& s) {
        s.tweenWhileSetting = true;
        s.hasEffectCountdown = true;
    });
    Enter(*e, *player);
    world.destroy(&target);
    Run(3.0f);
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
}

// A fighter's speed is 4, so adding 100 gives 104 and multiplying by 1.5 gives 6. The revert
// undoes the same operation, 104 - 100 or 6 / 1.5, and must arrive at 4 again.
TEST_F(ValueProperties, SpeedModifierAddsOrMultipliesAndTheRevertRestoresTheSpeed) {
    struct Case {
        const char* what;
        bool adder;
        bool tweened;
        float changed;
    };
    for (const Case& c : {Case{"adds 100", true, false, 104.0f}, Case{"multiplies by 1.5", false, false, 6.0f},
                          Case{"tweened multiply", false, true, 6.0f}}) {
        SceneObject& target = Fighter();
        auto [e, p] = With<SpeedModifier>(target, [&](SpeedModifier& s) {
            s.isAdder = c.adder;
            s.hasEffectCountdown = true;
            s.tweenWhileSetting = c.tweened;
            s.tweenWhileReverting = c.tweened;
        });
        Enter(*e, *player);
        // Without a tween the speed changes during the entry, so no time has to pass; with one,
        // its second has to run out first.
        Run(c.tweened ? 1.04f : 0.0f);
        EXPECT_NEAR(Movement(target).GetSpeed(), c.changed, 1e-4f) << c.what;
        // The countdown is the same in all cases, but a tweened revert needs another second after
        // it.
        Run(1.5f + (c.tweened ? 1.04f : 0.02f));
        EXPECT_NEAR(Movement(target).GetSpeed(), 4.0f, 1e-4f) << c.what << ": after the revert";
        world.destroyImmediate(&target);
    }
}

// Multiplying by 0 would leave a speed of 0, from which no division finds the 4 again. The
// property therefore refuses before changing anything, even though this case has no countdown and
// would never revert.
TEST_F(ValueProperties, AZeroSpeedFactorIsRefusedBecauseItCannotBeDividedBack) {
    SceneObject& target = Fighter();
    auto [e, p] = With<SpeedModifier>(target, [&](SpeedModifier& s) {
        s.isAdder = false;
        s.multiplyingFactor = 0.0f;
    });
    Enter(*e, *player);
    EXPECT_FLOAT_EQ(Movement(target).GetSpeed(), 4.0f);
    EXPECT_EQ(log.texts(LogLevel::Error),
              (std::vector<std::string>{"SpeedModifier on Effector: multiplyingFactor is 0, which cannot be divided back; nothing changed"}));
}

TEST_F(ValueProperties, StunnerHaltsTheMovementAndGivesBackItsModifier) {
    for (bool tweenedRevert : {false, true}) {
        SceneObject& target = Fighter();
        // A value other than 1, so a revert that reset the modifier to 1 instead of restoring the
        // earlier one would fail.
        Movement(target).SetSpeedModifier(0.8f);
        auto [e, p] = With<Stunner>(target, [&](Stunner& s) {
            s.hasEffectCountdown = true;
            s.tweenWhileReverting = tweenedRevert;
        });
        Enter(*e, *player);
        EXPECT_FLOAT_EQ(Movement(target).GetSpeedModifier(), 0.0f);
        // The stun itself sets in at once in both rounds; just the way back takes a second longer
        // when it is tweened.
        Run(1.52f + (tweenedRevert ? 1.04f : 0.0f));
        EXPECT_FLOAT_EQ(Movement(target).GetSpeedModifier(), 0.8f) << tweenedRevert;
        world.destroyImmediate(&target);
    }
}

// Red, green and white start out different, so restoring one colour to all renderers, or swapping
// them, would show. The hat proves that renderers on the target's children are included.
TEST_F(ValueProperties, ColorChangerRecoloursTheTargetsRenderersAndItsOwnThenRestoresEach) {
    SceneObject& target = world.createObject("Target");
    auto* body = target.addComponent<render::MeshRenderer>();
    body->setColor({1, 0, 0, 1});
    SceneObject& hat = world.createObject("Hat", &target.transform());
    auto* hatRenderer = hat.addComponent<render::MeshRenderer>();
    hatRenderer->setColor({0, 1, 0, 1});
    const glm::vec4 blue{0, 0, 1, 1};
    auto [e, p] = With<ColorChanger>(target, [&](ColorChanger& c) {
        c.switchingColor = blue;
        c.hasEffectCountdown = true;
    });
    // Added after the property was set up but before the entry, and still recoloured, so the
    // effector's own renderer is looked up when the effect is used.
    auto* own = e->sceneObject().addComponent<render::MeshRenderer>();
    own->setColor({1, 1, 1, 1});
    Enter(*e, *player);
    EXPECT_EQ(body->material.baseColor, blue);
    EXPECT_EQ(hatRenderer->material.baseColor, blue);
    EXPECT_EQ(own->material.baseColor, blue);
    Run(1.52f);
    EXPECT_EQ(body->material.baseColor, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(hatRenderer->material.baseColor, glm::vec4(0, 1, 0, 1));
    EXPECT_EQ(own->material.baseColor, glm::vec4(1, 1, 1, 1));
}

// The effector object has no renderer here, which leaves two, on the target and its hat. Each runs
// a tween and a cooldown of its own, so one entry calls "cooldownEnd" twice.
TEST_F(ValueProperties, ColorChangerTweensOneKeyPerRendererAndEndsItsCooldownOncePerRenderer) {
    SceneObject& target = world.createObject("Target");
    auto* body = target.addComponent<render::MeshRenderer>();
    SceneObject& hat = world.createObject("Hat", &target.transform());
    auto* hatRenderer = hat.addComponent<render::MeshRenderer>();
    auto [e, p] = With<ColorChanger>(target, [&](ColorChanger& c) {
        c.switchingColor = {0, 0, 0, 1};
        c.hasEffectCountdown = true;
        c.tweenWhileSetting = true;
        c.tweenWhileReverting = true;
    });
    Record(*p);
    // The number goes up with each renderer, not with each entry: one use gives the body 1 and the
    // hat 2. The key names the renderer's object first and then the target.
    const std::string bodyKey = Key("Color Changer Target renderer in Target", 1);
    const std::string hatKey = Key("Color Changer Hat renderer in Target", 2);
    Enter(*e, *player);
    EXPECT_TRUE(TweenActive(*body, bodyKey));
    EXPECT_TRUE(TweenActive(*hatRenderer, hatKey));
    // The tween there, the countdown and the tween back, with a few frames of slack for the steps
    // between them.
    Run(1.04f + 1.5f + 1.06f);
    EXPECT_EQ(std::count(hooks.begin(), hooks.end(), "cooldownEnd"), 2);
    // No colour was set on the renderer, so this is the white it was created with.
    EXPECT_EQ(body->material.baseColor, glm::vec4(1.0f));
}

// Goes through three material changers on one red renderer: no material set is an error, a tweened
// material is a warning, and a material set at once works and reverts. The first two must leave
// the renderer red for the third.
TEST_F(ValueProperties, ColorChangerRefusesMissingOrTweenedMaterials) {
    SceneObject& target = world.createObject("Target");
    auto* body = target.addComponent<render::MeshRenderer>();
    body->setColor({1, 0, 0, 1});
    auto [missing, p1] = With<ColorChanger>(target, [&](ColorChanger& c) { c.shouldChangeMaterial = true; });
    Enter(*missing, *player);
    EXPECT_EQ(log.texts(LogLevel::Error), (std::vector<std::string>{"No switching material found"}));

    auto [tweened, p2] = With<ColorChanger>(target, [&](ColorChanger& c) {
        c.shouldChangeMaterial = true;
        // A material counts as given through this flag; without it, as in the first changer, the
        // entry ends with the error.
        c.switchingMaterial.isSet = true;
        c.switchingMaterial.material.baseColor = {0, 0, 1, 1};
        c.tweenWhileSetting = true;
    });
    Record(*p2);
    Enter(*tweened, *player);
    Run(1.1f);
    EXPECT_EQ(log.texts(LogLevel::Warning),
              (std::vector<std::string>{"Tween is not configured for this type. Please change your settings"}));
    EXPECT_EQ(body->material.baseColor, glm::vec4(1, 0, 0, 1));
    // The refusal comes after the start was announced, so "start" stays without an "end", and
    // there is no cooldown either.
    EXPECT_EQ(hooks, (std::vector<std::string>{"collided", "start"}));

    auto [atOnce, p3] = With<ColorChanger>(target, [&](ColorChanger& c) {
        c.shouldChangeMaterial = true;
        // Uses the very material the tweened changer turned down, which shows that the tween was
        // the reason and not the material.
        c.switchingMaterial = p2->switchingMaterial;
        c.hasEffectCountdown = true;
    });
    Enter(*atOnce, *player);
    EXPECT_EQ(body->material.baseColor, glm::vec4(0, 0, 1, 1));
    Run(1.52f);
    EXPECT_EQ(body->material.baseColor, glm::vec4(1, 0, 0, 1));
}

// The same hit of 30 is dealt twice: during the effect health stays at 100, and after the
// countdown it drops to 70, so the protection ends by itself.
TEST_F(ValueProperties, InvincibilityBlocksDamageForTheCountdown) {
    SceneObject& target = Fighter();
    auto [e, p] = With<InvincibilityAffector>(target, [&](InvincibilityAffector& i) { i.hasEffectCountdown = true; });
    Enter(*e, *player);
    Life(target).TakeDamage(30.0f);
    EXPECT_FLOAT_EQ(Life(target).Health(), 100.0f);
    Run(1.52f);
    Life(target).TakeDamage(30.0f);
    EXPECT_FLOAT_EQ(Life(target).Health(), 70.0f);
}

}  // namespace effectors_test
