// The opponent's brain over the shipped fighter and hat templates: the walk to a pickup, the
// fight with the hat it took, pushbacks by hat kind, the player's fire driving it away, and the
// nearest-object search.

#include <cmath>
#include <string>
#include <vector>

#include "Arena/Dummy.h"
#include "Arena/FireHat.h"
#include "Arena/HatType.h"
#include "Arena/Throwable.h"
#include "OpponentWorld.h"

using namespace aitest;

namespace {
// Runs opponents in a ticking world and checks what their brain makes of pickups, hats, hits and
// fire. Most tests follow one path: spawn the fighters, tick a little so that their components are
// up, send GameStart where the brain has to act, then tick until a condition holds or time runs
// out. The pushback and fire-push rules are also called directly as functions and compared with
// tables. Spawned fighters are listed in the fixture's roster, which is read while the world runs,
// so tests that destroy fighters between cases take them off that list too.
DamageParams HitBy(HatType type) { return DamageParams{type}; }
}  // namespace

TEST_F(OpponentWorld, WithoutAHatTheOpponentWalksToTheNearestPickupTakesItAfterThePickupTimeAndFightsThePlayer) {
    Fighter player = SpawnPlayer({0.0f, 0.0f, -6.0f});
    Fighter opponent = SpawnOpponent("Opponent", {0.0f, 0.0f, 4.0f});
    // The pickups lie 3 m and 6 m from the opponent on opposite sides, so distance alone settles
    // which one it heads for.
    PropPickup* nearPickup = SpawnPickup("NearPickup", "templates/hats/HammerHat.json", {3.0f, 0.0f, 4.0f}, 0.5f);
    PropPickup* farPickup = SpawnPickup("FarPickup", "templates/hats/HammerHat.json", {-6.0f, 0.0f, 4.0f}, 0.5f);
    ASSERT_NE(nearPickup, nullptr);
    ASSERT_NE(farPickup, nullptr);
    // Kept so that the later check can tell this very hat from the one of the same template in the
    // far pickup.
    Hat* hammer = nearPickup->GetProp() ? dynamic_cast<Hat*>(nearPickup->GetProp()) : nullptr;
    ASSERT_NE(hammer, nullptr);
    Frames(5);
    EXPECT_LT(glm::distance(opponent.Position(), glm::vec3(0.0f, 0.0f, 4.0f)), 1e-3f) << "the brain is off before the game starts";
    EXPECT_FALSE(opponent.fighting->IsFighting()) << "no hat, no fight";

    GameStart();
    Frames(2);
    EXPECT_EQ(opponent.ai->PropMoveTarget(), &nearPickup->sceneObject());
    // On the pickup, the hat is handed over only after the pickup time of standing there.
    ASSERT_TRUE(RunUntil([&] { return nearPickup->IsBeingPicked(); }, 5.0f)) << "it reaches the pickup";
    // RunUntil looks before each tick, so the picking was first seen at the end of a frame and may
    // have begun up to one frame earlier. That is why the lower bound below gives away one kFrame:
    // for 0.5 s, about 0.48 s is enough.
    const float reachedAt = static_cast<float>(world.time().time);
    const float pickupTime = nearPickup->propPickupTime;  // the pickup is gone once taken
    ASSERT_TRUE(RunUntil([&] { return opponent.props->GetProp() == hammer; }, 3.0f)) << "and takes its hat";
    // Measured in whole frames from the first frame seen picking.
    EXPECT_GE(static_cast<float>(world.time().time) - reachedAt, pickupTime - kFrame - 1e-3f);
    EXPECT_NE(farPickup->sceneObject().isDestroyRequested(), true);

    // With the hat it engages the player and lands attacks.
    ASSERT_TRUE(RunUntil([&] { return opponent.fighting->IsFighting(); }, 2.0f));
    EXPECT_EQ(opponent.fighting->CurrentMainTarget(), player.entity);
    // Read once the fight is on, so only a loss of health from here on ends the wait.
    const float before = player.life->Health();
    ASSERT_TRUE(RunUntil([&] { return player.life->Health() < before; }, 10.0f)) << "the opponent attacks";
    // Measured right after the frame in which the damage showed, so it tells from how far the
    // attack was made, with half a metre of slack on the hat's own distance.
    EXPECT_LT(glm::distance(opponent.Position(), player.Position()), hammer->engagementDistance + 0.5f);
}

TEST_F(OpponentWorld, AfterAFightTheOpponentHeadsForThePickupItWasWalkingToBefore) {
    Fighter player = SpawnPlayer({0.0f, 0.0f, -6.0f});
    Fighter opponent = SpawnOpponent("Opponent", {0.0f, 0.0f, 4.0f});
    // The pickup is off to +x while the player is 10 m away along -z, so walking to one is plainly
    // not walking to the other.
    PropPickup* pickup = SpawnPickup("Pickup", "templates/hats/HammerHat.json", {6.0f, 0.0f, 4.0f});
    ASSERT_NE(pickup, nullptr);
    Frames(1);
    GameStart();
    Frames(2);
    ASSERT_EQ(opponent.ai->PropMoveTarget(), &pickup->sceneObject());
    // A hat from elsewhere on the way: it turns to fight the player instead...
    opponent.props->EquipProp(SpawnHat("templates/hats/FireHat.json"), true);
    ASSERT_TRUE(RunUntil([&] { return opponent.fighting->IsFighting(); }, 1.0f));
    // Half a second in the fight, so that the walk to the pickup has really been interrupted
    // before the hat is taken away.
    Frames(25);
    // ... until that hat is gone: the fight ends and clears the way it was heading.
    opponent.props->UnequipProp();
    Frames(1);
    ASSERT_FALSE(opponent.fighting->IsFighting());
    // The 8 seconds cover the way left to the pickup; arriving counts from 1 m.
    EXPECT_TRUE(RunUntil([&] { return glm::distance(opponent.Position(), pickup->transform().position()) < 1.0f; }, 8.0f))
        << "it walks on to the pickup it had chosen";
}

TEST_F(OpponentWorld, TheOpponentsHammerIsGoneAfterTheLandedHitsItsTemplatesStaminaPaysFor) {
    Fighter player = SpawnPlayer({0.0f, 0.0f, 0.0f});
    Fighter opponent = SpawnOpponent("Opponent", {0.0f, 0.0f, 1.2f});
    Hat* hammer = SpawnHat("templates/hats/HammerHat.json");
    ASSERT_NE(hammer, nullptr);
    // Rounded up, because a last hit still lands on a remainder smaller than its cost: a stamina
    // of 100 at 30 a hit would last 4 hits, the fourth paid with the final 10.
    const int landedHitsItLasts = static_cast<int>(std::ceil(hammer->HatStamina() / hammer->useStaminaAmount));
    const float hatDamage = hammer->hatDamage;  // the hat is destroyed once its stamina is spent
    Frames(1);
    opponent.props->EquipProp(hammer, true);
    std::vector<float> hits;
    // Counts hits on the player's side and only those caused by this opponent, so a swing that
    // misses adds nothing. The list is captured by reference and has to outlive the ticking below.
    player.life->onTakeDamageDelegate.add([&](float damage, bool, Entity* causer, const DamageParams&) {
        if (causer == opponent.entity) hits.push_back(damage);
    });
    GameStart();
    // An empty prop slot is the sign that the stamina ran out. The number of hits so far is
    // printed if the hat outlasts the 30 seconds.
    ASSERT_TRUE(RunUntil([&] { return opponent.props->GetProp() == nullptr; }, 30.0f)) << hits.size() << " hits";
    EXPECT_EQ(static_cast<int>(hits.size()), landedHitsItLasts);
    for (float damage : hits) EXPECT_FLOAT_EQ(damage, hatDamage);
    Frames(1);
    EXPECT_FALSE(opponent.fighting->IsFighting()) << "without a hat the fight is dropped";
}

// The brain is off after spawning in every case. GameStart turns it on unless the opponent's
// fields forbid that, and StopAI turns it off again after a start.
TEST_F(OpponentWorld, TheBrainFollowsGameStartAndStopAI) {
    struct Case {
        const char* fields;
        bool stopAfterStart;
        bool brainOn;
    };
    const std::vector<Case> cases = {
        {"", false, true},
        {"", true, false},
        {R"("startAIOnGameStart": false)", false, false},
    };
    for (const Case& c : cases) {
        Fighter opponent = SpawnOpponent("Opponent", {0.0f, 0.0f, 0.0f}, c.fields);
        Frames(1);
        EXPECT_FALSE(opponent.ai->startAI) << c.fields;
        GameStart();
        if (c.stopAfterStart) opponent.ai->StopAI();
        EXPECT_EQ(opponent.ai->startAI, c.brainOn) << c.fields << c.stopAfterStart;
        // Holds whether the brain is on or off: the hat rule asks for a hat, and none is given
        // here.
        EXPECT_EQ(opponent.ai->HatRuleAllowsFighting(), false) << "no hat yet";
        world.destroyImmediate(opponent.object);
        // The fixture's roster callback reads each listed fighter's life component, so an entry
        // left behind would point at a destroyed object on the next pass.
        roster.clear();
    }
}

TEST_F(OpponentWorld, PushbackFollowsTheKindOfHatThatHit) {
    struct Case {
        HatType type;
        float damage;
        float multiplier;
        bool tillEnded;
    };
    // Fire has no strength of its own and lasts until ended. Jump smash is a fixed 6.5, which the
    // two rows with damage 12 and 90 show. The other three are damage divided by 30, so an air
    // push of 60 gives 2.
    const std::vector<Case> cases = {
        {HatType::FireHat, 40.0f, 0.0f, true},
        {HatType::JumpSmashHat, 12.0f, 6.5f, false},
        {HatType::JumpSmashHat, 90.0f, 6.5f, false},
        {HatType::HammerHat, 25.0f, 25.0f / 30.0f, false},
        {HatType::AirPushHat, 60.0f, 2.0f, false},
        {HatType::DigHat, 50.0f, 50.0f / 30.0f, false},
    };
    for (const Case& c : cases) {
        const HatAIComponent::Pushback push = HatAIComponent::PushbackFor(c.type, c.damage);
        EXPECT_FLOAT_EQ(push.multiplier, c.multiplier) << HatTypeName(c.type);
        EXPECT_EQ(push.tillEnded, c.tillEnded) << HatTypeName(c.type);
    }
}

TEST_F(OpponentWorld, AHatsHitPushesTheOpponentAwayFromTheAttackerButFireAndParameterlessHitsDoNot) {
    Fighter attacker = SpawnOpponent("Attacker", {0.0f, 0.0f, 0.0f});
    // Opponents spawn in faction 1, so the attacker is moved to another one to be the victim's
    // enemy.
    attacker.object->getComponent<FactionComponent>()->factionIdx = 2;
    struct Case {
        const char* name;
        DamageParams params;
        bool pushed;
    };
    const std::vector<Case> cases = {
        {"hammer", HitBy(HatType::HammerHat), true},
        {"jump smash", HitBy(HatType::JumpSmashHat), true},
        {"fire", HitBy(HatType::FireHat), false},
        {"no parameters", DamageParams::None(), false},
    };
    for (const Case& c : cases) {
        Fighter victim = SpawnOpponent("Victim", {0.0f, 0.0f, 2.0f});
        Frames(2);
        // 30 damage makes the hammer's multiplier exactly 1. GameStart is not sent in this test,
        // so the victim does not walk by itself and any distance covered comes from the hit.
        victim.life->TakeDamage(30.0f, attacker.entity, c.params);
        // After 0.2 s a push is expected to be still running, so both the flag and the distance
        // can be read at once.
        Frames(10);
        EXPECT_EQ(victim.movement->IsBeingPushedBack(), c.pushed) << c.name;
        const float travelled = victim.Position().z - 2.0f;
        if (c.pushed) EXPECT_GT(travelled, 1e-3f) << c.name << ": away from the attacker, along +z";
        else EXPECT_NEAR(travelled, 0.0f, 1e-3f) << c.name;
        EXPECT_NEAR(victim.Position().x, 0.0f, 1e-3f) << c.name;
        world.destroyImmediate(victim.object);
        // The victim was the last one spawned, so removing the last entry leaves the attacker
        // listed.
        roster.pop_back();
    }
}

TEST_F(OpponentWorld, AKillingHitPushesNothing) {
    Fighter attacker = SpawnPlayer({0.0f, 0.0f, 0.0f});
    Fighter victim = SpawnOpponent("Victim", {0.0f, 0.0f, 2.0f});
    Frames(2);
    // One point more than the health left, so the hit is sure to kill. The same hat does push a
    // victim that survives.
    victim.life->TakeDamage(victim.life->Health() + 1.0f, attacker.entity, HitBy(HatType::HammerHat));
    Frames(1);
    EXPECT_FALSE(victim.life->IsAlive());
    EXPECT_FALSE(victim.movement->IsBeingPushedBack());
}

TEST_F(OpponentWorld, FirePushSpeedFallsWithTheDistanceFromThePlayerAndStopsBeyondFourMetres) {
    struct Case {
        float distance;  // metres, along +x from the player
        float speed;     // metres per second
    };
    // The near band includes 1.8 m and the far band ends just short of 4 m, where the push is
    // already zero. With a frame of 0.02 s the steps are 12.5 * 0.02 = 0.25 m and 4.5 * 0.02 =
    // 0.09 m.
    const std::vector<Case> cases = {
        {0.5f, 12.5f}, {1.8f, 12.5f}, {1.81f, 4.5f}, {3.99f, 4.5f}, {4.0f, 0.0f}, {7.0f, 0.0f},
    };
    // Away from the origin, so the result has to come from the offset between the two points and
    // not from a position in the world.
    const glm::vec3 player(1.0f, 0.0f, -2.0f);
    for (const Case& c : cases) {
        const glm::vec3 step = HatAIComponent::FirePushDisplacement(player, player + glm::vec3(c.distance, 0, 0), kFrame);
        EXPECT_NEAR(step.x, c.speed * kFrame, 1e-6f) << c.distance;
        EXPECT_EQ(step.y, 0.0f);
        EXPECT_EQ(step.z, 0.0f);
    }
    // A zero offset cannot be normalised, so this case has to yield no movement instead of an
    // invalid vector.
    EXPECT_EQ(HatAIComponent::FirePushDisplacement(player, player, kFrame), glm::vec3(0.0f)) << "same point: no direction";
}

TEST_F(OpponentWorld, OnlyThePlayersFireDrivesTheOpponentAwayAndOnlyForAShortWhileAfterTheLastHit) {
    Fighter player = SpawnPlayer({0.0f, 0.0f, 0.0f});
    Fighter other = SpawnOpponent("OtherOpponent", {-3.0f, 0.0f, 0.0f});
    Fighter opponent = SpawnOpponent("Opponent", {0.8f, 0.0f, 0.0f});
    Frames(2);
    // Another opponent's flame never sets the flag.
    opponent.life->TakeDamage(1.0f, other.entity, HitBy(HatType::FireHat));
    EXPECT_FALSE(opponent.ai->isBeingDamagedByPlayerFire);
    // Nor does the player's hit by another hat, or a flame without a causer.
    opponent.life->TakeDamage(1.0f, player.entity, HitBy(HatType::HammerHat));
    // A null causer is a valid call here: the damage has nobody to be compared with the player.
    opponent.life->TakeDamage(1.0f, nullptr, HitBy(HatType::FireHat));
    EXPECT_FALSE(opponent.ai->isBeingDamagedByPlayerFire);

    opponent.life->TakeDamage(1.0f, player.entity, HitBy(HatType::FireHat));
    ASSERT_TRUE(opponent.ai->isBeingDamagedByPlayerFire);
    // Taken after the earlier hits, so whatever they moved is not counted. The brain is not
    // started in this test, which means the fire push works without it.
    const float x0 = opponent.Position().x;
    Frames(3);
    // 0.8 to 1.55 m from the player: the near band's 12.5 m/s all the way.
    EXPECT_NEAR(opponent.Position().x - x0, 3 * kFrame * HatAIComponent::kNearFirePushSpeed, 0.02f);
    EXPECT_NEAR(opponent.Position().z, 0.0f, 1e-3f);
    // The flag clears once the hit is stopBeingDamagedByPlayerFireTime old; then it stays put.
    const int framesToExpire =
        static_cast<int>(std::ceil(opponent.ai->stopBeingDamagedByPlayerFireTime / kFrame + 1e-3f));
    // The 1e-3 lifts an exact multiple to the next frame: 0.5 s would be 25 frames and becomes 26.
    // The three frames run above have aged the hit as well, so the flag is well past its time
    // here.
    Frames(framesToExpire);
    EXPECT_FALSE(opponent.ai->isBeingDamagedByPlayerFire);
    // One more frame in the near band would add 0.25 m, so the 2 cm allowed below is enough to
    // show that the push has ended.
    const float settled = opponent.Position().x;
    Frames(10);
    EXPECT_NEAR(opponent.Position().x, settled, 0.02f);
}

TEST_F(OpponentWorld, TheNearestObjectIsTheStrictlyNearestAndTiesKeepTheEarlier) {
    Fighter opponent = SpawnOpponent("Opponent", {0.0f, 0.0f, 0.0f});
    // Makes a bare pickup without a hat, since the search needs no more than its position and
    // whether it is enabled. The world owns it; the pointer is good until the object is destroyed.
    auto at = [&](const char* name, glm::vec3 p) {
        SceneObject& o = world.createObject(name);
        o.transform().setPosition(p);
        return o.addComponent<PropPickup>();
    };
    PropPickup* five = at("Five", {5, 0, 0});
    PropPickup* twoA = at("TwoA", {0, 0, 2});
    PropPickup* twoB = at("TwoB", {-2, 0, 0});
    // An empty list is allowed and gives null.
    EXPECT_EQ(opponent.ai->GetNearestMB({}), nullptr);
    EXPECT_EQ(opponent.ai->GetNearestMB({five}), &five->sceneObject());
    EXPECT_EQ(opponent.ai->GetNearestMB({five, twoA, twoB}), &twoA->sceneObject());
    // TwoA and TwoB are both 2 m away, so swapping them in the list swaps the answer.
    EXPECT_EQ(opponent.ai->GetNearestMB({five, twoB, twoA}), &twoB->sceneObject());
    EXPECT_EQ(opponent.ai->GetNearestProp(), &twoA->sceneObject()) << "the first enabled";
    twoA->setEnabled(false);
    EXPECT_EQ(opponent.ai->GetNearestProp(), &twoB->sceneObject()) << "a disabled pickup is not offered";
    twoB->sceneObject().setActive(false);
    EXPECT_EQ(opponent.ai->GetNearestProp(), &five->sceneObject()) << "nor one on an inactive object";
    // TwoB is still inactive, so there is no tie here: TwoA wins with 2 m against 5 m.
    twoA->setEnabled(true);
    EXPECT_EQ(opponent.ai->GetNearestProp(), &twoA->sceneObject()) << "enabled again, it is offered again";
    world.destroyImmediate(&twoA->sceneObject());
    EXPECT_EQ(opponent.ai->GetNearestProp(), &five->sceneObject()) << "a destroyed pickup leaves the list";

    EXPECT_EQ(opponent.ai->GetNearestThrowable(), nullptr);
    SceneObject& crate = world.createObject("Crate");
    crate.transform().setPosition({0, 0, -3});
    auto* crateThrowable = crate.addComponent<Throwable>();
    SceneObject& rock = world.createObject("Rock");
    rock.transform().setPosition({1, 0, 1});
    auto* rockThrowable = rock.addComponent<Throwable>();
    // The rock is about 1.41 m away and the crate 3 m.
    EXPECT_EQ(opponent.ai->GetNearestThrowable(), rockThrowable);
    // Only the component goes and the rock's object stays in the world, so the search has to
    // depend on the component.
    world.destroyImmediate(rockThrowable);  // grabbed: no longer a free throwable
    EXPECT_EQ(opponent.ai->GetNearestThrowable(), crateThrowable);
}

TEST_F(OpponentWorld, TheNameLabelShowsTheFixedNameOrOneDrawnFromTheSession) {
    // The session serves as the source of names and is set as the instance by hand.
    SceneObject& sessionObject = world.createObject("Session");
    sessionObject.setActive(false);  // the name list only; no match flow
    auto* session = sessionObject.addComponent<SessionManager>();
    SessionManager::instance() = session;
    struct Case {
        const char* nameOverride;
        const char* shown;
        size_t namesLeft;
    };
    const std::vector<Case> cases = {{"Grumpy", "Grumpy", 1u}, {"", "Bruiser", 0u}};
    for (const Case& c : cases) {
        // Filled again for each case, because a drawn name is taken off the list: the second case
        // leaves it empty.
        session->enemyNames = {"Bruiser"};
        const std::string text = R"({"name": "Opponent", "template": "templates/fighter.json",
            "set": {"FactionComponent": {"factionIdx": 1}},
            "components": [{"type": "HatAIComponent", "nameOverride": ")" + std::string(c.nameOverride) +
                                 R"(", "nameText": "Label"}],
            "children": [{"name": "Label", "components": [{"type": "UiText", "text": "?"}]}]})";
        // Instantiated directly instead of through SpawnOpponent, so no roster entry has to be
        // removed after the object is destroyed.
        SceneObject* o = world.instantiate(*Template::fromText(text, "named.json"));
        ASSERT_NE(o, nullptr);
        Frames(1);
        EXPECT_EQ(o->transform().find("Label")->sceneObject().getComponent<ui::UiText>()->text, c.shown);
        EXPECT_EQ(session->enemyNames.size(), c.namesLeft) << "a fixed name draws none";
        world.destroyImmediate(o);
    }
}

// ---- the opponent's fire is rate-limited by its brain

TEST_F(OpponentWorld, AFireHatOnAnOpponentIsRateLimitedAndOnThePlayerIsNot) {
    Fighter player = SpawnPlayer({0.0f, 0.0f, 0.0f});
    Fighter opponent = SpawnOpponent("Opponent", {4.0f, 0.0f, 0.0f});
    // Both hats come from the same template, so a difference between them can only come from who
    // puts them on.
    auto* playersFire = dynamic_cast<FireHat*>(SpawnHat("templates/hats/FireHat.json"));
    auto* opponentsFire = dynamic_cast<FireHat*>(SpawnHat("templates/hats/FireHat.json"));
    ASSERT_NE(playersFire, nullptr);
    ASSERT_NE(opponentsFire, nullptr);
    Frames(1);
    player.props->EquipProp(playersFire, true);
    opponent.props->EquipProp(opponentsFire, true);
    // Read without a tick in between, so the flag has to be settled by the time EquipProp returns.
    EXPECT_FALSE(playersFire->useCooldown);
    EXPECT_TRUE(opponentsFire->useCooldown);
}

// ---- use and release by depletion type

TEST_F(OpponentWorld, WithinReachTheBrainStrikesOnceForEitherDiscreteHatAndHoldsAContinuousOneWhileClosingIn) {
    using D = HatStaminaDepletionType;
    // Each case expects one outcome: a single strike that is over within the tick, or a continuous
    // attack that keeps the hat in use.
    struct Case {
        D depletion;
        bool strikes;     // a single attack was requested (the cool-down started)
        bool continuous;  // a continuous attack runs
        bool heldAfter;   // the hat is in use at the end of the tick
    };
    const std::vector<Case> cases = {
        {D::DiscreetOnUse, true, false, false},
        {D::DiscreenOnUnUse, true, false, false},
        {D::ContinuousOnUse, false, true, true},
    };
    for (const Case& c : cases) {
        // Spawned anew for each case; this also hands the level manager the new player's
        // controller in place of the destroyed one.
        Fighter player = SpawnPlayer({0.0f, 0.0f, 0.0f});
        Fighter opponent = SpawnOpponent("Opponent", {0.0f, 0.0f, 1.2f});
        // A plain hat that differs between cases only in its depletion type. Its engagement
        // distance of 2 m already covers the 1.2 m between the fighters, so no long walk comes
        // first.
        const std::string hatText = R"({"name": "PlainHat", "components": [{"type": "Hat", "doAttack": true,
            "engagementDistance": 2, "hatStaminaDepletionType": ")" +
                                    std::string(c.depletion == D::DiscreetOnUse     ? "DiscreetOnUse"
                                                : c.depletion == D::DiscreenOnUnUse ? "DiscreenOnUnUse"
                                                                                    : "ContinuousOnUse") +
                                    R"("}]})";
        Hat* hat = world.instantiate(*Template::fromText(hatText, "plain-hat.json"))->getComponent<Hat>();
        Frames(1);
        opponent.props->EquipProp(hat, true);
        GameStart();
        ASSERT_TRUE(RunUntil([&] { return opponent.fighting->IsWithinEngagementDistance(); }, 1.0f));
        // Being within reach is only the condition; the brain gets one more frame to act on it.
        Frames(1);
        // A continuous attack can also leave CanAttack false, so the second half is needed to tell
        // a single strike from it.
        EXPECT_EQ(!opponent.fighting->CanAttack() && !opponent.fighting->DoingContinuousAttack(), c.strikes)
            << static_cast<int>(c.depletion);
        EXPECT_EQ(opponent.fighting->DoingContinuousAttack(), c.continuous) << static_cast<int>(c.depletion);
        // A discrete hat is used and released in one go and so is idle again here, even though its
        // attack did start.
        EXPECT_EQ(hat->IsBeingUsed(), c.heldAfter) << static_cast<int>(c.depletion);
        world.destroyImmediate(player.object);
        world.destroyImmediate(opponent.object);
        roster.clear();
    }
}

TEST_F(OpponentWorld, OutOfReachTheDigHatBurrowsAndTheFlameStops) {
    // Both opponents stand 6 m from the player on opposite sides, so each begins out of reach.
    Fighter player = SpawnPlayer({0.0f, 0.0f, 0.0f});
    Fighter digger = SpawnOpponent("Digger", {6.0f, 0.0f, 0.0f});
    Fighter flamer = SpawnOpponent("Flamer", {-6.0f, 0.0f, 0.0f});
    Hat* dig = SpawnHat("templates/hats/DigHat.json");
    Hat* fire = SpawnHat("templates/hats/FireHat.json");
    ASSERT_NE(dig, nullptr);
    ASSERT_NE(fire, nullptr);
    Frames(1);
    digger.props->EquipProp(dig, true);
    flamer.props->EquipProp(fire, true);
    // Lit by hand before the brain starts. Otherwise the flame would be out from the beginning,
    // and the final check would pass without the brain having stopped anything.
    flamer.props->UseProp();
    ASSERT_TRUE(fire->IsBeingUsed());
    GameStart();
    Frames(2);
    // These two conditions make the next check meaningful: the digger has a target and is still on
    // its way to it.
    ASSERT_TRUE(digger.fighting->IsFighting());
    ASSERT_FALSE(digger.fighting->IsWithinEngagementDistance());
    EXPECT_TRUE(dig->IsBeingUsed()) << "it burrows while it closes in";
    // The opponent's flame is rate-limited: the release comes once its cool-down allows.
    ASSERT_TRUE(RunUntil([&] { return !fire->IsBeingUsed(); }, 1.0f)) << "the flame stops out of reach";
}

// ---- the practice dummy

TEST_F(OpponentWorld, ThePracticeDummyTakesHitsAndNeitherFightsNorIsPushed) {
    // The dummy is the same fighter template with a Dummy component where opponents have a
    // HatAIComponent, and it does not choose targets.
    Fighter attacker = SpawnPlayer({0.0f, 0.0f, 0.0f});
    const std::string text = R"({"name": "Dummy", "template": "templates/fighter.json",
        "set": {"FactionComponent": {"factionIdx": 1}, "FightingComponent1": {"autoEvaluateTargets": false}},
        "components": [{"type": "Dummy"}]})";
    SceneObject* dummy = world.instantiate(*Template::fromText(text, "dummy.json"), glm::vec3(0, 0, 2), glm::quat(1, 0, 0, 0));
    ASSERT_NE(dummy, nullptr);
    Frames(1);
    // The component has to have found the Entity on its own object after the first frame.
    EXPECT_EQ(dummy->getComponent<Dummy>()->entity.get(), dummy->getComponent<Entity>());
    auto* life = dummy->getComponent<LifeComponent>();
    const float before = life->Health();
    life->TakeDamage(25.0f, attacker.entity, HitBy(HatType::HammerHat));
    // The same ten frames after which an opponent hit by a hammer is still being pushed, so a push
    // would show here.
    Frames(10);
    EXPECT_FLOAT_EQ(life->Health(), before - 25.0f);
    EXPECT_FALSE(dummy->getComponent<MovementComponent>()->IsBeingPushedBack());
    EXPECT_FALSE(dummy->getComponent<FightingComponent1>()->IsFighting());
    // Allows a centimetre for settling on the floor; a push would be along +z, away from the
    // attacker.
    EXPECT_LT(glm::distance(dummy->transform().position(), glm::vec3(0, 0, 2)), 1e-2f);
}
