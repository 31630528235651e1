// Two fighters from the shipped template on a floor: they find each other, walk up, stop at the
// engagement distance and trade blows through the attack clip's hit moment until one dies.

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "FightingFixture.h"

using namespace fightingtest;

namespace {

struct Duelist {
    Fighter f;
    float damage = 0.0f;
    float firstAttackDelay = 0.0f;  // seconds after engaging before this side swings
    std::vector<float> swings;      // world seconds of accepted DoAttack calls
    std::vector<float> hits;        // world seconds of dealt attacks
    std::vector<float> clipStarts;  // world seconds at which the animator entered DoAttack
    bool inAttack = false;
    std::set<std::string> states;   // animator states seen
    int stops = 0;
};

/// Seconds the attack clip has played, whether it is the current state or blending in.
float AttackClipSeconds(const anim::Animator& a) {
    if (a.currentStateName() == "DoAttack") return a.currentStateNormalizedTime() * a.currentClipLength();
    return 0.0f;  // blending in: started this frame at the latest
}

}  // namespace

TEST_F(ArenaWorld, TwoFightersCloseInStopAtTheEngagementDistanceAndTradeBlowsUntilOneDies) {
    Duelist red;
    red.f = Instantiate("Red", 1, {-3, 0, 0}, 90.0f);
    Duelist blue;
    blue.f = Instantiate("Blue", 2, {3, 0, 0}, -90.0f);
    const float cooldown = 2.0f;  // seconds: a swing and the hit reaction fit between blows
    red.damage = 40.0f;
    blue.damage = 20.0f;
    blue.firstAttackDelay = 1.0f;  // so the two never swing at once
    for (Duelist* d : {&red, &blue}) {
        d->f.fighting->attackCooldownTime = cooldown;
        d->f.fighting->onAttack.addListener([d, this](bool) { d->hits.push_back(float(world.time().time)); });
        d->f.fighting->onStopFighting.addListener([d] { ++d->stops; });
    }
    Roster({red.f, blue.f});
    const float speed = red.f.mode()->MovementSpeed();
    const float engagement = red.f.fighting->EngagementDistance();

    // They perceive each other and start to close in.
    Frames(1);
    ASSERT_TRUE(red.f.fighting->IsFighting());
    ASSERT_TRUE(blue.f.fighting->IsFighting());
    EXPECT_EQ(red.f.fighting->CurrentMainTarget(), blue.f.entity);
    EXPECT_EQ(blue.f.fighting->CurrentMainTarget(), red.f.entity);
    const float startDistance = Distance(red.f, blue.f);
    const int approachFrames = 25;
    Frames(approachFrames);
    EXPECT_NEAR(Distance(red.f, blue.f), startDistance - 2.0f * speed * approachFrames * kFrame, 0.03f);
    EXPECT_EQ(red.f.animator->currentStateName(), "Moving");

    // They stop at the engagement distance.
    int guard = 0;
    while (!(red.f.fighting->IsWithinEngagementDistance() && blue.f.fighting->IsWithinEngagementDistance()) && ++guard < 200)
        Frames(1);
    const float engagedAt = float(world.time().time);
    const float engagedDistance = Distance(red.f, blue.f);
    EXPECT_LT(engagedDistance, engagement);
    EXPECT_GT(engagedDistance, engagement - 2.0f * speed * kFrame - 0.01f);
    EXPECT_NEAR(engagedAt, (startDistance - engagement) / (2.0f * speed), 3 * kFrame);
    EXPECT_EQ(red.f.fighting->CurrentTriggerNearbyEntities(), std::vector<Entity*>{blue.f.entity})
        << "inside the 3 m perception volume";

    // Each swings whenever its cooldown allows (an opponent's brain would do the same).
    const float until = engagedAt + 7.0f;
    while (float(world.time().time) < until) {
        for (Duelist* d : {&red, &blue}) {
            const float now = float(world.time().time);
            if (now >= engagedAt + d->firstAttackDelay && d->f.fighting->IsWithinEngagementDistance() &&
                d->f.fighting->DoAttack(d->damage, 0, false, DamageParams{}))
                d->swings.push_back(now);
        }
        Frames(1);
        for (Duelist* d : {&red, &blue}) {
            d->states.insert(std::string(d->f.animator->currentStateName()));
            d->states.insert(std::string(d->f.animator->nextStateName()));
            const bool inAttack = d->f.animator->currentStateName() == "DoAttack" || d->f.animator->nextStateName() == "DoAttack";
            // The clip started during this frame: (frame end - its time into the clip).
            if (inAttack && !d->inAttack) d->clipStarts.push_back(float(world.time().time) - AttackClipSeconds(*d->f.animator));
            d->inAttack = inAttack;
        }
    }
    EXPECT_NEAR(Distance(red.f, blue.f), engagedDistance, 0.02f) << "nobody walks while engaged";

    // Red needs ceil(100 / 40) = 3 blows; Blue lands one every cooldown from its first swing
    // until Red's third blow, 0.3 s (the clip's event) after Red's third swing.
    const float hitMoment = 0.3f;
    const int redBlows = static_cast<int>(std::ceil(100.0f / red.damage));
    const float blueDiesAt = (redBlows - 1) * cooldown + hitMoment;
    int blueBlows = 0;
    for (float t = blue.firstAttackDelay + hitMoment; t < blueDiesAt; t += cooldown) ++blueBlows;
    ASSERT_EQ(red.hits.size(), static_cast<size_t>(redBlows));
    ASSERT_EQ(blue.hits.size(), static_cast<size_t>(blueBlows));
    for (Duelist* d : {&red, &blue})
        for (size_t i = 0; i < d->hits.size(); ++i) {
            ASSERT_LT(i, d->clipStarts.size());
            EXPECT_NEAR(d->hits[i] - d->clipStarts[i], hitMoment, kFrame + 0.001f) << "blow " << i << " lands at the clip's event";
            if (i > 0) {
                EXPECT_NEAR(d->swings[i] - d->swings[i - 1], cooldown, 2 * kFrame) << "cooldown between swings";
            }
        }

    EXPECT_FLOAT_EQ(red.f.life->Health(), 100.0f - blueBlows * blue.damage);
    EXPECT_TRUE(red.f.life->IsAlive());
    EXPECT_FALSE(blue.f.life->IsAlive());
    EXPECT_FLOAT_EQ(blue.f.life->Health(), 0.0f);

    // Hit and defeat states; the dead one stays defeated.
    EXPECT_TRUE(red.states.count("DoAttack"));
    EXPECT_TRUE(red.states.count("TakeDamage"));
    EXPECT_TRUE(blue.states.count("TakeDamage"));
    EXPECT_EQ(blue.f.animator->currentStateName(), "DoDefeat");
    EXPECT_FALSE(red.states.count("DoDefeat"));

    // The loser is gone from the winner's sets; both fights ended once.
    EXPECT_FALSE(red.f.fighting->IsFighting());
    EXPECT_EQ(red.f.fighting->CurrentTargetCount(), 0);
    EXPECT_FALSE(red.f.fighting->IsPerceived(blue.f.entity));
    EXPECT_EQ(red.f.fighting->CurrentMainTarget(), nullptr);
    EXPECT_FALSE(blue.f.fighting->IsFighting());
    EXPECT_EQ(red.stops, 1);
    EXPECT_EQ(blue.stops, 1);
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
}

TEST_F(ArenaWorld, FightersOfTheSameFactionNeverFight) {
    Fighter a = Instantiate("A", 4, {-1, 0, 0}, 90.0f);
    Fighter b = Instantiate("B", 4, {1, 0, 0}, -90.0f);
    Roster({a, b});
    const glm::vec3 aStart = a.position();
    Frames(100);
    for (const Fighter* f : {&a, &b}) {
        EXPECT_FALSE(f->fighting->IsFighting());
        EXPECT_TRUE(f->fighting->PerceivedTargets().empty());
        EXPECT_TRUE(f->fighting->CurrentTriggerNearbyEntities().empty()) << "inside each other's volume, ignored";
        EXPECT_FLOAT_EQ(f->life->Health(), 100.0f);
    }
    EXPECT_NEAR(glm::length(a.position() - aStart), 0.0f, 0.01f);
    EXPECT_TRUE(log.texts(LogLevel::Error).empty());
}
