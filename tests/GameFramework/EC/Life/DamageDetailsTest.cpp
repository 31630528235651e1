/*
 * Builds damage for an attacker and a receiver, applies it, and checks both sides through their
 * health and their take-damage subscribers. Fighters come from the shared fixture, and a frame
 * must run after spawning so that their components are initialised before anything hits them. The
 * tests cover which side is hurt and who is named as the causer, the parameters handed to both
 * sides, and sides that can no longer be hurt.
 */
#include "GameFramework/EC/Life/DamageDetails.h"

#include "LifeTestFixture.h"

using namespace engine;
using namespace GameFramework::EC;
using lifetest::Fighter;
using lifetest::LifeWorld;

namespace {
// What one fighter's subscriber heard. The causer is compared only when count is not 0, since an
// unheard Taken keeps its null.
struct Taken {
    float damage = 0.0f;
    Entity* causer = nullptr;
    int count = 0;
};
}  // namespace

TEST_F(LifeWorld, DamageDetailsDealEachSideWhatItsConstructorSays) {
    struct Case {
        const char* name;
        bool twoSided;
        float a, b;      // one-sided: damage and (b != 0) = to attacker; two-sided: to attacker, to receiver
        float attackerHealth, receiverHealth;
    };
    const Case cases[] = {
        {"one-sided to the receiver", false, 10.0f, 0.0f, 100.0f, 90.0f},
        {"one-sided to the attacker", false, 10.0f, 1.0f, 90.0f, 100.0f},
        {"one-sided of nothing", false, 0.0f, 0.0f, 100.0f, 100.0f},
        {"two-sided", true, 5.0f, 10.0f, 95.0f, 90.0f},
        {"two-sided, attacker spared", true, 0.0f, 10.0f, 100.0f, 90.0f},
        {"two-sided, negative amounts ignored", true, -5.0f, -10.0f, 100.0f, 100.0f},
    };
    for (const Case& c : cases) {
        Fighter attacker = spawn("Attacker");
        Fighter receiver = spawn("Receiver");
        frames(1);
        Taken toAttacker, toReceiver;
        // The subscriber holds a reference to its Taken, which ends with the loop pass while the
        // fighters stay in the world, so nothing may damage these fighters in a later pass.
        auto record = [](Taken& t) {
            return [&t](float d, bool, Entity* causer, const DamageParams&) {
                t.damage = d;
                t.causer = causer;
                ++t.count;
            };
        };
        attacker.life->onTakeDamageDelegate.add(record(toAttacker));
        receiver.life->onTakeDamageDelegate.add(record(toReceiver));

        // The type of the fourth argument picks the constructor: a float makes the damage
        // two-sided, while the bool from c.b != 0.0f makes it one-sided and says whether the
        // attacker is the target.
        DamageDetails details = c.twoSided ? DamageDetails(attacker.entity, receiver.entity, c.a, c.b)
                                           : DamageDetails(attacker.entity, receiver.entity, c.a, c.b != 0.0f);
        details.ApplyDamage();
        details.ApplyDamage();  // applies once

        // Set even when no side was hurt, as in the cases with zero or negative amounts.
        EXPECT_TRUE(details.applied) << c.name;
        EXPECT_FLOAT_EQ(attacker.life->Health(), c.attackerHealth) << c.name;
        EXPECT_FLOAT_EQ(receiver.life->Health(), c.receiverHealth) << c.name;
        // A side whose health stays at 100 must not be told at all, so a zero or negative amount
        // may not arrive as a hit of 0.
        EXPECT_EQ(toAttacker.count, c.attackerHealth < 100.0f ? 1 : 0) << c.name;
        EXPECT_EQ(toReceiver.count, c.receiverHealth < 100.0f ? 1 : 0) << c.name;
        if (toReceiver.count) {
            EXPECT_EQ(toReceiver.causer, attacker.entity) << c.name;
        }
        if (toAttacker.count) {
            EXPECT_EQ(toAttacker.causer, receiver.entity) << c.name;
        }
    }
}

TEST_F(LifeWorld, DamageDetailsCarryTheirObjectsToBothSides) {
    Fighter attacker = spawn("Attacker");
    Fighter receiver = spawn("Receiver");
    frames(1);
    std::vector<int> seen;
    auto look = [&](float, bool, Entity*, const DamageParams& p) {
        // get returns a pointer, so the value is copied out during the call instead of keeping the
        // pointer.
        if (const int* v = p.get<int>(0)) seen.push_back(*v);
    };
    attacker.life->onTakeDamageDelegate.add(look);
    receiver.life->onTakeDamageDelegate.add(look);
    DamageDetails(attacker.entity, receiver.entity, 1.0f, 2.0f, DamageParams{7}).ApplyDamage();
    EXPECT_EQ(seen, (std::vector<int>{7, 7}));
}

TEST_F(LifeWorld, DamageDetailsSkipASideThatIsGoneOrHasNoLife) {
    Fighter attacker = spawn("Attacker");
    Fighter receiver = spawn("Receiver");
    SceneObject& bare = world.createObject("Wall");
    Entity* wall = bare.addComponent<Entity>();
    frames(1);

    DamageDetails details(attacker.entity, receiver.entity, 5.0f, 10.0f);
    // The receiver goes after the details were built, so its absence has to be noticed by
    // ApplyDamage and not by the constructor.
    world.destroy(receiver.object);
    frames(1);
    details.ApplyDamage();
    EXPECT_FLOAT_EQ(attacker.life->Health(), 95.0f);
    EXPECT_TRUE(details.applied);

    // The wall has an Entity but no life component; the attacker still takes its 5, from 95 to 90,
    // and nothing is logged.
    DamageDetails(attacker.entity, wall, 5.0f, 10.0f).ApplyDamage();
    EXPECT_FLOAT_EQ(attacker.life->Health(), 90.0f);
    EXPECT_TRUE(log.lines().empty());
}
