/*
 * Exercises the life component from the outside: hits, death, shields, healing, revival, haptics
 * and damage over time. Each test spawns entities, runs a frame to initialise them, subscribes to
 * their events, then calls the component and compares health, the events heard and sometimes the
 * log. Direct hits and heals take effect within the call, while delayed destruction, timed shields
 * and damage over time need frames to pass. The damage-over-time tests run on fixed steps of 0.25
 * s, so their sums can be followed tick by tick.
 */
#include <cmath>

#include "LifeTestFixture.h"

using namespace engine;
using namespace GameFramework::EC;
using lifetest::Fighter;
using lifetest::LifeWorld;

namespace {
enum class TestHat { Hammer, Flame };

struct HitRecord {
    float damage;
    bool didDie;
    Entity* causer;
    const TestHat* hat;  // valid during the call only; compared there
    // Copied during the call so that it can be compared afterwards. Hammer is the fallback for a
    // missing hat, which is why the test sends Flame.
    TestHat hatValue;
};
}  // namespace

TEST_F(LifeWorld, NonLethalHitLowersHealthAndTellsSubscribersBeforeTheHook) {
    Fighter attacker = spawn("Attacker");
    // The hit and death messages checked below are expected from components with debug set.
    Fighter dummy = spawn("Dummy", false, [](LifeComponent& l) { l.debug = true; });
    frames(1);

    std::vector<std::string> order;
    std::vector<HitRecord> hits;
    dummy.life->onTakeDamageDelegate.add([&](float d, bool died, Entity* c, const DamageParams& p) {
        order.push_back("delegate");
        const TestHat* hat = p.get<TestHat>(0);
        hits.push_back({d, died, c, hat, hat ? *hat : TestHat::Hammer});
    });
    // Starts at a value no hit would give, so a hook that is never called fails the check.
    float hookDamage = -1.0f;
    dummy.life->onTakeDamage.addListener([&](float d) {
        order.push_back("hook");
        hookDamage = d;
    });

    dummy.life->TakeDamage(30.0f, attacker.entity, DamageParams{TestHat::Flame});

    EXPECT_FLOAT_EQ(dummy.life->Health(), 70.0f);
    EXPECT_TRUE(dummy.life->IsAlive());
    EXPECT_EQ(order, (std::vector<std::string>{"delegate", "hook"}));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0].damage, 30.0f);
    EXPECT_FALSE(hits[0].didDie);
    EXPECT_EQ(hits[0].causer, attacker.entity);
    ASSERT_NE(hits[0].hat, nullptr);
    EXPECT_EQ(hits[0].hatValue, TestHat::Flame);
    EXPECT_FLOAT_EQ(hookDamage, 30.0f);
    EXPECT_EQ(log.texts(LogLevel::Information), (std::vector<std::string>{"Dummy took 30 damage from Attacker!"}));

    // 70 - 2.5 leaves 67.5. Without a causer the message says unknown, and the amount is printed
    // without trailing zeros.
    dummy.life->TakeDamage(2.5f);  // no causer, no parameters
    EXPECT_FLOAT_EQ(dummy.life->Health(), 67.5f);
    EXPECT_EQ(log.texts(LogLevel::Information).back(), "Dummy took 2.5 damage from unknown!");
}

TEST_F(LifeWorld, HitToExactlyZeroKillsOnceAndOnlyDeathSubscribersHear) {
    Fighter attacker = spawn("Attacker");
    Fighter dummy = spawn("Dummy", false, [](LifeComponent& l) { l.debug = true; });
    frames(1);

    // One counter for both damage events. It has to stay 0, because a lethal hit is announced only
    // as a death.
    int damageHeard = 0;
    dummy.life->onTakeDamageDelegate.add([&](float, bool, Entity*, const DamageParams&) { ++damageHeard; });
    dummy.life->onTakeDamage.addListener([&](float) { ++damageHeard; });
    std::vector<std::string> deaths;
    SceneObject* dieCauser = nullptr;
    SceneObject* anyCauser = nullptr;
    Entity* anyDead = nullptr;
    dummy.life->onDieDelegate.add([&](Entity* dead, SceneObject* causer) {
        deaths.push_back("onDie");
        EXPECT_EQ(dead, dummy.entity);
        // The entity already counts as dead when its subscribers run, so they can rely on IsAlive.
        EXPECT_FALSE(dummy.life->IsAlive());
        dieCauser = causer;
    });
    // Reached through the type and not through dummy's component, so the subscriber is told which
    // entity died.
    LifeComponent::onAnyEntityDieDelegate().add([&](Entity* dead, SceneObject* causer) {
        deaths.push_back("onAnyEntityDie");
        anyDead = dead;
        anyCauser = causer;
    });
    dummy.life->onDeath.addListener([&] { deaths.push_back("onDeath"); });

    dummy.life->TakeDamage(100.0f, attacker.entity, DamageParams::None());
    dummy.life->TakeDamage(5.0f, attacker.entity, DamageParams::None());  // dead: ignored
    dummy.life->Die(nullptr);                                            // dies only once

    EXPECT_FLOAT_EQ(dummy.life->Health(), 0.0f);
    EXPECT_FALSE(dummy.life->IsAlive());
    EXPECT_EQ(damageHeard, 0);
    EXPECT_EQ(deaths, (std::vector<std::string>{"onDie", "onAnyEntityDie", "onDeath"}));
    // TakeDamage was given an Entity, but death subscribers receive the scene object it belongs
    // to.
    EXPECT_EQ(dieCauser, attacker.object);
    EXPECT_EQ(anyCauser, attacker.object);
    EXPECT_EQ(anyDead, dummy.entity);
    // Exactly one hit and one death are logged; the ignored hit and the second Die leave no
    // message.
    EXPECT_EQ(log.texts(LogLevel::Information),
              (std::vector<std::string>{"Dummy took 100 damage from Attacker!", "Dummy died! Death was caused by Attacker"}));
}

TEST_F(LifeWorld, OverkillClampsHealthToZeroAndAnUnknownCauserIsNamedSo) {
    Fighter dummy = spawn("Dummy", false, [](LifeComponent& l) {
        l.health = 40.0f;
        l.debug = true;
    });
    frames(1);
    // A non-null marker that is never dereferenced. Finding null afterwards proves that the
    // subscriber ran and was given no causer.
    SceneObject* causer = reinterpret_cast<SceneObject*>(1);
    dummy.life->onDieDelegate.add([&](Entity*, SceneObject* c) { causer = c; });
    dummy.life->TakeDamage(75.0f);
    // 40 - 75 would be -35, so an exact 0 shows the clamp.
    EXPECT_EQ(dummy.life->Health(), 0.0f);
    EXPECT_EQ(causer, nullptr);
    EXPECT_TRUE(log.contains(LogLevel::Information, "Dummy died! Death was caused by unknown"));
}

TEST_F(LifeWorld, InvincibleEntityIgnoresHitsAndDamageOverTime) {
    Fighter dummy = spawn("Dummy");
    frames(1);
    int heard = 0;
    dummy.life->onTakeOvertimeDamageDelegate.add([&](float, bool, Entity*, const DamageParams&) { ++heard; });
    dummy.life->SetCanTakeDamage(false);
    dummy.life->TakeDamage(50.0f);
    // Turned away before an entry is made, and its subscribers are not told either, unlike with a
    // shielded entity.
    dummy.life->TakeOvertimeDamage("poison", 10.0f, 1.0f, nullptr, false, DamageParams::None());
    frames(5);
    EXPECT_FLOAT_EQ(dummy.life->Health(), 100.0f);
    EXPECT_EQ(dummy.life->OvertimeDamageCount(), 0u);
    EXPECT_EQ(heard, 0);
}

TEST_F(LifeWorld, DestroyOnDeathRemovesTheObjectAfterItsDelayAndForbidsComingBack) {
    Fighter dummy = spawn("Dummy", false, [](LifeComponent& l) {
        l.destroyOnDeath = true;
        l.timeToDestroyAfterDeath = 0.5f;
    });
    frames(1);
    // These references turn false once their target is destroyed. The raw pointers in dummy do
    // not, so they must not be used after the object is gone.
    Ref<SceneObject> object(dummy.object);
    Ref<LifeComponent> life(dummy.life);
    int healed = 0, revived = 0;
    dummy.life->onHealDelegate.add([&](float, bool, bool, const DamageParams&) { ++healed; });
    dummy.life->onReviveDelegate.add([&] { ++revived; });

    dummy.life->TakeDamage(100.0f);
    // With destroyOnDeath set, death is final: neither healing nor an explicit revive has an
    // effect, even though the object still exists during the delay.
    dummy.life->Heal(50.0f);
    dummy.life->Revive(-1.0f, true);
    EXPECT_FALSE(dummy.life->IsAlive());
    EXPECT_EQ(healed, 0);
    EXPECT_EQ(revived, 0);

    frames(24);  // 0.48 s: still there
    EXPECT_TRUE(object);
    frames(2);   // 0.52 s
    EXPECT_FALSE(object);
    EXPECT_FALSE(life);
}

TEST_F(LifeWorld, DeathHidesTheChosenObjectWhenTheEntityIsKept) {
    SceneObject& body = world.createObject("Body");
    Fighter dummy = spawn("Dummy", false, [&](LifeComponent& l) { l.objectToHideOnDestroy = &body; });
    frames(1);
    // Die works without a preceding hit and accepts a null causer.
    dummy.life->Die(nullptr);
    // Two seconds pass, and the entity itself is still there and active; only the chosen object is
    // hidden.
    frames(100);
    EXPECT_FALSE(body.activeSelf());
    EXPECT_TRUE(dummy.object->activeSelf());
}

// ---- shields

TEST_F(LifeWorld, ACountedShieldAbsorbsExactlyOneHit) {
    Fighter dummy = spawn("Dummy", true);
    frames(1);  // the shield's first tick ends its start-up protection
    int removed = 0, hooked = 0;
    dummy.shield->onShieldRemoved.addListener([&] { ++removed; });
    dummy.life->onTakeDamage.addListener([&](float) { ++hooked; });
    dummy.shield->AddShields(1);
    EXPECT_TRUE(dummy.shield->HasShields());

    dummy.life->TakeDamage(20.0f);
    EXPECT_FLOAT_EQ(dummy.life->Health(), 100.0f);
    // The damage hook is called even though the shield took the hit and health did not change.
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(dummy.shield->Shields(), 0);

    // The only shield is used up, so this hit gets through, and no second removal is reported.
    dummy.life->TakeDamage(20.0f);
    EXPECT_FLOAT_EQ(dummy.life->Health(), 80.0f);
    EXPECT_EQ(removed, 1);
}

TEST_F(LifeWorld, ShieldProtectsUntilItsFirstTickThenReportsTheEndOnce) {
    Fighter dummy = spawn("Dummy", true);
    int removed = 0;
    dummy.shield->onShieldRemoved.addListener([&] { ++removed; });
    world.tick(0.0f);  // initialised, but the shield timer has not moved
    dummy.life->TakeDamage(10.0f);
    EXPECT_FLOAT_EQ(dummy.life->Health(), 100.0f);
    // The protection ends on the first of these frames that moves the timer; the other frames must
    // not report it again.
    frames(3);
    EXPECT_EQ(removed, 1);
    dummy.life->TakeDamage(10.0f);
    EXPECT_FLOAT_EQ(dummy.life->Health(), 90.0f);
}

TEST_F(LifeWorld, TimedShieldAbsorbsEveryHitUntilItRunsOutAndUsesUpCountedShields) {
    Fighter dummy = spawn("Dummy", true);
    frames(1);
    int added = 0, removed = 0;
    dummy.shield->onShieldAdded.addListener([&] { ++added; });
    dummy.shield->onShieldRemoved.addListener([&] { ++removed; });
    dummy.shield->AddShields(2);
    dummy.shield->ApplyShield(0.1f);  // five frames of 0.02 s
    // One event for each call and not for each shield: AddShields(2) counts once and ApplyShield
    // once.
    EXPECT_EQ(added, 2);
    for (int i = 0; i < 3; ++i) dummy.life->TakeDamage(10.0f);
    EXPECT_FLOAT_EQ(dummy.life->Health(), 100.0f);
    EXPECT_EQ(dummy.shield->Shields(), 0);  // two hits used the counted shields on the way
    // Each counted shield that is used up reports its own removal, even while the timed shield is
    // still running. The third hit met only the timed shield and reports nothing.
    EXPECT_EQ(removed, 2);

    frames(4);  // timer 0.08
    EXPECT_EQ(removed, 2);
    dummy.life->TakeDamage(10.0f);
    EXPECT_FLOAT_EQ(dummy.life->Health(), 100.0f);
    frames(2);  // the timer passes 0.1 during the second frame
    // The third removal is the end of the timed shield, after the two counted ones.
    EXPECT_EQ(removed, 3);
    dummy.life->TakeDamage(10.0f);
    EXPECT_FLOAT_EQ(dummy.life->Health(), 90.0f);
    // An expired timer stays quiet in the frames that follow.
    frames(5);
    EXPECT_EQ(removed, 3);
}

TEST_F(LifeWorld, AddingNoShieldsChangesNothing) {
    Fighter dummy = spawn("Dummy", true);
    frames(1);
    int added = 0;
    dummy.shield->onShieldAdded.addListener([&] { ++added; });
    dummy.shield->AddShields(0);
    // A negative count is ignored and not subtracted; otherwise Shields would read -3.
    dummy.shield->AddShields(-3);
    EXPECT_EQ(dummy.shield->Shields(), 0);
    EXPECT_EQ(added, 0);
}

// ---- heal and revive

TEST_F(LifeWorld, HealClampsToTheMaximumAndReportsFullHealth) {
    Fighter dummy = spawn("Dummy", false, [](LifeComponent& l) { l.debug = true; });
    frames(1);
    struct Heard {
        float amount;
        bool revived, full;
    };
    std::vector<Heard> heard;
    dummy.life->onHealDelegate.add([&](float a, bool r, bool f, const DamageParams&) { heard.push_back({a, r, f}); });
    // The sums are 100 - 40 = 60, then 60 + 25 = 85, then 85 + 25 = 110, which is cut to the
    // maximum of 100 and reported as full.
    dummy.life->TakeDamage(40.0f);
    dummy.life->Heal(25.0f);
    EXPECT_FLOAT_EQ(dummy.life->Health(), 85.0f);
    dummy.life->Heal(25.0f);
    EXPECT_FLOAT_EQ(dummy.life->Health(), 100.0f);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_FALSE(heard[0].full);
    EXPECT_TRUE(heard[1].full);
    EXPECT_FALSE(heard[1].revived);
    // The message gives the amount asked for: the second heal also says 25, though only 15 was
    // missing.
    EXPECT_EQ(log.count(LogLevel::Information, "Dummy took 25 healing!"), 2);

    dummy.life->SetCanHeal(false);
    dummy.life->TakeDamage(10.0f);
    // With healing switched off the call changes nothing and tells nobody, so health stays at 90
    // and two reports remain.
    dummy.life->Heal(5.0f);
    EXPECT_FLOAT_EQ(dummy.life->Health(), 90.0f);
    EXPECT_EQ(heard.size(), 2u);
}

TEST_F(LifeWorld, HealingTheDeadRevivesAtFullHealth) {
    Fighter dummy = spawn("Dummy");
    frames(1);
    bool revived = false, full = false;
    int reviveHeard = 0;
    dummy.life->onHealDelegate.add([&](float, bool r, bool f, const DamageParams&) {
        revived = r;
        full = f;
    });
    dummy.life->onReviveDelegate.add([&] { ++reviveHeard; });
    dummy.life->TakeDamage(100.0f);
    // The amount does not matter for a dead entity: it comes back with 100 and not 10, and both
    // the heal and the revive subscribers hear of it.
    dummy.life->Heal(10.0f);
    EXPECT_TRUE(dummy.life->IsAlive());
    EXPECT_FLOAT_EQ(dummy.life->Health(), 100.0f);
    EXPECT_TRUE(revived);
    EXPECT_TRUE(full);
    EXPECT_EQ(reviveHeard, 1);
}

TEST_F(LifeWorld, ReviveChoosesTheHealthByItsArguments) {
    struct Case {
        float health;
        bool resetHealth;
        float expected;
    };
    // Died at 0 from 100: a positive health is taken only with resetHealth; <= 0 means full.
    const Case cases[] = {{10.0f, false, 0.0f}, {10.0f, true, 10.0f}, {-1.0f, false, 100.0f}, {0.0f, true, 100.0f}};
    for (const Case& c : cases) {
        Fighter dummy = spawn("Dummy");
        frames(1);
        dummy.life->TakeDamage(100.0f);
        dummy.life->Revive(c.health, c.resetHealth);
        // Holds in the first case too, where health stays at 0: being alive is a state of its own
        // and is not worked out from health.
        EXPECT_TRUE(dummy.life->IsAlive()) << c.health << " " << c.resetHealth;
        EXPECT_FLOAT_EQ(dummy.life->Health(), c.expected) << c.health << " " << c.resetHealth;
    }
}

TEST_F(LifeWorld, ARevivedEntityDiesAgainAndIsAnnouncedAgain) {
    Fighter dummy = spawn("Dummy");
    frames(1);
    int deaths = 0;
    dummy.life->onDieDelegate.add([&](Entity*, SceneObject*) { ++deaths; });
    dummy.life->TakeDamage(100.0f);
    // Revival also clears the rule that an entity dies only once, so the next lethal hit is
    // announced like the first.
    dummy.life->Revive(-1.0f, false);
    dummy.life->TakeDamage(100.0f);
    EXPECT_EQ(deaths, 2);
}

TEST_F(LifeWorld, ForceSetHealthAcceptsOnlyALivingHealthUpToTheMaximum) {
    Fighter dummy = spawn("Dummy");
    frames(1);
    dummy.life->ForceSetHealth(35.0f);
    EXPECT_FLOAT_EQ(dummy.life->Health(), 35.0f);
    // 0 is refused because this call may not kill, and 150 because it is above the maximum of 100.
    // Both log an error and leave health at 35.
    dummy.life->ForceSetHealth(0.0f);
    dummy.life->ForceSetHealth(150.0f);
    EXPECT_FLOAT_EQ(dummy.life->Health(), 35.0f);
    EXPECT_EQ(log.texts(LogLevel::Error), (std::vector<std::string>{"Invalid value given in force set health: 0",
                                                                     "Invalid value given in force set health: 150"}));
}

// ---- haptics through the game state

TEST_F(LifeWorld, VibratesAtTheChosenMomentsOnlyWhileHapticsAreOn) {
    Fighter dummy = spawn("Dummy", false, [](LifeComponent& l) {
        l.hapticsOnTakeDamage = true;
        l.hapticsOnHeal = true;
        l.hapticsOnDeath = true;
        l.hapticsOnRevive = true;
    });
    // Keeps the default settings, under which neither a hit nor a death vibrates.
    Fighter quiet = spawn("Quiet");
    frames(1);
    dummy.life->TakeDamage(10.0f);  // 1
    dummy.life->Heal(5.0f);         // 2
    dummy.life->TakeDamage(200.0f); // death only (a lethal hit does not vibrate as a hit): 3
    dummy.life->Revive(-1.0f, false);  // 4
    // The default clip has a single pulse, so each vibration adds one to the fixture's counter.
    EXPECT_EQ(rumbles, 4);
    quiet.life->TakeDamage(10.0f);
    quiet.life->TakeDamage(100.0f);
    EXPECT_EQ(rumbles, 4);

    GameFramework::GameState::SetHapticsOn(false);
    // The dummy is alive again and would vibrate on this hit, so only the global switch holds it
    // back.
    dummy.life->TakeDamage(10.0f);
    EXPECT_EQ(rumbles, 4);
}

// ---- damage over time

class OvertimeDamage : public LifeWorld {
protected:
    // One physics step of 0.25 s per frame, the life component ticking on it.
    Fighter spawnTicking(const std::string& name, bool debug = false) {
        // Frames of the same length then run one step each. 0.25 is exact in binary floating
        // point, so remaining times count down to exactly 0.
        world.time().fixedDeltaTime = 0.25f;
        Fighter f = spawn(name, false, [debug](LifeComponent& l) {
            l.updateMode = UpdateMode::Fixed;
            l.debug = debug;
        });
        world.tick(0.0f);  // initialise without a step
        return f;
    }
    void steps(int n) { frames(n, 0.25f); }
};

TEST_F(OvertimeDamage, FivePerSecondForOneSecondDealsFourTicksThenEnds) {
    Fighter poisoner = spawn("Puddle");
    Fighter dummy = spawnTicking("Dummy", true);
    std::vector<std::string> ticks;
    float appliedRate = 0.0f;
    dummy.life->onTakeOvertimeDamageDelegate.add([&](float rate, bool, Entity*, const DamageParams&) { appliedRate = rate; });
    dummy.life->onTakeOvertimeDamageTickDelegate.add(
        [&](const std::string& slot, bool died, Entity* causer, const DamageParams&) {
            EXPECT_FALSE(died);
            EXPECT_EQ(causer, poisoner.entity);
            ticks.push_back(slot);
        });
    dummy.life->TakeOvertimeDamage("poison", 5.0f, 1.0f, poisoner.entity, false, DamageParams::None());
    // Subscribers to the application get the rate per second, not the total damage or the damage
    // of one tick.
    EXPECT_FLOAT_EQ(appliedRate, 5.0f);
    EXPECT_EQ(log.texts(LogLevel::Information),
              (std::vector<std::string>{"Dummy will take 5 damage per second for 1 seconds from Puddle!"}));

    for (int tick = 1; tick <= 4; ++tick) {
        steps(1);
        // Each step takes 5 * 0.25 = 1.25, so four steps deal the full 5. The entry is still
        // present after the fourth, when its time has just reached 0.
        EXPECT_FLOAT_EQ(dummy.life->Health(), 100.0f - 1.25f * static_cast<float>(tick)) << "tick " << tick;
        EXPECT_TRUE(dummy.life->HasOvertimeDamage("poison")) << "tick " << tick;
    }
    steps(1);  // remaining time is 0 at the start of the fifth tick
    EXPECT_FLOAT_EQ(dummy.life->Health(), 95.0f);
    EXPECT_FALSE(dummy.life->HasOvertimeDamage("poison"));
    // The closing step only removes the entry; it deals no damage and calls no tick subscriber.
    EXPECT_EQ(ticks.size(), 4u);
}

TEST_F(OvertimeDamage, SlotsAddUpAndEachEndsAfterItsOwnTime) {
    Fighter dummy = spawnTicking("Dummy");
    // 4/s for 0.5 s (two ticks of 1) and 2/s for 1 s (four ticks of 0.5).
    dummy.life->TakeOvertimeDamage("fire", 4.0f, 0.5f, nullptr, false, DamageParams::None());
    dummy.life->TakeOvertimeDamage("poison", 2.0f, 1.0f, nullptr, false, DamageParams::None());
    // Both slots run for two steps and take 1 + 0.5 each time, giving 98.5 and 97. Then poison
    // alone takes 0.5 twice, down to 96, and the last step changes nothing.
    const float expected[] = {98.5f, 97.0f, 96.5f, 96.0f, 96.0f};
    for (int i = 0; i < 5; ++i) {
        steps(1);
        EXPECT_FLOAT_EQ(dummy.life->Health(), expected[i]) << "tick " << i + 1;
    }
    EXPECT_EQ(dummy.life->OvertimeDamageCount(), 0u);
}

TEST_F(OvertimeDamage, RunningSlotIsKeptWithoutResetAndReplacedWithIt) {
    Fighter dummy = spawnTicking("Dummy");
    int applied = 0;
    dummy.life->onTakeOvertimeDamageDelegate.add([&](float, bool, Entity*, const DamageParams&) { ++applied; });
    dummy.life->TakeOvertimeDamage("poison", 4.0f, 0.5f, nullptr, false, DamageParams::None());
    steps(1);  // 99, 0.25 s left
    // Without the reset flag the running entry keeps its rate, time and causer. Had the new values
    // been taken, the next step would have cost 10 instead of 1.
    dummy.life->TakeOvertimeDamage("poison", 40.0f, 5.0f, nullptr, false, DamageParams::None());
    EXPECT_EQ(applied, 2);  // told although nothing changed
    steps(3);               // one more tick of 1, then the slot ends
    EXPECT_FLOAT_EQ(dummy.life->Health(), 98.0f);
    EXPECT_EQ(dummy.life->OvertimeDamageCount(), 0u);

    dummy.life->TakeOvertimeDamage("poison", 4.0f, 0.5f, nullptr, false, DamageParams::None());
    steps(1);  // 97
    // The reset flag swaps in the new rate and time at once: 8 * 0.25 = 2 in a single step, from
    // 97 to 95, with nothing left of the old entry.
    dummy.life->TakeOvertimeDamage("poison", 8.0f, 0.25f, nullptr, true, DamageParams::None());
    steps(3);  // one tick of 2, then it ends
    EXPECT_FLOAT_EQ(dummy.life->Health(), 95.0f);
}

TEST_F(OvertimeDamage, ShieldedEntityGetsNoEntryButSubscribersAreTold) {
    world.time().fixedDeltaTime = 0.25f;
    // Spawned directly because spawnTicking makes entities without a shield.
    Fighter dummy = spawn("Dummy", true, [](LifeComponent& l) { l.updateMode = UpdateMode::Fixed; });
    world.tick(0.0f);  // the shield's start-up protection still holds
    int applied = 0;
    dummy.life->onTakeOvertimeDamageDelegate.add([&](float, bool, Entity*, const DamageParams&) { ++applied; });
    dummy.life->TakeOvertimeDamage("poison", 4.0f, 1.0f, nullptr, false, DamageParams::None());
    // The shield keeps the entry out, but the attempt is still announced, unlike for an entity
    // that cannot take damage.
    EXPECT_EQ(applied, 1);
    EXPECT_EQ(dummy.life->OvertimeDamageCount(), 0u);
}

TEST_F(OvertimeDamage, LethalTickKillsByTheSlotsCauserAndTheEntryResumesAfterRevival) {
    Fighter poisoner = spawn("Puddle");
    Fighter dummy = spawnTicking("Dummy");
    // At 4 per second a step costs 1, so the second step brings health to exactly 0.
    dummy.life->ForceSetHealth(2.0f);
    SceneObject* killer = nullptr;
    int ticksHeard = 0;
    dummy.life->onDieDelegate.add([&](Entity*, SceneObject* c) { killer = c; });
    dummy.life->onTakeOvertimeDamageTickDelegate.add([&](const std::string&, bool, Entity*, const DamageParams&) { ++ticksHeard; });
    dummy.life->TakeOvertimeDamage("poison", 4.0f, 1.0f, poisoner.entity, false, DamageParams::None());
    steps(1);  // 1 left
    steps(1);  // lethal
    EXPECT_FALSE(dummy.life->IsAlive());
    EXPECT_EQ(dummy.life->Health(), 0.0f);
    // The killer is the scene object of the entity that applied the slot, although no direct hit
    // took place.
    EXPECT_EQ(killer, poisoner.object);
    // Only the first step is heard here; the lethal one is announced as a death and not as a tick.
    EXPECT_EQ(ticksHeard, 1);
    // Four steps would be enough to use up the entry, so its survival shows that time does not run
    // for a dead entity.
    steps(4);  // held while dead
    EXPECT_TRUE(dummy.life->HasOvertimeDamage("poison"));

    dummy.life->Revive(-1.0f, false);
    steps(3);  // the lethal tick used no time: 0.75 s = three ticks of 1 remain
    EXPECT_FLOAT_EQ(dummy.life->Health(), 97.0f);
    // The remaining time is used up, so this step removes the entry without dealing damage.
    steps(1);
    EXPECT_FLOAT_EQ(dummy.life->Health(), 97.0f);
    EXPECT_FALSE(dummy.life->HasOvertimeDamage("poison"));
}

TEST_F(OvertimeDamage, EffectObjectIsActiveExactlyWhileDamageOverTimeRuns) {
    world.time().fixedDeltaTime = 0.25f;
    SceneObject& effect = world.createObject("PoisonBubbles");
    Fighter dummy = spawn("Dummy", false, [&](LifeComponent& l) {
        l.updateMode = UpdateMode::Fixed;
        l.overtimeDamageEffect = &effect;
    });
    world.tick(0.0f);
    steps(1);
    EXPECT_FALSE(effect.activeSelf());
    // Lasts for a single step, the shortest run in which the effect can be seen going on and off.
    dummy.life->TakeOvertimeDamage("poison", 1.0f, 0.25f, nullptr, false, DamageParams::None());
    steps(1);
    EXPECT_TRUE(effect.activeSelf());
    steps(1);  // the slot is removed in this tick; the effect goes on the next
    steps(1);
    EXPECT_FALSE(effect.activeSelf());
}

TEST_F(OvertimeDamage, SubscriberThatResetsItsSlotDuringATickIsSafe) {
    Fighter dummy = spawnTicking("Dummy");
    int resets = 0;
    // The subscriber changes the component's entries while they are being ticked: it replaces one
    // and adds another. The tick has to survive both, including the loss of the entry it is
    // reporting on.
    dummy.life->onTakeOvertimeDamageTickDelegate.add([&](const std::string& slot, bool, Entity*, const DamageParams&) {
        // The first two calls put in a new entry worth 4 * 0.25 = 1 and later calls do not, so the
        // chain ends. The 64-character string is too long for the usual in-place string buffers,
        // so the parameters own heap memory that is released with their entry.
        if (resets++ < 2) dummy.life->TakeOvertimeDamage(slot, 4.0f, 0.25f, nullptr, true, DamageParams{std::string(64, 'x')});
        // A rate of 0 adds a slot without affecting the health total checked below.
        dummy.life->TakeOvertimeDamage("other", 0.0f, 0.25f, nullptr, false, DamageParams::None());
    });
    dummy.life->TakeOvertimeDamage("poison", 4.0f, 0.25f, nullptr, false, DamageParams::None());
    steps(4);
    // Three ticks of 1 (the first entry, then two replacements), then the slot ends.
    EXPECT_FLOAT_EQ(dummy.life->Health(), 97.0f);
}
