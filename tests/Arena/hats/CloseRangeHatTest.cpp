/*
 * Exercises the close-range hats in a small world whose time moves when a test calls Frames(). A
 * typical test spawns fighters, lets a frame pass, equips a hat, presses and releases it through
 * the wearer's props, then calls Attack() to stand for the moment the clip would land the blow.
 * Results are read from hit lists filled by listeners, from flags on the hat and fighter, and from
 * counts of named effect objects in the world. The attack cool-down is shared by all attacks of a
 * fighter, so several tests start it first to see how a hat copes with a refused release.
 */
#include <cmath>
#include <string>
#include <vector>

#include "Arena/AirPushHat.h"
#include "Arena/DigHat.h"
#include "Arena/DirtMound.h"
#include "Arena/FireHat.h"
#include "Arena/HammerHat.h"
#include "Arena/HatAIComponent.h"
#include "Arena/JumpSmashHat.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/ClipGenerator.h"
#include "engine/animation/AnimatorController.h"
#include "HatFixture.h"

using namespace hatstest;

namespace {
using D = HatStaminaDepletionType;

// Builds the template in memory. The name becomes the name of the spawned object, which is what
// findByName() and CountNamed() search for; the rotation is pasted in unquoted, so it must already
// be a valid JSON array.
std::shared_ptr<const Template> Effect(const std::string& name, const char* rotation = "[0, 0, 0]") {
    return Template::fromText(R"({"name": ")" + name + R"(", "rotation": )" + rotation + "}", name + ".json");
}

/// No controller: no clip event deals a hit behind the test's back; the test calls Attack().
void Inert(const Fighter& f) { f.animator->setController(std::shared_ptr<const anim::AnimatorController>()); }
}  // namespace

// ---- hammer

TEST_F(HatWorld, HammerHitsItsTargetAndSmashesTheGroundUnderTheHeadWithTheHeadsYaw) {
    // The wearer faces +X because of the 90 degree yaw, and the target stands one metre along that
    // axis. The hammer head's total forward reach is also one metre, so smash and target share x =
    // 3.
    Fighter wearer = Spawn("Wearer", 1, {2.0f, 0.0f, 3.0f}, 90.0f);
    Fighter target = Spawn("Target", 2, {3.0f, 0.0f, 3.0f});
    // The head sits two levels down, under Grip, so its place in the world is the sum of the
    // prop's equip offset and both child offsets.
    auto hammer = Template::fromText(R"({"name": "Hammer", "children": [{"name": "Grip", "position": [0, 0, 0.2],
        "children": [{"name": "HammerHead", "position": [0, 0, 0.3]}]}]})", "hammer.json");
    HammerHat* hat = MakeHat<HammerHat>("Hammer", [&](HammerHat& h) {
        h.hatStaminaDepletionType = D::DiscreetOnUse;
        // The effect has a rotation of its own so that the test can tell whether spawning keeps it
        // or overwrites it with the head's yaw.
        h.smashFXPrefab = Effect("Smash", "[10, 0, 20]");
        SubPropData sub;
        sub.subPropPrefab = hammer;
        sub.equipLocationOffset = {0.0f, 0.0f, 0.5f};
        h.propData.subProps.push_back(sub);
    });
    std::vector<Hit> hits;
    Frames(1);
    ListenHits(target, hits);
    // The target is perceived and engaged before the blow, since the hammer's hit is expected to
    // go to the fighter being fought.
    wearer.fighting->PerceiveTarget(target.entity);
    wearer.fighting->StartFighting(target.entity);
    wearer.props->EquipProp(hat, true);
    wearer.props->UseProp();
    wearer.fighting->Attack();

    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0].damage, hat->hatDamage);
    EXPECT_EQ(hits[0].hatType, HatType::HammerHat);
    SceneObject* smash = world.findByName("Smash");
    ASSERT_NE(smash, nullptr);
    // Head: root + yaw 90 applied to (0, 1.7, 0.5 + 0.2 + 0.3): +Z turns to +X.
    const glm::vec3 p = smash->transform().position();
    EXPECT_NEAR(p.x, 3.0f, 1e-4f);
    EXPECT_NEAR(p.y, HammerHat::kSmashHeight, 1e-4f);
    EXPECT_NEAR(p.z, 3.0f, 1e-4f);
    // The yaw comes first in the product, so it turns the effect's own pitch of 10 and roll of 20
    // as a whole. Another order would give a different orientation.
    const glm::quat expected = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)) *
                               glm::angleAxis(glm::radians(10.0f), glm::vec3(1, 0, 0)) *
                               glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 0, 1));
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(std::abs(glm::dot(smash->transform().rotation(), expected)), 1.0f, 1e-4f);
}

TEST_F(HatWorld, HammerLeavesItsLastSmashEvenWhenThatBlowUsesItUp) {
    Fighter wearer = Spawn("Wearer", 1);
    auto hammer = Template::fromText(R"({"name": "Hammer", "children": [{"name": "Grip", "children": [{"name": "HammerHead"}]}]})",
                                     "hammer.json");
    HammerHat* hat = MakeHat<HammerHat>("Hammer", [&](HammerHat& h) {
        h.hatStaminaDepletionType = D::DiscreetOnUse;
        // Little enough stamina that a single blow empties the hat. The wearer then loses it
        // during the attack, and the smash must still be spawned from the head's position.
        h.hatStamina = 25.0f;
        h.smashFXPrefab = Effect("Smash");
        SubPropData sub;
        sub.subPropPrefab = hammer;
        h.propData.subProps.push_back(sub);
    });
    Frames(1);
    wearer.props->EquipProp(hat, true);
    wearer.props->UseProp();
    wearer.fighting->Attack();
    EXPECT_EQ(wearer.props->GetProp(), nullptr);
    EXPECT_EQ(CountNamed(world, "Smash"), 1);
}

// ---- fire

class FireHatWorld : public HatWorld {
protected:
    void SetUp() override {
        HatWorld::SetUp();
        AddSilentAudio();
    }
    // The source is attached and assigned inside the set-up callback. It loops, so a false
    // isPlaying() in the tests means that the hat stopped it, not that the clip ran out.
    FireHat* MakeFire() {
        return MakeHat<FireHat>("Fire", [&](FireHat& h) {
            h.hatStaminaDepletionType = D::ContinuousOnUse;
            auto* source = h.sceneObject().addComponent<audio::AudioSource>();
            source->setClip(audio::makeJingle());
            source->setLoop(true);
            h.fireAudioSource = source;
        });
    }
};

TEST_F(FireHatWorld, PlayersFireFollowsEveryPressAndReleaseAndFlamesWhileHeld) {
    Fighter wearer = Spawn("Wearer", 1);
    FireHat* hat = MakeFire();
    Frames(1);
    wearer.props->EquipProp(hat, true);
    EXPECT_FALSE(hat->useCooldown) << "a fighter without a brain is the player";
    // Several rounds show that the flame restarts after each release; a state left over from one
    // round would fail the next, and the round number is printed with the failure.
    for (int round = 0; round < 3; ++round) {
        wearer.props->UseProp();
        Frames(2);
        EXPECT_TRUE(hat->fireAudioSource->isPlaying()) << round;
        EXPECT_TRUE(wearer.fighting->DoingContinuousAttack()) << round;
        wearer.props->UnuseProp();
        Frames(1);
        EXPECT_FALSE(hat->fireAudioSource->isPlaying()) << round;
        EXPECT_FALSE(wearer.fighting->DoingContinuousAttack()) << round;
        // The division is cut down to whole frames, so one more is added to be sure the attack
        // cool-down has run out before the next press.
        Frames(static_cast<int>(wearer.fighting->attackCooldownTime / kFrame) + 1);  // ready to flame again
    }
}

TEST_F(FireHatWorld, OpponentsFireChangesAtMostOncePerCooldown) {
    Fighter wearer = Spawn("Wearer", 1);
    // The brain must be on the fighter before the hat is equipped, because the hat has already
    // decided on rate limiting when EquipProp() returns.
    wearer.object->addComponent<HatAIComponent>();  // an opponent: its brain is on the fighter
    FireHat* hat = MakeFire();
    Frames(1);
    wearer.props->EquipProp(hat, true);
    ASSERT_TRUE(hat->useCooldown) << "an opponent's fire is rate-limited from the moment it is worn";
    wearer.props->UseProp();
    EXPECT_TRUE(hat->IsBeingUsed());
    EXPECT_TRUE(hat->isCooldown);
    // The small subtraction keeps float error from adding a frame: a quotient of 25.000001 would
    // otherwise round up to 26.
    const int cooldownFrames = static_cast<int>(std::ceil(hat->useCooldownTime / kFrame - 1e-3f));  // 25
    // Stops two frames short of the end, at 23 of 25, so the release below still falls inside the
    // cool-down. The three frames after it bring the total to 26, just past the end.
    Frames(cooldownFrames - 2);
    wearer.props->UnuseProp();
    EXPECT_TRUE(hat->IsBeingUsed()) << "a release inside the cool-down is ignored";
    EXPECT_TRUE(hat->fireAudioSource->isPlaying());
    Frames(3);
    EXPECT_FALSE(hat->isCooldown);
    // The release is sent again now that the cool-down is over, and this time it takes effect at
    // once.
    wearer.props->UnuseProp();
    EXPECT_FALSE(hat->IsBeingUsed());
    EXPECT_FALSE(hat->fireAudioSource->isPlaying());
}

TEST_F(FireHatWorld, DroppedFireHatFallsSilent) {
    Fighter wearer = Spawn("Wearer", 1);
    FireHat* hat = MakeFire();
    Frames(1);
    wearer.props->EquipProp(hat, true);
    wearer.props->UseProp();
    ASSERT_TRUE(hat->fireAudioSource->isPlaying());
    // No release comes before the drop, so unequipping alone has to stop the sound.
    wearer.props->UnequipProp();
    EXPECT_FALSE(hat->fireAudioSource->isPlaying());
}

// ---- air push

TEST_F(HatWorld, AirBlastCostAndPushFollowTheChargeBetweenItsBounds) {
    AirPushHat* hat = MakeHat<AirPushHat>("Air", [](AirPushHat& h) {
        h.airAccumulationFXRange = {1.0f, 3.0f};
        h.staminaDepletionRange = {10.0f, 30.0f};
        h.pushbackRange = {2.0f, 6.0f};
    });
    // No frame has run yet, so the starting charge must be in place by the time MakeHat() returns,
    // after the callback has set the range.
    EXPECT_FLOAT_EQ(hat->airAccumulationScaleAmt, 1.0f) << "the charge starts at the lower bound";
    struct Case {
        float charge;
        float push;
        float cost;
    };
    // Push and cost are linear in the charge. A charge of 2 lies halfway through 1 to 3, which
    // gives halfway through 2 to 6, that is 4, and halfway through 10 to 30, that is 20.
    for (const Case& c : {Case{1.0f, 2.0f, 10.0f}, Case{2.0f, 4.0f, 20.0f}, Case{3.0f, 6.0f, 30.0f}}) {
        hat->airAccumulationScaleAmt = c.charge;
        EXPECT_FLOAT_EQ(hat->PushbackMultiplier(), c.push) << c.charge;
        EXPECT_FLOAT_EQ(hat->StaminaCost(), c.cost) << c.charge;
    }
}

TEST_F(HatWorld, AirBlastPushesOnlyTheFightersInFrontAndPaysForItsCharge) {
    Fighter wearer = Spawn("Wearer", 1, {0, 0, 0}, 0.0f, true);
    Fighter ahead = Spawn("Ahead", 2, {0, 0, 4}, 0.0f, true);
    // Stands beyond Ahead and almost in line with it, so a blast that stopped at the first fighter
    // would miss this one.
    Fighter farAhead = Spawn("FarAhead", 2, {0.3f, 0, 8}, 0.0f, true);
    Fighter behind = Spawn("Behind", 2, {0, 0, -3}, 0.0f, true);
    Fighter aside = Spawn("Aside", 2, {3, 0, 2}, 0.0f, true);
    SceneObject& whirlwind = world.createObject("Whirlwind");
    whirlwind.setActive(false);
    AirPushHat* hat = MakeHat<AirPushHat>("Air", [&](AirPushHat& h) {
        h.hatStaminaDepletionType = D::DiscreenOnUnUse;
        h.airAccumulationRate = 2.0f;
        h.airAccumulationFXRange = {0.0f, 1.0f};
        h.staminaDepletionRange = {10.0f, 30.0f};
        h.airPushFXPrefab = Effect("Blast");
        h.whirlwindFXGO = &whirlwind;
    });
    int hooks = 0;
    // Counts how often the hat reports an attack; one blast that pushes two fighters must still
    // report once.
    hat->onAttack.addListener([&] { ++hooks; });
    Frames(2);
    Inert(wearer);
    wearer.props->EquipProp(hat, true);
    wearer.props->UseProp();
    Frames(10);  // 0.2 s at 2 per second: charge 0.4
    EXPECT_NEAR(hat->airAccumulationScaleAmt, 0.4f, 1e-4f);
    EXPECT_FALSE(whirlwind.activeSelf());
    Frames(40);  // would be 1.2: held at the upper bound
    EXPECT_FLOAT_EQ(hat->airAccumulationScaleAmt, 1.0f);
    EXPECT_TRUE(whirlwind.activeSelf());

    // Releasing ends the charging but not the use. The hat stays in use, holding its charge, until
    // Attack() delivers the blast.
    wearer.props->UnuseProp();
    EXPECT_FALSE(hat->accumulateAir);
    EXPECT_TRUE(hat->IsBeingUsed()) << "used until the blast";
    wearer.fighting->Attack();  // the blast's hit moment
    EXPECT_TRUE(ahead.movement->IsBeingPushedBack());
    EXPECT_TRUE(farAhead.movement->IsBeingPushedBack());
    EXPECT_FALSE(behind.movement->IsBeingPushedBack());
    EXPECT_FALSE(aside.movement->IsBeingPushedBack());
    EXPECT_FALSE(wearer.movement->IsBeingPushedBack());
    // The charge is at its upper bound of 1, so the blast costs the upper bound of the depletion
    // range, 30, and leaves 70.
    EXPECT_FLOAT_EQ(hat->HatStamina(), 100.0f - 30.0f);
    EXPECT_EQ(hooks, 1);
    EXPECT_FALSE(hat->IsBeingUsed());
    EXPECT_FALSE(whirlwind.activeSelf());
    EXPECT_FLOAT_EQ(ahead.life->Health(), 100.0f) << "the blast deals no damage";
}

TEST_F(HatWorld, AirReleaseDuringTheCooldownIsLostAndTheHatKeepsCharging) {
    Fighter wearer = Spawn("Wearer", 1, {0, 0, 0}, 0.0f, true);
    AirPushHat* hat = MakeHat<AirPushHat>("Air", [](AirPushHat& h) { h.hatStaminaDepletionType = D::DiscreenOnUnUse; });
    Frames(2);
    Inert(wearer);
    wearer.props->EquipProp(hat, true);
    wearer.props->UseProp();
    wearer.props->UnuseProp();
    // The first full cycle exists to start the fighter's cool-down. The press that follows still
    // begins charging, but its release is refused, so both the charging and the use go on.
    wearer.fighting->Attack();
    ASSERT_FALSE(wearer.fighting->CanAttack());
    wearer.props->UseProp();
    wearer.props->UnuseProp();
    EXPECT_TRUE(hat->accumulateAir);
    EXPECT_TRUE(hat->IsBeingUsed());
}

TEST_F(HatWorld, TwoAirBlastsInQuickSuccessionEachRemoveTheirOwnEffect) {
    Fighter wearer = Spawn("Wearer", 1, {0, 0, 0}, 0.0f, true);
    // Without a wait between attacks, the second blast comes while the first one's effect is still
    // in the world.
    wearer.fighting->attackCooldownTime = 0.0f;
    AirPushHat* hat = MakeHat<AirPushHat>("Air", [](AirPushHat& h) {
        h.hatStaminaDepletionType = D::DiscreenOnUnUse;
        h.airPushFXPrefab = Effect("Blast");
    });
    Frames(2);
    Inert(wearer);
    wearer.props->EquipProp(hat, true);
    for (int blast = 0; blast < 2; ++blast) {
        wearer.props->UseProp();
        Frames(1);  // the zero cool-down clears in the fighting component's tick
        wearer.props->UnuseProp();
        wearer.fighting->Attack();
        Frames(5);
    }
    // Both effects are still present here. If the second blast replaced the hat's record of the
    // first, one effect would be left behind after the wait below.
    EXPECT_EQ(CountNamed(world, "Blast"), 2);
    Frames(static_cast<int>(AirPushHat::kBlastFXSeconds / kFrame) + 1);
    EXPECT_EQ(CountNamed(world, "Blast"), 0);
}

// ---- dig

TEST_F(HatWorld, DigHatHidesTheWearerAndLeavesAMoundEachTimeTheTimerPassesItsInterval) {
    Fighter wearer = Spawn("Wearer", 1);
    DigHat* hat = MakeHat<DigHat>("Dig", [](DigHat& h) {
        h.hatStaminaDepletionType = D::DiscreenOnUnUse;
        h.dirtMoundPrefab = Template::fromText(R"({"name": "Mound", "components": [{"type": "DirtMound"}]})", "mound.json");
    });
    constexpr float kStep = 0.125f;  // exact in binary: two steps reach exactly 0.25
    Frames(1);
    wearer.props->EquipProp(hat, true);
    wearer.props->UseProp();
    EXPECT_TRUE(hat->spawnDirtMounds);
    EXPECT_FALSE(wearer.bodyRenderer->enabled());
    // The hat's own first child is hidden together with the wearer's body, so nothing of the hat's
    // model under it shows above ground.
    EXPECT_FALSE(hat->transform().child(0)->sceneObject().activeSelf());
    Frames(2, kStep);
    EXPECT_EQ(CountNamed(world, "Mound"), 0) << "0.25 s is not more than the interval";
    // The third step takes the timer to 0.375, past the interval, and the first mound appears.
    Frames(1, kStep);
    EXPECT_EQ(CountNamed(world, "Mound"), 1);
    Frames(3, kStep);  // the restarted timer passes 0.25 again; the first mound (0.3 s) is gone
    // By now the first mound is 0.375 s old, so the one counted here is the second.
    EXPECT_EQ(CountNamed(world, "Mound"), 1);
}

TEST_F(HatWorld, DigHatEmergesStrikingEveryoneWithinItsRadiusOnceAndCannotReburrowMidJump) {
    Fighter wearer = Spawn("Wearer", 1);
    // The hat keeps its default radius, which must reach a fighter 1.5 m away and leave out one at
    // 4 m.
    Fighter near = Spawn("Near", 2, {1.5f, 0, 0});
    Fighter far = Spawn("Far", 2, {4.0f, 0, 0});
    // A second collider on the same entity must not double the strike.
    near.object->addComponent<BoxCollider>()->size = glm::vec3(0.4f);
    DigHat* hat = MakeHat<DigHat>("Dig", [](DigHat& h) { h.hatStaminaDepletionType = D::DiscreenOnUnUse; });
    std::vector<Hit> nearHits, farHits, ownHits;
    Frames(1);
    ListenHits(near, nearHits);
    ListenHits(far, farHits);
    ListenHits(wearer, ownHits);
    wearer.props->EquipProp(hat, true);
    wearer.props->UseProp();
    wearer.props->UnuseProp();
    EXPECT_TRUE(hat->isPerformingJump);
    // Root motion is on for as long as the jump lasts, so that the clip moves the fighter, and
    // must be off again once the emergence has landed.
    EXPECT_TRUE(wearer.animator->applyRootMotion());
    EXPECT_TRUE(wearer.bodyRenderer->enabled());

    wearer.props->UseProp();
    EXPECT_FALSE(hat->spawnDirtMounds) << "no burrowing while jumping out";

    // No frame passes between the release and this call, so the clip has no chance to deliver a
    // blow of its own and each list can be checked for an exact count.
    wearer.fighting->Attack();  // the emergence
    ASSERT_EQ(nearHits.size(), 1u);
    EXPECT_FLOAT_EQ(nearHits[0].damage, hat->digHatDamage);
    EXPECT_EQ(nearHits[0].hatType, HatType::DigHat);
    // The hit is credited to the wearer, not to the hat.
    EXPECT_EQ(nearHits[0].causer, wearer.entity);
    EXPECT_TRUE(farHits.empty());
    EXPECT_TRUE(ownHits.empty());
    EXPECT_FALSE(hat->isPerformingJump);
    EXPECT_FALSE(wearer.animator->applyRootMotion());
}

TEST_F(HatWorld, DigReleaseRefusedByTheCooldownDoesNotLeaveTheHatStuckMidJump) {
    Fighter wearer = Spawn("Wearer", 1);
    DigHat* hat = MakeHat<DigHat>("Dig", [](DigHat& h) { h.hatStaminaDepletionType = D::DiscreenOnUnUse; });
    Frames(1);
    wearer.props->EquipProp(hat, true);
    ASSERT_TRUE(wearer.fighting->DoAttack(0, true));  // something else started the cool-down
    wearer.props->UseProp();
    wearer.props->UnuseProp();
    // A jump flag set before the attack was accepted would stay on, as no emergence would come to
    // clear it, and would block every later burrow.
    EXPECT_FALSE(hat->isPerformingJump);
    EXPECT_FALSE(wearer.animator->applyRootMotion());
    wearer.props->UseProp();
    EXPECT_TRUE(hat->spawnDirtMounds) << "it can burrow again";
}

TEST_F(HatWorld, WearerDyingUnderGroundBecomesVisibleAgain) {
    Fighter wearer = Spawn("Wearer", 1);
    DigHat* hat = MakeHat<DigHat>("Dig", [](DigHat& h) { h.hatStaminaDepletionType = D::DiscreenOnUnUse; });
    Frames(1);
    wearer.props->EquipProp(hat, true);
    wearer.props->UseProp();
    ASSERT_FALSE(wearer.bodyRenderer->enabled());
    // Far more than the 100 health a fighter starts with. Death comes with no release, so it must
    // undo the burrowing itself.
    wearer.life->TakeDamage(1000.0f);
    EXPECT_FALSE(hat->spawnDirtMounds);
    EXPECT_TRUE(wearer.bodyRenderer->enabled());
}

// ---- jump smash

TEST_F(HatWorld, JumpSmashDamageFallsFromTheUpperBoundAtTheCentreToTheLowerAtTwoAndAHalfMetres) {
    Fighter wearer = Spawn("Wearer", 1);
    JumpSmashHat* hat = MakeHat<JumpSmashHat>("Smash", [](JumpSmashHat& h) {
        h.hatStaminaDepletionType = D::DiscreenOnUnUse;
        h.damageRange = {10.0f, 40.0f};
        h.damageRadius = 4.0f;
    });
    Frames(1);
    wearer.props->EquipProp(hat, true);
    // Read after equipping, when the hat is at its worn position; the victims are then placed
    // around it at the same height.
    const glm::vec3 centre = hat->transform().position();
    struct Case {
        float distance;  // metres from the hat, level with it
        bool struck;
        float damage;
    };
    // Damage falls linearly over 2.5 m: at 1.25 m it is halfway from 40 to 10, that is 25. From
    // 2.5 m out to the radius of 4 m it stays at 10, and 6 m is out of reach.
    const std::vector<Case> cases = {{0.0f, true, 40.0f},  {1.25f, true, 25.0f}, {2.5f, true, 10.0f},
                                     {3.5f, true, 10.0f},  {6.0f, false, 0.0f}};
    // Sized once before any listener is attached, because the listeners go on writing to the inner
    // vectors and these must not move.
    std::vector<std::vector<Hit>> hits(cases.size());
    std::vector<Fighter> victims;
    for (size_t i = 0; i < cases.size(); ++i) {
        // Spread round the hat so that the victims' capsules do not shelter one another.
        const float angle = glm::radians(72.0f * static_cast<float>(i));
        victims.push_back(Spawn("V" + std::to_string(i), 2,
                                centre + cases[i].distance * glm::vec3(std::sin(angle), 0.0f, std::cos(angle))));
    }
    victims[1].object->addComponent<BoxCollider>()->size = glm::vec3(0.4f);  // two colliders, one strike
    Frames(1);
    for (size_t i = 0; i < cases.size(); ++i) ListenHits(victims[i], hits[i]);

    // There is no press before this: the release alone starts the jump.
    wearer.props->UnuseProp();
    EXPECT_TRUE(hat->isJumpUnderway);
    EXPECT_TRUE(wearer.animator->applyRootMotion());
    wearer.fighting->Attack();  // the landing
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        ASSERT_EQ(hits[i].size(), c.struck ? 1u : 0u) << "at " << c.distance;
        // A victim out of reach has an empty list, so there is no first hit to read.
        if (!c.struck) continue;
        EXPECT_NEAR(hits[i][0].damage, c.damage, 1e-3f) << "at " << c.distance;
        EXPECT_EQ(hits[i][0].hatType, HatType::JumpSmashHat);
    }
    EXPECT_FALSE(hat->isJumpUnderway);
    EXPECT_FALSE(wearer.animator->applyRootMotion());
}

TEST_F(HatWorld, JumpWhoseLandingNeverComesEndsAfterItsTimeout) {
    Fighter wearer = Spawn("Wearer", 1);
    JumpSmashHat* hat = MakeHat<JumpSmashHat>("Smash", [](JumpSmashHat& h) {
        h.hatStaminaDepletionType = D::DiscreenOnUnUse;
        h.doAttack = true;
    });
    int unuses = 0;
    hat->onPropUnuse.addListener([&] { ++unuses; });
    Frames(1);
    wearer.props->EquipProp(hat, true);
    wearer.props->UseProp();
    wearer.props->UnuseProp();
    ASSERT_TRUE(hat->isJumpUnderway);
    EXPECT_EQ(unuses, 1);
    // The controller is taken away after the jump has begun, so the start is normal and just the
    // landing is missing.
    Inert(wearer);  // the landing event never fires
    // The two waits bracket the timeout: two frames before it the jump must still be underway, and
    // one frame past it the hat must have ended the jump and given root motion back.
    const int timeoutFrames = static_cast<int>(JumpSmashHat::kJumpTimeout / kFrame);
    Frames(timeoutFrames - 2);
    EXPECT_TRUE(hat->isJumpUnderway);
    Frames(3);
    EXPECT_FALSE(hat->isJumpUnderway);
    EXPECT_FALSE(wearer.animator->applyRootMotion());
}

TEST_F(HatWorld, JumpRefusedByTheCooldownStartsNoJump) {
    Fighter wearer = Spawn("Wearer", 1);
    JumpSmashHat* hat = MakeHat<JumpSmashHat>("Smash", [](JumpSmashHat& h) { h.hatStaminaDepletionType = D::DiscreenOnUnUse; });
    Frames(1);
    wearer.props->EquipProp(hat, true);
    // Starts the cool-down without the hat, so the release below is refused and must leave both
    // the jump flag and root motion untouched.
    ASSERT_TRUE(wearer.fighting->DoAttack(0, true));
    wearer.props->UnuseProp();
    EXPECT_FALSE(hat->isJumpUnderway);
    EXPECT_FALSE(wearer.animator->applyRootMotion());
}
