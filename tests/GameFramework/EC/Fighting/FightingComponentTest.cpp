/*
 * Drives fighting components through perceiving, gaining and losing targets, single and continuous
 * attacks, cooldowns, and the events that end a fight. The usual order is to spawn the fighters,
 * run one frame, perceive a target and then start fighting it, since a fight with an unperceived
 * target is refused. A single attack has two halves: DoAttack accepts the request and Attack()
 * plays the clip's hit moment, which the tests call by hand. Frames() moves time on in fixed
 * ticks, which is what cooldowns, continuous damage and movement checks depend on.
 */
#include <string>
#include <vector>

#include "FightingFixture.h"

using namespace fightingtest;

namespace {
/// Counts a fighter's start and stop notifications and its attacks (true = continuous tick).
struct FightLog {
    int starts = 0;
    int stops = 0;
    std::vector<bool> attacks;
    // The listeners keep a pointer to this log, so it must stay in place for as long as the
    // fighter can still notify. Only notifications after this call are counted.
    void Listen(FightingComponent1& f) {
        f.onStartFighting.addListener([this] { ++starts; });
        f.onStopFighting.addListener([this] { ++stops; });
        f.onAttack.addListener([this](bool continuous) { attacks.push_back(continuous); });
    }
};
}  // namespace

TEST_F(FightingWorld, RefusedPerceptionAndUnperceivedFightsLogTheirLinesAndChangeNothing) {
    Fighter red = Spawn("Red", 1);
    Fighter redMate = Spawn("RedMate", 1);
    Fighter blue = Spawn("Blue", 2);
    Frames(1);

    // Each action is a call that must be refused, paired with the one error line it logs. The
    // lambdas refer to the fighters above by reference, so they run only while those are in scope.
    struct Case {
        const char* what;
        std::function<void()> act;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"self", [&] { red.fighting->PerceiveTarget(red.entity); }, "Cannot perceive self as a target: Red!"},
        {"same faction", [&] { red.fighting->PerceiveTarget(redMate.entity); },
         "Cannot perceive RedMateas a target for Red as they have the same faction!"},
        {"unperceived", [&] { red.fighting->StartFighting(blue.entity); },
         "Red tried to StartFighting without perceiving target Blue!"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so that the comparison proves exactly one line came from this
        // action alone.
        log.clear();
        c.act();
        EXPECT_EQ(log.texts(LogLevel::Error), std::vector<std::string>{c.error}) << c.what;
        EXPECT_TRUE(red.fighting->PerceivedTargets().empty()) << c.what;
        EXPECT_FALSE(red.fighting->IsFighting()) << c.what;
        EXPECT_EQ(red.fighting->CurrentTargetCount(), 0) << c.what;
    }
}

TEST_F(FightingWorld, FighterWalksToItsTargetPausesInsideTheEngagementDistanceAndResumesWhenItStepsBack) {
    Fighter hunter = Spawn("Hunter", 1, {0, 0, 0}, 0.0f, [](FightingComponent1& f) {
        f.autoControlMovement = true;
        f.engagementDistance = 1.5f;
    });
    Fighter prey = Spawn("Prey", 2, {0, 0, 1.6f});
    Frames(1);
    // Perceiving has to come first; StartFighting on an unperceived target only logs an error.
    hunter.fighting->PerceiveTarget(prey.entity);
    hunter.fighting->StartFighting(prey.entity);
    ASSERT_TRUE(hunter.fighting->IsFighting());
    ASSERT_TRUE(hunter.mode()->IsMovementInProgress());

    struct Step {
        float preyZ;  // metres from the hunter
        bool canMove;
        bool within;
    };
    // The limit is 1.5: at 1.6 the hunter may move, at 1.4 it is inside and must stand, and at 2.0
    // it may move again without a new StartFighting call.
    for (const Step& s : {Step{1.6f, true, false}, Step{1.4f, false, true}, Step{2.0f, true, false}}) {
        prey.object->transform().setPosition({0, 0, s.preyZ});
        // The distance is evaluated during a tick, so the moved prey is noticed only after a
        // frame.
        Frames(1);
        EXPECT_EQ(hunter.mode()->CanMove(), s.canMove) << "at " << s.preyZ;
        EXPECT_EQ(hunter.fighting->IsWithinEngagementDistance(), s.within) << "at " << s.preyZ;
    }
}

TEST_F(FightingWorld, SingleAttackWaitsForTheCooldownAndDealsOnlyAtTheHitMoment) {
    Fighter a = Spawn("A", 1, {0, 0, 0}, 0.0f, [](FightingComponent1& f) { f.attackCooldownTime = 1.0f; });
    Fighter b = Spawn("B", 2, {0, 0, 1});
    Frames(1);
    a.fighting->PerceiveTarget(b.entity);
    a.fighting->StartFighting(b.entity);

    // Acceptance starts the swing and the cooldown, but no health changes until the hit moment.
    ASSERT_TRUE(a.fighting->DoAttack(0, true));
    EXPECT_FLOAT_EQ(b.life->Health(), 100.0f) << "starting an attack deals nothing";
    a.fighting->Attack();  // the clip's hit moment
    EXPECT_FLOAT_EQ(b.life->Health(), 100.0f - a.fighting->defaultAttackDamage);

    // Cooling down: refused, nothing changes. The timer counts whole ticks up to 1 s.
    const int ticksToReady = static_cast<int>(std::ceil(a.fighting->attackCooldownTime / kFrame - 1e-3f));
    // A frame is 0.02 s, so 1 s takes 50 ticks; the 1e-3 keeps a quotient slightly above 50 from
    // rounding up to 51. After 48 ticks the fighter is still cooling down, and three more make 51,
    // so the checks stay a tick or more away from the exact end.
    Frames(ticksToReady - 2);
    EXPECT_FALSE(a.fighting->DoAttack(0, true));
    EXPECT_FALSE(a.fighting->CanAttack());
    Frames(3);
    EXPECT_TRUE(a.fighting->CanAttack());
    // This overload carries its own damage. The blow costs 7 in place of the default damage, not
    // on top of it.
    EXPECT_TRUE(a.fighting->DoAttack(7.0f, 0, true, DamageParams{}));
    a.fighting->Attack();
    EXPECT_FLOAT_EQ(b.life->Health(), 100.0f - a.fighting->defaultAttackDamage - 7.0f);
}

TEST_F(FightingWorld, EachAcceptedRequestPaysForExactlyOneBlow) {
    // A zero cooldown lets requests follow each other a frame apart, so what limits the blows here
    // is the pending request and not the timer.
    Fighter a = Spawn("A", 1, {0, 0, 0}, 0.0f, [](FightingComponent1& f) { f.attackCooldownTime = 0.0f; });
    Fighter b = Spawn("B", 2, {0, 0, 1});
    Frames(1);
    FightLog fights;
    fights.Listen(*a.fighting);
    a.fighting->PerceiveTarget(b.entity);
    a.fighting->StartFighting(b.entity);

    // With no accepted request pending, a hit moment deals no damage and sends no notification.
    a.fighting->Attack();  // a hit moment nobody asked for: a clip played for another reason
    EXPECT_FLOAT_EQ(b.life->Health(), 100.0f);
    EXPECT_TRUE(fights.attacks.empty()) << "no blow, so no hat is charged";

    ASSERT_TRUE(a.fighting->DoAttack(10.0f, 0, true, DamageParams{}));
    EXPECT_TRUE(a.fighting->HasPendingAttack());
    a.fighting->Attack();
    // The first hit moment used up the request, so this one finds nothing pending: health falls by
    // 10 once and one attack is reported.
    a.fighting->Attack();  // a second event in the same clip
    EXPECT_FLOAT_EQ(b.life->Health(), 90.0f);
    EXPECT_EQ(fights.attacks, std::vector<bool>{false});

    Frames(1);  // the cool-down of 0 s ends at the next tick
    ASSERT_TRUE(a.fighting->DoAttack(10.0f, 0, true, DamageParams{}));
    Frames(1);  // cooled down again before the swing's hit moment (a long clip)
    // The rate is 0, so the continuous attack takes no health itself. Health staying at 90 after
    // the hit moment therefore shows that the pending blow of 10 was dropped.
    ASSERT_TRUE(a.fighting->StartContinuousAttack(0.0f, DamageParams{}));
    EXPECT_FALSE(a.fighting->HasPendingAttack()) << "a continuous attack replaces the pending swing";
    a.fighting->Attack();
    EXPECT_FLOAT_EQ(b.life->Health(), 90.0f);
}

TEST_F(FightingWorld, ContinuousAttackDealsItsRateTimesTheTickToTheMainTargetEveryTick) {
    Fighter a = Spawn("A", 1);
    Fighter b = Spawn("B", 2, {0, 0, 1});
    Frames(1);
    FightLog fights;
    fights.Listen(*a.fighting);
    a.fighting->PerceiveTarget(b.entity);
    a.fighting->StartFighting(b.entity);

    ASSERT_TRUE(a.fighting->StartContinuousAttack(50.0f, DamageParams{}));
    EXPECT_TRUE(a.animator->getBool("ContinuousAttack"));
    // Each tick costs 50 * 0.02 = 1 health, so ten ticks leave about 90. The check allows a small
    // error because the damage is added up in floats.
    Frames(10);
    EXPECT_NEAR(b.life->Health(), 100.0f - 10 * 50.0f * kFrame, 1e-3f);  // 1 per tick
    // One notification per tick, each marked as continuous.
    EXPECT_EQ(fights.attacks, std::vector<bool>(10, true));

    EXPECT_TRUE(a.fighting->StopContinuousAttack());
    EXPECT_FALSE(a.animator->getBool("ContinuousAttack"));
    EXPECT_FALSE(a.fighting->CanAttack()) << "the cooldown starts when it stops";
    // More frames after the stop must add nothing to the ten attacks already heard.
    Frames(3);
    EXPECT_EQ(fights.attacks.size(), 10u);
}

TEST_F(FightingWorld, AttacksWithoutAnyoneToHitLogUnlessTheyMayBeSilent) {
    struct Case {
        bool onAllTargets;
        bool silent;
        // The level whose lines are read. In the silent rows it is the level the matching loud row
        // logs at, so an empty result means that row's line did not appear.
        LogLevel level;
        std::string line;  // empty: nothing logged
        // Only the loud all-targets case ends before the notification. The loud single-target case
        // warns but still reports its attack.
        size_t attacksHeard;
    };
    const std::vector<Case> cases = {
        {true, false, LogLevel::Error, "No targets to perform attack on!", 0},
        {false, false, LogLevel::Warning, "Attack tried to be performed on invalid target!", 1},
        {true, true, LogLevel::Error, "", 1},
        {false, true, LogLevel::Warning, "", 1},
    };
    int n = 0;
    for (const Case& c : cases) {
        Fighter loner = Spawn("Loner" + std::to_string(n++), 1, {0, 0, 0}, 0.0f, [&](FightingComponent1& f) {
            // Lets DoAttack be accepted although no fight was started, so that the attack reaches
            // the point where a target is needed.
            f.canAttackWhileNotFighting = true;
            f.performAttacksOnAllTargets = c.onAllTargets;
            f.canAttackWithoutTargets = c.silent;
        });
        Frames(1);
        FightLog fights;
        fights.Listen(*loner.fighting);
        // Drops whatever spawning and the first frame logged, leaving only the attack's own lines.
        log.clear();
        ASSERT_TRUE(loner.fighting->DoAttack(0, true));
        loner.fighting->Attack();
        // An empty line means an empty list, not a list holding one empty string.
        const std::vector<std::string> expected = c.line.empty() ? std::vector<std::string>{} : std::vector{c.line};
        EXPECT_EQ(log.texts(c.level), expected) << "all targets " << c.onAllTargets << ", silent " << c.silent;
        EXPECT_EQ(fights.attacks.size(), c.attacksHeard);
    }
}

TEST_F(FightingWorld, WhenTheMainTargetDiesAnotherTargetTakesOverAndTheLastDeathStopsTheFightOnce) {
    Fighter a = Spawn("A", 1);
    Fighter b = Spawn("B", 2, {0, 0, 1});
    Fighter c = Spawn("C", 3, {0, 0, 2});
    Frames(1);
    FightLog fights;
    fights.Listen(*a.fighting);
    a.fighting->PerceiveTarget(b.entity);
    a.fighting->PerceiveTarget(c.entity);
    a.fighting->StartFighting(b.entity);
    // Adding a target during a fight keeps the present main one; C only stands ready to take over.
    a.fighting->AddATarget(c.entity);
    ASSERT_EQ(a.fighting->CurrentMainTarget(), b.entity);

    b.life->Die(nullptr);
    // The takeover happens inside Die(), without a frame in between. The dead fighter also leaves
    // the perceived list, while the fight goes on and no stop is reported.
    EXPECT_EQ(a.fighting->CurrentMainTarget(), c.entity);
    EXPECT_TRUE(a.fighting->IsFighting());
    EXPECT_FALSE(a.fighting->IsPerceived(b.entity));
    EXPECT_EQ(fights.stops, 0);

    c.life->Die(nullptr);
    EXPECT_FALSE(a.fighting->IsFighting());
    EXPECT_EQ(a.fighting->CurrentMainTarget(), nullptr) << "a removed target never stays the main one";
    EXPECT_EQ(a.fighting->CurrentTargetCount(), 0);
    EXPECT_EQ(fights.stops, 1) << "the death handler removes the target twice; the fight stops once";
    // Later ticks must not report the same end of the fight again.
    Frames(3);
    EXPECT_EQ(fights.stops, 1);
}

TEST_F(FightingWorld, RemovingTargetsOfAFighterThatIsNotFightingStopsNothing) {
    Fighter a = Spawn("A", 1);
    Fighter b = Spawn("B", 2, {0, 0, 1});
    Frames(1);
    FightLog fights;
    fights.Listen(*a.fighting);
    a.fighting->PerceiveTarget(b.entity);
    // The first target becomes the main one even though no fight has started, so there is
    // something to remove below.
    a.fighting->AddATarget(b.entity);  // a target without a fight
    ASSERT_EQ(a.fighting->CurrentMainTarget(), b.entity);

    // Removing the target, stopping, and the target's death are three paths that could each report
    // a stop. None may, because no fight was running.
    a.fighting->RemoveATarget(b.entity);
    a.fighting->StopFighting();
    b.life->Die(nullptr);
    EXPECT_EQ(fights.stops, 0);
    EXPECT_EQ(a.fighting->CurrentMainTarget(), nullptr);
}

TEST_F(FightingWorld, DestroyedFirstTargetIsSkippedWhenTheMainTargetIsRemoved) {
    Fighter a = Spawn("A", 1);
    Fighter main = Spawn("Main", 2, {0, 0, 1});
    Fighter gone = Spawn("Gone", 3, {0, 0, 2});
    Fighter next = Spawn("Next", 4, {0, 0, 3});
    Frames(1);
    // All three are perceived up front, so each can be made a target.
    for (const Fighter* f : {&main, &gone, &next}) a.fighting->PerceiveTarget(f->entity);
    a.fighting->StartFighting(main.entity);
    a.fighting->AddATarget(gone.entity);
    a.fighting->AddATarget(next.entity);
    // Leaves a destroyed entry between the main target and the next live one in the order they
    // were added.
    world.destroy(gone.object);
    Frames(1);  // destruction happens at the end of the frame

    // The successor must be the first target still alive: Gone is passed over and Next takes its
    // place. The count of 1 shows that the destroyed entry is not counted either.
    a.fighting->RemoveATarget(main.entity);
    EXPECT_EQ(a.fighting->CurrentMainTarget(), next.entity);
    EXPECT_TRUE(a.fighting->IsFighting());
    EXPECT_EQ(a.fighting->CurrentTargetCount(), 1);
}

TEST_F(FightingWorld, AFighterThatDiesLeavesTheFightOnce) {
    Fighter a = Spawn("A", 1, {0, 0, 0}, 1.0f, [](FightingComponent1& f) { f.autoControlMovement = true; });
    Fighter b = Spawn("B", 2, {0, 0, 5});
    Frames(1);
    FightLog fights;
    fights.Listen(*a.fighting);
    a.fighting->PerceiveTarget(b.entity);
    a.fighting->StartFighting(b.entity);
    ASSERT_TRUE(a.mode()->IsMovementInProgress());

    // The fighter itself dies here, not its target: its targets are cleared and its walk ends as
    // well as the fight.
    a.life->Die(nullptr);
    Frames(2);
    EXPECT_FALSE(a.fighting->IsFighting());
    EXPECT_EQ(a.fighting->CurrentTargetCount(), 0);
    EXPECT_FALSE(a.mode()->IsMovementInProgress());
    // Two frames have run since the death, so a second stop from a later tick would be counted
    // here.
    EXPECT_EQ(fights.stops, 1);
    EXPECT_FALSE(a.fighting->DoAttack(0, true)) << "no fight, no attack";

    a.fighting->Attack();  // a hit moment reached after death deals nothing
    EXPECT_FLOAT_EQ(b.life->Health(), 100.0f);
}

TEST_F(FightingWorld, PausingTheGameEndsTheFight) {
    Fighter a = Spawn("A", 1);
    Fighter b = Spawn("B", 2, {0, 0, 1});
    Frames(1);
    a.fighting->PerceiveTarget(b.entity);
    a.fighting->StartFighting(b.entity);
    // Pausing is set on the game, not on a fighter. CanFight() answers false at once, while the
    // running fight is checked only after the next frame.
    GameFramework::GameState::SetPaused(true);
    EXPECT_FALSE(a.fighting->CanFight());
    Frames(1);
    EXPECT_FALSE(a.fighting->IsFighting());
    a.fighting->StartFighting(b.entity);
    EXPECT_FALSE(a.fighting->IsFighting()) << "nobody starts a fight while paused";
}

TEST_F(FightingWorld, NearestEntityPrefersTheEarlierOfEqualDistances) {
    Fighter self = Spawn("Self", 1);
    Fighter far = Spawn("Far", 2, {5, 0, 0});
    Fighter first = Spawn("First", 2, {0, 0, 2});
    Fighter second = Spawn("Second", 2, {-2, 0, 0});
    Frames(1);
    // First and Second are both at distance 2 and Far is at 5. The tie goes to First because it
    // stands earlier in the list passed in.
    EXPECT_EQ(self.fighting->FindNearestEntity({far.entity, first.entity, second.entity}), first.entity);
    // An empty list is valid input and gives null.
    EXPECT_EQ(self.fighting->FindNearestEntity({}), nullptr);
}

TEST_F(FightingWorld, IdleFighterChoosesTheEnemyFewestAreFightingAndTheEarlierOnATie) {
    auto autoPick = [](FightingComponent1& f) { f.autoEvaluateTargets = true; };
    Fighter busy = Spawn("Busy", 2, {0, 0, 3});
    Fighter quiet = Spawn("Quiet", 3, {0, 0, 6});
    Fighter quieter = Spawn("Quieter", 4, {0, 0, 9});
    Fighter mate = Spawn("Mate", 1, {0, 0, -3});
    Fighter attacker = Spawn("Attacker", 5, {3, 0, 0});
    Frames(1);
    // Two fight Busy, one fights Quiet, nobody fights Quieter.
    attacker.fighting->PerceiveTarget(busy.entity);
    attacker.fighting->StartFighting(busy.entity);
    mate.fighting->PerceiveTarget(busy.entity);
    mate.fighting->StartFighting(busy.entity);
    busy.fighting->PerceiveTarget(quiet.entity);
    busy.fighting->StartFighting(quiet.entity);

    Fighter chooser = Spawn("Chooser", 1, {0, 0, 0}, 0.0f, autoPick);
    // The roster's order matters, since it settles ties. It also contains the chooser itself and
    // its own faction mate, neither of which may be picked.
    Roster({mate, busy, quiet, quieter, chooser});
    Frames(1);
    // Busy has two opponents, Quiet one and Quieter none, so Quieter wins although it is the
    // farthest away. Mate has none either and is listed first, so only the shared faction rules it
    // out.
    EXPECT_EQ(chooser.fighting->CurrentMainTarget(), quieter.entity);

    // Quieter is now fought by Chooser: Quiet (one) and Quieter (one) tie; Quiet came first.
    Fighter second = Spawn("Second", 1, {0, 0, 1}, 0.0f, autoPick);
    Roster({mate, busy, quiet, quieter, chooser, second});
    Frames(1);
    // Chooser's pick raised Quieter to one opponent, level with Quiet, and Quiet is earlier in the
    // roster.
    EXPECT_EQ(second.fighting->CurrentMainTarget(), quiet.entity);
    EXPECT_NE(second.fighting->CurrentMainTarget(), mate.entity);
}

TEST_F(FightingWorld, FighterTargetedByANearerAttackerSwitchesToIt) {
    auto autoPick = [](FightingComponent1& f) { f.autoEvaluateTargets = true; };
    Fighter a = Spawn("A", 1, {0, 0, 0}, 0.0f, autoPick);
    Fighter farEnemy = Spawn("Far", 2, {0, 0, 8});
    Fighter nearEnemy = Spawn("Near", 3, {0, 0, 2});
    Frames(1);
    a.fighting->PerceiveTarget(farEnemy.entity);
    a.fighting->StartFighting(farEnemy.entity);
    int targeted = 0;
    // Added after A has started its own fight, so the count covers only Near's attack on A.
    a.fighting->onTargetedBySomeone.addListener([&] { ++targeted; });

    nearEnemy.fighting->PerceiveTarget(a.entity);
    nearEnemy.fighting->StartFighting(a.entity);
    EXPECT_EQ(targeted, 1);
    // The switch happens within Near's StartFighting call, with no frame run: Near is at distance
    // 2 and the old main target at 8.
    EXPECT_EQ(a.fighting->CurrentMainTarget(), nearEnemy.entity);
    // Switching changes only which target is the main one; the farther enemy stays in the fight as
    // a target.
    EXPECT_TRUE(a.fighting->IsTarget(farEnemy.entity));
}
