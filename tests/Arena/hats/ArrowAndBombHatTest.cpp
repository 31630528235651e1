/*
 * Exercises the bow and bomb hats and their projectiles in a simulated world, stepping frames by
 * hand and checking what was launched, hit, logged and destroyed. The fixture builds the hats in
 * code around the shipped projectile templates; the last test loads the complete shipped hats
 * instead. A typical test spawns fighters, makes a hat, runs one frame, equips the hat, attacks,
 * and then steps frames until the projectile completes or a limit is reached. The order matters:
 * listeners and sessions have to be in place before the attack whose effect they observe. The
 * current session is reached through SessionManager::instance(), which outlives a single world, so
 * it is cleared after each test.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Arena/Arrow.h"
#include "Arena/ArrowsHat.h"
#include "Arena/Bomb.h"
#include "Arena/BombsRollHat.h"
#include "Arena/HatAIComponent.h"
#include "Arena/HatWeapon.h"
#include "Arena/SessionManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/animation/AnimatorController.h"
#include "engine/physics/SphereCollider.h"
#include "GameFramework/EC/Movement/MovementMath.h"
#include "HatFixture.h"

using namespace hatstest;

namespace {
using D = HatStaminaDepletionType;

/// No controller: no clip event deals a hit behind the test's back; the test calls Attack().
void Inert(const Fighter& f) { f.animator->setController(std::shared_ptr<const anim::AnimatorController>()); }

/// The weapon shown on the hat, at the attachment point: a root with its first child "String".
SubPropData Weapon() {
    SubPropData sub;
    sub.subPropPrefab = Template::fromText(R"({"name": "Weapon", "children": [{"name": "String"}]})", "weapon.json");
    return sub;
}

glm::vec3 Forward(const SceneObject& o) { return o.transform().forward(); }
}  // namespace

// Fixture for the tests below. It adds builders for the two hats, an attack helper, a session
// holding a chosen player list, and helpers that find live projectiles and step frames until a
// condition holds.
class ProjectileHatWorld : public HatWorld {
protected:
    void SetUp() override {
        HatWorld::SetUp();
        AddSilentAudio();
    }
    void TearDown() override {
        // The session is a component of an object in this test's world. Clearing the instance
        // before the world is torn down keeps a later test, such as one that expects no target
        // without a session, from finding a stale one.
        SessionManager::instance().reset();
        HatWorld::TearDown();
    }

    /// A bow or bomb hat built as its template builds it: the shipped projectile, a weapon
    /// sub-prop, onAttack launching the projectile, no damage of its own.
    ArrowsHat* MakeBow(float stamina = 100.0f) {
        return MakeHat<ArrowsHat>("Bow", [&](ArrowsHat& h) {
            h.hatStaminaDepletionType = D::DiscreenOnUnUse;
            // With no damage of the hat's own, a hit recorded on a victim can only carry the
            // projectile's damage.
            h.hatDamage = 0.0f;
            h.hatStamina = stamina;
            h.arrowPrefab = Template::load("templates/hats/Arrow.json");
            h.propData.subProps.push_back(Weapon());
            // The listener runs long after this set-up lambda has returned, so it keeps the hat's
            // address by value. It is stored in the hat's own event and therefore goes away with
            // the hat.
            h.onAttack.addListener([hat = &h] { hat->SpawnArrow(); });
        });
    }
    BombsRollHat* MakeBomber(float stamina = 100.0f) {
        return MakeHat<BombsRollHat>("Bomber", [&](BombsRollHat& h) {
            // The bomb hat differs from the bow in its depletion type, so the two hats between
            // them cover both ways of paying stamina.
            h.hatStaminaDepletionType = D::DiscreetOnUse;
            h.hatDamage = 0.0f;
            h.hatStamina = stamina;
            h.bombPrefab = Template::load("templates/hats/Bomb.json");
            h.propData.subProps.push_back(Weapon());
            h.onAttack.addListener([hat = &h] { hat->SpawnBomb(); });
        });
    }

    /// A fighter that is an opponent: its brain (off until the game starts) hears its hits.
    Fighter SpawnOpponent(const std::string& name, const glm::vec3& at, float yawDegrees = 180.0f) {
        Fighter f = Spawn(name, 2, at, yawDegrees, true);
        f.entity->GetEntityComponent<HatAIComponent>(true);  // initialised with the others before the first frame
        return f;
    }

    /// The wearer's attack through its worn hat: a press and a release, then the hit moment.
    static void Attack(const Fighter& wearer) {
        // Sending both a press and a release lets one helper serve the bow and the bomb hat
        // although their depletion types differ. The hit moment is called by hand because an Inert
        // fighter has no clip to raise it.
        wearer.props->UseProp();
        wearer.props->UnuseProp();
        wearer.fighting->Attack();
    }

    /// A session (no match flow) whose standing fighters are `fighters`, in order.
    SessionManager* Session(const std::vector<const Fighter*>& fighters) {
        SceneObject& o = world.createObject("Session");
        // The object is not activated again here, so the session only serves as a list of players,
        // and the instance is assigned by hand below.
        o.setActive(false);
        auto* session = o.addComponent<SessionManager>();
        SessionManager::instance() = session;
        // The order of the list matters to callers: on equal distance the turn target is the
        // earlier player.
        for (const Fighter* f : fighters) session->players.emplace_back(f->entity);
        return session;
    }

    // Collects the components of type T in the world, leaving out objects already asked to be
    // destroyed but not yet removed. Callers take at(0) when only one projectile can be there and
    // back() when earlier cases may have left others.
    template <class T>
    std::vector<T*> Live() {
        std::vector<T*> out;
        world.forEachObject(true, [&](SceneObject& o) {
            if (!o.isDestroyRequested())
                if (T* c = o.getComponent<T>()) out.push_back(c);
            return true;
        });
        return out;
    }

    /// Frames until `done` holds, at most `limit`; the number run.
    int FramesUntil(const std::function<bool()>& done, int limit) {
        int n = 0;
        // The condition is checked before each frame, so the result is 0 when it already holds. A
        // result equal to the limit can mean a time-out or success on the very last frame, so
        // callers check the condition or the count afterwards.
        while (n < limit && !done()) {
            Frames(1);
            ++n;
        }
        return n;
    }
};

// ---- the shared hat steps

TEST_F(ProjectileHatWorld, LaunchPlacesTheProjectileAtTheHatWithNoRotationAndTheWeaponComesBackAfterTheWait) {
    // The wearer stands away from the origin and is turned by 135 degrees, so a projectile placed
    // at the origin or given the wearer's rotation would be noticed.
    Fighter wearer = Spawn("Wearer", 1, {1.0f, 0.0f, 2.0f}, 135.0f);
    ArrowsHat* hat = MakeBow();
    Frames(1);
    wearer.props->EquipProp(hat, true);
    // The template has a rotation of its own, 70 degrees, to show that the launch overrides it.
    auto projectile = Template::fromText(R"({"name": "Shot", "rotation": [0, 70, 0]})", "shot.json");
    SceneObject* shot = HatWeapon::Launch(*hat, projectile.get());
    ASSERT_NE(shot, nullptr);
    EXPECT_NEAR(glm::distance(shot->transform().position(), hat->transform().position()), 0.0f, 1e-5f);
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared: 1 means no rotation.
    EXPECT_NEAR(std::abs(glm::dot(shot->transform().rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-6f);
    // A null template is a handled case: nothing is launched, and exactly one error is logged.
    EXPECT_EQ(HatWeapon::Launch(*hat, nullptr), nullptr);
    EXPECT_EQ(log.texts(LogLevel::Error).size(), 1u) << "a missing template names the hat";

    SceneObject* weapon = hat->SubPropList()[0].get();
    ASSERT_NE(weapon, nullptr);
    HatWeapon::Hide(*hat);
    EXPECT_FALSE(weapon->activeSelf());
    // A wait of 0.2 s is ten frames of 0.02 s. The weapon must still be hidden after nine frames
    // and be back after eleven, which leaves one frame of slack on either side.
    HatWeapon::RearmAfter(*hat, 0.2f);
    Frames(9);
    EXPECT_FALSE(weapon->activeSelf());
    Frames(2);
    EXPECT_TRUE(weapon->activeSelf());
}

TEST_F(ProjectileHatWorld, EachShotHidesTheWeaponForHalfASecondAndALaterShotRestartsTheWait) {
    Fighter wearer = Spawn("Wearer", 1);
    // Without a cool-down the second attack, 0.3 s after the first, cannot be refused, so only the
    // weapon's own wait is being tested.
    wearer.fighting->attackCooldownTime = 0.0f;
    Inert(wearer);
    ArrowsHat* hat = MakeBow();
    Frames(1);
    wearer.props->EquipProp(hat, true);
    SceneObject* weapon = hat->SubPropList()[0].get();
    ASSERT_NE(weapon, nullptr);
    Attack(wearer);
    EXPECT_FALSE(weapon->activeSelf());
    Frames(15);  // 0.3 s
    Attack(wearer);
    Frames(15);  // 0.6 s after the first shot, 0.3 s after the second
    EXPECT_FALSE(weapon->activeSelf()) << "shown only when the bow is ready for its next arrow";
    // This makes 41 frames, 0.82 s, since the first shot. The second shot came at 0.3 s, so its
    // half second ends at 0.8 s; had the first shot's wait still counted, the weapon would have
    // been back at 0.5 s.
    Frames(11);
    EXPECT_TRUE(weapon->activeSelf());
}

TEST_F(ProjectileHatWorld, AHatUsedUpByItsLastShotStillLaunchesItAndLogsNothing) {
    // The functions let the same steps run for both hats: make builds the hat only when its case
    // starts, and projectiles counts the live projectiles of its kind.
    struct Case {
        const char* name;
        std::function<Hat*()> make;
        std::function<size_t()> projectiles;
    };
    const std::vector<Case> cases = {
        {"bow", [&] { return MakeBow(); }, [&] { return Live<Arrow>().size(); }},
        {"bomb", [&] { return MakeBomber(); }, [&] { return Live<Bomb>().size(); }},
    };
    int n = 0;
    for (const Case& c : cases) {
        // The first wearer stands at x = -4 and the second at x = 4, so the two cases shoot along
        // separate lanes.
        Fighter wearer = Spawn(std::string("Wearer") + c.name, 1, {8.0f * n++ - 4.0f, 0.0f, -8.0f});
        wearer.fighting->attackCooldownTime = 0.0f;
        Inert(wearer);
        Hat* hat = c.make();
        Frames(1);
        wearer.props->EquipProp(hat, true);
        for (int shot = 1; shot <= 4; ++shot) {
            ASSERT_EQ(wearer.props->GetProp(), hat) << c.name << ": still worn before shot " << shot;
            Attack(wearer);
            // The count grows with each shot because the shots are one frame apart and nothing
            // stands in the way, so the earlier projectiles are still alive.
            EXPECT_EQ(c.projectiles(), static_cast<size_t>(shot)) << c.name;
            // Checked right after the attack: the stamina goes 75, 50, 25, 0. The fourth shot has
            // to launch its projectile even though it also empties the hat.
            EXPECT_FLOAT_EQ(hat->HatStamina(), 100.0f - 25.0f * static_cast<float>(shot)) << c.name;
            Frames(1);
        }
        EXPECT_EQ(wearer.props->GetProp(), nullptr) << c.name << ": four shots of 25 use up 100";
        // Sixty frames are 1.2 s, well past the half-second wait for the weapon. A wait that
        // outlived its hat would have run out by now and could show up in the log.
        Frames(60);
        // The message after the check is only evaluated when the check fails, and then the list
        // has at least one entry, so front() is valid.
        EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << c.name << ": " << log.texts(LogLevel::Error).front();
    }
}

// ---- a hit, per hat

TEST_F(ProjectileHatWorld, AProjectileHitsTheOpponentAheadForItsDamageWithThePushBackItsBrainComputes) {
    // The distances are ahead of the wearer along +Z, the direction it faces by default, so the
    // victim needs no aiming.
    struct Case {
        const char* name;
        HatType type;
        float distance;  // metres ahead of the wearer
    };
    const std::vector<Case> cases = {{"bow", HatType::ArrowsHat, 4.0f}, {"bomb", HatType::BombsRollHat, 3.0f}};
    int n = 0;
    for (const Case& c : cases) {
        const glm::vec3 from(10.0f * n++ - 5.0f, 0.0f, -5.0f);
        Fighter wearer = Spawn(std::string("Wearer") + c.name, 1, from);
        Fighter victim = SpawnOpponent(std::string("Victim") + c.name, from + glm::vec3(0, 0, c.distance));
        Inert(wearer);
        // The two hat types are not related to each other, so one branch is cast to Hat* to give
        // the conditional expression a common type.
        Hat* hat = c.type == HatType::ArrowsHat ? static_cast<Hat*>(MakeBow()) : MakeBomber();
        std::vector<Hit> hits, ownHits;
        Frames(1);
        ListenHits(victim, hits);
        // The wearer's hits are recorded too, to show at the end that its own projectile never
        // hurt it.
        ListenHits(wearer, ownHits);
        wearer.props->EquipProp(hat, true);
        Attack(wearer);
        float damage = 0.0f;
        // The expected damage is read from the projectile just launched, so the test follows the
        // number in the template instead of repeating it. It has to be read now, since the
        // projectile is gone some time after its hit.
        if (c.type == HatType::ArrowsHat) damage = Live<Arrow>().at(0)->arrowDamage;
        else damage = Live<Bomb>().at(0)->bombDamage;
        FramesUntil([&] { return !hits.empty(); }, 100);

        ASSERT_EQ(hits.size(), 1u) << c.name;
        EXPECT_FLOAT_EQ(hits[0].damage, damage) << c.name;
        EXPECT_EQ(hits[0].causer, wearer.entity) << c.name;
        ASSERT_TRUE(hits[0].hasHatType) << c.name;
        EXPECT_EQ(hits[0].hatType, c.type) << c.name;
        const HatAIComponent::Pushback push = HatAIComponent::PushbackFor(c.type, damage);
        EXPECT_GT(push.multiplier, 0.0f) << c.name;
        EXPECT_TRUE(victim.movement->IsBeingPushedBack()) << c.name;
        // The position is taken at the moment of the hit. The victim is ahead on +Z, so being
        // pushed away from the wearer means that its z grows.
        const float startZ = victim.object->transform().position().z;
        Frames(5);
        EXPECT_GT(victim.object->transform().position().z, startZ) << c.name << ": pushed away from the wearer";
        EXPECT_FLOAT_EQ(hat->HatStamina(), 75.0f) << c.name;
        // Another 2.4 s with the same listeners: a projectile that struck again while ending would
        // raise the count above one.
        Frames(120);
        EXPECT_EQ(hits.size(), 1u) << c.name << ": one projectile, one hit";
        EXPECT_TRUE(ownHits.empty()) << c.name;
    }
}

// ---- the arrow

TEST_F(ProjectileHatWorld, ArrowPassesWallsAndEndsAtTheFirstEntityHurtingItOnlyWhenItHasLife) {
    // Each row puts one kind of obstacle halfway to the victim. The flags choose its components,
    // and reachesVictim says whether the arrow is expected to get past it.
    struct Case {
        const char* what;
        bool entity;
        bool life;
        bool trigger;
        bool reachesVictim;
    };
    const std::vector<Case> cases = {{"a wall", false, false, false, true},
                                     {"an entity without life", true, false, false, false},
                                     {"an entity with life", true, true, false, false},
                                     {"the trigger volume of an entity with life", true, true, true, true}};
    // Reported at all only so: a trigger volume must not stop the arrow, not merely go unseen.
    world.getOrAddSystem<PhysicsSystem>().bodies().setTriggersDetectTriggers(true);
    int n = 0;
    for (const Case& c : cases) {
        const glm::vec3 from(6.0f * n - 6.0f, 0.0f, -6.0f);
        ++n;
        Fighter wearer = Spawn("Wearer" + std::to_string(n), 1, from);
        Fighter victim = Spawn("Victim" + std::to_string(n), 2, from + glm::vec3(0, 0, 5));
        SceneObject& obstacle = world.createObject("Obstacle" + std::to_string(n));
        // The object is inactive while it is put together, so it enters the world with its
        // collider, life and entity already in place.
        obstacle.setActive(false);
        // The box is 2 m tall with its centre at 1 m, so it covers heights from 0 to 2 m, and at
        // 2.5 m it lies halfway to the victim at 5 m.
        obstacle.transform().setPosition(from + glm::vec3(0, 1.0f, 2.5f));
        auto* box = obstacle.addComponent<BoxCollider>();
        box->size = glm::vec3(2.0f, 2.0f, 0.3f);
        box->isTrigger = c.trigger;
        if (c.life) obstacle.addComponent<LifeComponent>();
        if (c.entity) obstacle.addComponent<Entity>();
        obstacle.setActive(true);
        Inert(wearer);
        ArrowsHat* hat = MakeBow();
        std::vector<Hit> victimHits, obstacleHits;
        Frames(1);
        ListenHits(victim, victimHits);
        if (c.life) {
            // The obstacle is not a Fighter, so its hits are recorded straight from its life
            // component. Only the count is used below, hence the placeholder values in the Hit.
            obstacle.getComponent<LifeComponent>()->onTakeDamageDelegate.add(
                [&](float damage, bool, Entity*, const DamageParams&) { obstacleHits.push_back({damage, nullptr, false, {}}); });
        }
        wearer.props->EquipProp(hat, true);
        Attack(wearer);
        Arrow* arrow = Live<Arrow>().back();
        // The reference turns empty once the arrow is destroyed, so the loop below can stop
        // without touching a dead object through the raw pointer.
        const Ref<Arrow> arrowRef(arrow);
        FramesUntil([&] { return !arrowRef || arrowRef->completed; }, 100);
        ASSERT_TRUE(arrowRef) << c.what << ": still there, showing its end effect";
        EXPECT_LT(arrowRef->arrowDestroyTimer, arrowRef->arrowDestroyTime) << c.what << ": ended by a hit, not the timer";
        EXPECT_EQ(victimHits.size(), c.reachesVictim ? 1u : 0u) << c.what;
        // Only the solid entity with life takes a hit. The wall and the lifeless entity have no
        // life to hurt, and the trigger volume lets the arrow through.
        EXPECT_EQ(obstacleHits.size(), c.life && !c.trigger ? 1u : 0u) << c.what;
        Frames(60);
    }
}

TEST_F(ProjectileHatWorld, ArrowThatHitsNothingEndsAtItsTimerShowingItsEffectAndGoesAfterTheEffectTime) {
    Fighter wearer = Spawn("Wearer", 1, {0, 0, -9});
    Inert(wearer);
    ArrowsHat* hat = MakeBow();
    Frames(1);
    wearer.props->EquipProp(hat, true);
    Attack(wearer);
    Arrow* arrow = Live<Arrow>().at(0);
    const Ref<Arrow> arrowRef(arrow);
    ASSERT_NE(arrow->arrowDestroyFXGO.get(), nullptr);
    EXPECT_FALSE(arrow->arrowDestroyFXGO->activeSelf());
    // With nothing to hit, the number of frames flown is the arrow's whole life before its effect.
    // The limit of 200 frames is 4 s.
    const int flight = FramesUntil([&] { return arrowRef->completed; }, 200);
    // Time is only observed in whole frames, so the result may be off by one frame; the small
    // extra term covers rounding.
    EXPECT_NEAR(flight * kFrame, arrow->arrowDestroyTime, kFrame + 1e-4f);
    EXPECT_TRUE(arrow->arrowDestroyFXGO->activeSelf());
    // A completed arrow stays in the world for its effect: its body no longer moves by physics and
    // its mesh is hidden, while the effect object is shown.
    EXPECT_TRUE(arrow->rb->isKinematic);
    EXPECT_FALSE(arrow->sceneObject().getComponent<render::MeshRenderer>()->enabled());
    // Copied before waiting, because the arrow this value belongs to is destroyed during the wait.
    const float effectTime = arrow->arrowDestroyFXGOTime;
    const int shown = FramesUntil([&] { return !arrowRef; }, 200);
    EXPECT_NEAR(shown * kFrame, effectTime, kFrame + 1e-4f);
}

TEST_F(ProjectileHatWorld, ArrowNeverHurtsItsThrowerNorEndsOnIt) {
    Fighter wearer = Spawn("Wearer", 1);
    Inert(wearer);
    ArrowsHat* hat = MakeBow();
    std::vector<Hit> ownHits;
    Frames(1);
    ListenHits(wearer, ownHits);
    wearer.props->EquipProp(hat, true);
    // The arrow starts at the hat, its trigger volume inside the wearer's body.
    Attack(wearer);
    const Ref<Arrow> arrowRef(Live<Arrow>().at(0));
    // Ten frames give the overlap with the wearer time to be reported. The straight-flight test
    // below expects more than 3 m of travel in the same time, so the arrow has also left the body
    // by then.
    Frames(10);
    ASSERT_TRUE(arrowRef);
    EXPECT_FALSE(arrowRef->completed);
    EXPECT_TRUE(ownHits.empty());
}

TEST_F(ProjectileHatWorld, NoseFollowsTheFlightOrTurnsTowardsTheTargetByAtMostTheStep) {
    // The expected values start from the target's direction and move towards the flight by at most
    // 0.4. For the target aside, the two directions are about 0.77 apart, so the nose stops part
    // of the way. For the close target they are about 0.1 apart, so the nose reaches the flight.
    // For an arrow that has not moved, (1, 0, 0) goes 0.4 towards zero and gives 0.6, so the
    // result need not have unit length.
    const float step = 0.02f;  // seconds: a nose step of 0.4
    struct Case {
        const char* what;
        glm::vec3 flight;
        bool hasTarget;
        glm::vec3 toTarget;
        glm::vec3 expected;
    };
    const glm::vec3 toSide = glm::normalize(glm::vec3(1, 0, 1));
    const std::vector<Case> cases = {
        {"no target: the flight", {0, 0, 1}, false, {}, {0, 0, 1}},
        {"not moved, no target: nothing", {0, 0, 0}, false, {}, {0, 0, 0}},
        {"target close to the flight: the flight", {0, 0, 1}, true, glm::normalize(glm::vec3(0.1f, 0, 1)), {0, 0, 1}},
        {"target aside: towards the flight by 0.4", {0, 0, 1}, true, toSide,
         toSide + 0.4f * glm::normalize(glm::vec3(0, 0, 1) - toSide)},
        {"not moved, target: towards it", {0, 0, 0}, true, {1, 0, 0}, {0.6f, 0, 0}},
    };
    for (const Case& c : cases) {
        // A null pointer stands for no target, which is why the row's direction is passed by
        // address only when hasTarget is set.
        const glm::vec3 nose = Arrow::NoseDirection(c.flight, c.hasTarget ? &c.toTarget : nullptr, step);
        EXPECT_NEAR(glm::distance(nose, c.expected), 0.0f, 1e-5f) << c.what;
    }
}

TEST_F(ProjectileHatWorld, TurnTargetIsTheNearestOtherFighterInFrontTiesKeepingTheEarlier) {
    Fighter wearer = Spawn("Wearer", 1, {0, 0, 0}, 0.0f);
    ArrowsHat* hat = MakeBow();
    Frames(1);
    wearer.props->EquipProp(hat, true);
    EXPECT_EQ(hat->GetTurnTarget(), nullptr) << "no session";
    struct Case {
        const char* what;
        std::vector<glm::vec3> others;  // positions, in the session's order after the wearer
        int expected;                   // index into others, -1 none
    };
    // The wearer faces +Z, so a positive z is in front and z = 0 does not count. In the third row
    // the distances are 5 and about 2.83, so the second fighter wins; in the fourth both are about
    // 2.83 and the first is kept.
    const std::vector<Case> cases = {
        {"only the wearer", {}, -1},
        {"one behind, one level with the wearer", {{0, 0, -2}, {3, 0, 0}}, -1},
        {"the nearer of two in front", {{0, 0, 5}, {2, 0, 2}}, 1},
        {"a tie keeps the earlier", {{2, 0, 2}, {-2, 0, 2}}, 0},
        {"behind and nearer loses to in front", {{0, 0, -1}, {1, 0, 6}}, 1},
    };
    for (const Case& c : cases) {
        std::vector<Fighter> others;
        for (size_t i = 0; i < c.others.size(); ++i)
            others.push_back(Spawn(std::string("O") + std::to_string(i), 2, c.others[i]));
        // The list holds pointers into others, so it is filled only after others has stopped
        // growing; a later push_back could move the elements. The wearer is listed as well, to
        // show that it does not pick itself.
        std::vector<const Fighter*> list = {&wearer};
        for (const Fighter& o : others) list.push_back(&o);
        SessionManager* session = Session(list);
        Entity* expected = c.expected < 0 ? nullptr : others[static_cast<size_t>(c.expected)].entity;
        EXPECT_EQ(hat->GetTurnTarget(), expected) << c.what;
        // Removed at once, so the next row starts with only the wearer and no fighter of this row
        // can be chosen.
        for (const Fighter& o : others) world.destroyImmediate(o.object);
        world.destroyImmediate(&session->sceneObject());
    }
}

TEST_F(ProjectileHatWorld, TurnTargetSkipsAFighterAlreadyGone) {
    Fighter wearer = Spawn("Wearer", 1);
    Fighter gone = Spawn("Gone", 2, {0, 0, 1});
    Fighter far = Spawn("Far", 2, {0, 0, 6});
    ArrowsHat* hat = MakeBow();
    Frames(1);
    wearer.props->EquipProp(hat, true);
    Session({&wearer, &gone, &far});
    // The player list keeps its entry after the fighter is destroyed. At 1 m that fighter would
    // have been nearer than the one at 6 m, so the search has to skip the dead entry.
    world.destroyImmediate(gone.object);
    EXPECT_EQ(hat->GetTurnTarget(), far.entity);
}

TEST_F(ProjectileHatWorld, PlayersReleaseTurnsToTheFighterInFrontAndItsArrowKeepsItsNoseOnIt) {
    Fighter wearer = Spawn("Wearer", 1, {0, 0, 0}, 0.0f, true);
    Fighter aside = Spawn("Aside", 2, {3, 0, 3});
    Inert(wearer);
    ArrowsHat* hat = MakeBow();
    Frames(1);
    Session({&wearer, &aside});
    wearer.props->EquipProp(hat, true);
    // The steps of Attack are written out here because the wearer must finish turning between the
    // release and the hit moment.
    wearer.props->UseProp();
    wearer.props->UnuseProp();
    EXPECT_EQ(hat->previousTurnTarget.get(), aside.object);
    Frames(2);  // the turn is a rotation move of the wearer's body
    const glm::vec3 facing = Forward(*wearer.object);
    // The target at (3, 0, 3) lies 45 degrees to the side. The dot product of two unit vectors is
    // the cosine of the angle between them, so 0.999 allows an error of about 2.6 degrees.
    EXPECT_NEAR(glm::dot(facing, glm::normalize(glm::vec3(1, 0, 1))), 1.0f, 1e-3f) << "turned to it";
    wearer.fighting->Attack();
    Arrow* arrow = Live<Arrow>().at(0);
    EXPECT_EQ(arrow->turnTarget.get(), aside.object);
    EXPECT_EQ(arrow->Thrower(), wearer.entity);
}

TEST_F(ProjectileHatWorld, PlayersArrowWithNobodyInFrontFliesStraightNoseFirst) {
    Fighter wearer = Spawn("Wearer", 1, {0, 0, 0}, 90.0f);
    Fighter behind = Spawn("Behind", 2, {-3, 0, 0});
    Inert(wearer);
    ArrowsHat* hat = MakeBow();
    Frames(1);
    Session({&wearer, &behind});
    wearer.props->EquipProp(hat, true);
    hat->previousTurnTarget = behind.object;  // an earlier release's target
    Attack(wearer);
    // A release that finds nobody in front has to clear the old target; otherwise the arrow would
    // turn its nose to a fighter behind the wearer.
    EXPECT_EQ(hat->previousTurnTarget.get(), nullptr);
    Arrow* arrow = Live<Arrow>().at(0);
    EXPECT_EQ(arrow->turnTarget.get(), nullptr);
    const glm::vec3 start = arrow->rb->position();
    Frames(10);
    const glm::vec3 travelled = arrow->rb->position() - start;
    EXPECT_NEAR(travelled.z, 0.0f, 1e-4f) << "along the wearer's forward (+X)";
    // More than 3 m in ten frames, 0.2 s, means a speed above 15 m/s.
    EXPECT_GT(travelled.x, 3.0f);
    // Both vectors have unit length, so the bound of 0.995 below allows the nose to be about 5.7
    // degrees away from the flight.
    const glm::vec3 velocity = glm::normalize(arrow->rb->velocity());
    // One step behind the flight: the nose looks along the last step's direction.
    EXPECT_GT(glm::dot(Forward(arrow->sceneObject()), velocity), 0.995f);
}

TEST_F(ProjectileHatWorld, OpponentsArrowNeverGetsATurnTarget) {
    Fighter wearer = Spawn("Wearer", 1, {0, 0, 0}, 0.0f, true);
    // The brain component is what makes this wearer an opponent. Turning the body and giving the
    // arrow a target are separate steps, and only the second is left out for it.
    wearer.entity->GetEntityComponent<HatAIComponent>(true);
    Fighter ahead = Spawn("Ahead", 2, {2, 0, 4});
    Inert(wearer);
    ArrowsHat* hat = MakeBow();
    Frames(1);
    Session({&ahead, &wearer});
    wearer.props->EquipProp(hat, true);
    Attack(wearer);
    EXPECT_EQ(hat->previousTurnTarget.get(), ahead.object) << "the wearer still turns to it";
    EXPECT_EQ(Live<Arrow>().at(0)->turnTarget.get(), nullptr);
}

// ---- the bomb

TEST_F(ProjectileHatWorld, BombExplodesAtTheFirstFighterItReachesButRollsPastAnEntityWithoutLife) {
    // Every obstacle here is an entity; the rows differ in whether it has life and whether its
    // collider is a trigger. Only the solid one with life may set the bomb off.
    struct Case {
        const char* what;
        bool life;
        bool trigger;
        bool explodesAtContact;
    };
    const std::vector<Case> cases = {{"a fighter", true, false, true},
                                     {"an entity without life", false, false, false},
                                     {"the trigger volume of a fighter", true, true, false}};
    world.getOrAddSystem<PhysicsSystem>().bodies().setTriggersDetectTriggers(true);
    int n = 0;
    for (const Case& c : cases) {
        const glm::vec3 from(8.0f * n - 4.0f, 0.0f, -8.0f);
        ++n;
        Fighter wearer = Spawn("Wearer" + std::to_string(n), 1, from);
        SceneObject& obstacle = world.createObject("Obstacle" + std::to_string(n));
        obstacle.setActive(false);
        // The box is 1 m tall with its centre at 0.5 m, so it stands on the ground in the path of
        // the rolling bomb, 4 m ahead.
        obstacle.transform().setPosition(from + glm::vec3(0, 0.5f, 4.0f));
        auto* box = obstacle.addComponent<BoxCollider>();
        box->size = glm::vec3(0.6f, 1.0f, 0.6f);
        box->isTrigger = c.trigger;
        if (c.life) obstacle.addComponent<LifeComponent>();
        obstacle.addComponent<Entity>();
        obstacle.setActive(true);
        Inert(wearer);
        BombsRollHat* hat = MakeBomber();
        Frames(1);
        wearer.props->EquipProp(hat, true);
        Attack(wearer);
        Bomb* bomb = Live<Bomb>().back();
        const Ref<Bomb> bombRef(bomb);
        const int frames = FramesUntil([&] { return !bombRef || bombRef->completed; }, 200);
        ASSERT_TRUE(bombRef) << c.what;
        // The fuse time comes from the bomb itself. An explosion at contact must come at least
        // half a second earlier, while the other rows must match the fuse to within one frame.
        const float fuse = bombRef->bombDestroyTime;
        if (c.explodesAtContact)
            EXPECT_LT(frames * kFrame, fuse - 0.5f) << c.what;
        else
            EXPECT_NEAR(frames * kFrame, fuse, kFrame + 1e-4f) << c.what << ": only the fuse sets it off";
        EXPECT_TRUE(bombRef->explosionFXGO->activeSelf()) << c.what;
        Frames(60);
    }
}

// The blast counts colliders rather than entities: a fighter with one extra collider is hit twice.
// The thrower stands inside the radius and must still get no hit.
TEST_F(ProjectileHatWorld, BlastHitsEveryColliderOfAnEntityWithLifeOnceAndSparesTheThrower) {
    Fighter thrower = Spawn("Thrower", 1, {0, 0, -1.0f});
    struct Case {
        const char* what;
        glm::vec3 at;
        int extraColliders;
        bool life;
        int hits;
    };
    const std::vector<Case> cases = {
        {"one collider", {1.0f, 0, 0}, 0, true, 1},
        {"two colliders", {-1.0f, 0, 0}, 1, true, 2},
        {"outside the radius", {0, 0, 4.0f}, 0, true, 0},
        {"no life", {0, 0, 1.0f}, 0, false, 0},
    };
    // Sized before any listener is added, because each listener goes on writing into its own
    // element and growing the outer vector could move them.
    std::vector<std::vector<Hit>> hits(cases.size());
    std::vector<Fighter> fighters;
    for (size_t i = 0; i < cases.size(); ++i) {
        fighters.push_back(Spawn("F" + std::to_string(i), 2, cases[i].at));
        for (int k = 0; k < cases[i].extraColliders; ++k)
            fighters.back().object->addComponent<BoxCollider>()->size = glm::vec3(0.3f);
        // Removed before the first frame, so this fighter enters play as an entity without life.
        // It also gets no listener below, as it has nothing to listen to.
        if (!cases[i].life) world.destroyImmediate(fighters.back().life);
    }
    std::vector<Hit> throwerHits;
    Frames(1);
    for (size_t i = 0; i < cases.size(); ++i)
        if (cases[i].life) ListenHits(fighters[i], hits[i]);
    ListenHits(thrower, throwerHits);

    SceneObject* bombObject = world.instantiate(*Template::load("templates/hats/Bomb.json"), {0, 0.2f, 0}, glm::quat(1, 0, 0, 0));
    ASSERT_NE(bombObject, nullptr);
    Bomb* bomb = bombObject->getComponent<Bomb>();
    bomb->SetThrower(thrower.entity);
    // The thrower is about 1.02 m from the bomb. Checking that this is inside the radius makes
    // sure it is spared by rule and not by distance.
    ASSERT_LT(glm::distance(thrower.object->transform().position(), glm::vec3(0, 0.2f, 0)), bomb->trigger->radius);
    // Called directly on a new bomb before a frame has run, so neither the fuse nor rolling plays
    // a part in the result.
    bomb->DamageInRadius();
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(hits[i].size(), static_cast<size_t>(cases[i].hits)) << cases[i].what;
        for (const Hit& h : hits[i]) {
            EXPECT_FLOAT_EQ(h.damage, bomb->bombDamage) << cases[i].what;
            EXPECT_EQ(h.causer, thrower.entity) << cases[i].what;
            EXPECT_EQ(h.hatType, HatType::BombsRollHat) << cases[i].what;
        }
    }
    EXPECT_TRUE(throwerHits.empty());
}

TEST_F(ProjectileHatWorld, BombIgnoresItsThrowerAndExplodesOnceAtItsFuse) {
    Fighter wearer = Spawn("Wearer", 1, {0, 0, 0}, 0.0f);
    Inert(wearer);
    BombsRollHat* hat = MakeBomber();
    std::vector<Hit> ownHits;
    int explosions = 0;
    Frames(1);
    ListenHits(wearer, ownHits);
    wearer.props->EquipProp(hat, true);
    Attack(wearer);
    Bomb* bomb = Live<Bomb>().at(0);
    bomb->onBombComplete.addListener([&] { ++explosions; });
    bomb->rb->setKinematic(true);  // it stays by its thrower, inside the blast volume
    const Ref<Bomb> bombRef(bomb);
    const int frames = FramesUntil([&] { return bombRef->completed; }, 200);
    EXPECT_NEAR(frames * kFrame, bombRef->bombDestroyTime, kFrame + 1e-4f);
    // A second completion must do nothing: the listener's count stays at one.
    bombRef->CompleteBomb();
    EXPECT_EQ(explosions, 1);
    EXPECT_TRUE(ownHits.empty());
}

// ---- the shipped templates

TEST_F(ProjectileHatWorld, ShippedBowAndBombHatsShootFromTheShippedFighterThroughTheirOwnAnimation) {
    // This test uses complete shipped hats and fighters, and the hit moment comes from the
    // animation clip instead of a call to Attack.
    struct Case {
        const char* path;
        HatType type;
        HatStaminaDepletionType depletion;
        const char* projectile;
    };
    const std::vector<Case> cases = {
        {"templates/hats/ArrowsHat.json", HatType::ArrowsHat, D::DiscreenOnUnUse, "Arrow"},
        {"templates/hats/BombsRollHat.json", HatType::BombsRollHat, D::DiscreetOnUse, "Bomb"},
    };
    auto fighterTemplate = Template::load("templates/fighter.json");
    ASSERT_NE(fighterTemplate, nullptr);
    int n = 0;
    for (const Case& c : cases) {
        // Cleared for each hat, so the checks for errors and warnings at the end concern this case
        // only.
        log.clear();
        auto hatTemplate = Template::load(c.path);
        ASSERT_NE(hatTemplate, nullptr) << c.path << (log.lines().empty() ? "" : ": " + log.lines().back().text);
        const ShippedDuel duel = SpawnShippedDuel(*fighterTemplate, {8.0f * n++ - 4.0f, 0.0f, -6.0f}, 3.5f);
        SceneObject* fighter = duel.fighter;
        ASSERT_NE(fighter, nullptr);
        ASSERT_NE(duel.opponent, nullptr);
        SceneObject* hatObject = world.instantiate(*hatTemplate);
        ASSERT_NE(hatObject, nullptr) << c.path;
        Hat* hat = hatObject->getComponent<Hat>();
        ASSERT_NE(hat, nullptr) << c.path;
        EXPECT_EQ(hat->GetHatType(), c.type) << c.path;
        EXPECT_EQ(hat->GetHatStaminaDepletionType(), c.depletion) << c.path;
        Frames(1);
        auto* props = fighter->getComponent<PropComponent>();
        props->EquipProp(hat, true);
        EXPECT_EQ(fighter->getComponent<anim::Animator>()->controllerName(), hat->handlerAnimatorOverride) << c.path;
        ASSERT_EQ(hat->SubPropList().size(), 1u) << c.path;
        SceneObject* weapon = hat->SubPropList()[0].get();
        ASSERT_NE(weapon, nullptr) << c.path;
        auto* life = duel.opponent->getComponent<LifeComponent>();
        const float health = life->Health();
        props->UseProp();
        Frames(2);
        props->UnuseProp();
        // The weapon is hidden at launch, so its disappearance marks the shot. Reaching the limit
        // of 60 frames would mean that the clip never raised its hit moment.
        const int toLaunch = FramesUntil([&] { return !weapon->activeSelf(); }, 60);
        EXPECT_LT(toLaunch, 60) << c.path << ": the animation's hit moment launched the projectile";
        EXPECT_NE(world.findByName(c.projectile), nullptr) << c.path;
        EXPECT_LT(hat->HatStamina(), hat->HatMaxStamina()) << c.path;
        // Waits up to 3 s for the projectile to cover the 3.5 m; the check after it decides
        // whether it arrived.
        FramesUntil([&] { return life->Health() < health; }, 150);
        EXPECT_LT(life->Health(), health) << c.path << ": the projectile reached the dummy 3.5 m ahead";
        // Thirty frames are 0.6 s, longer than the half second for which the weapon stays hidden
        // after a shot.
        Frames(30);
        EXPECT_TRUE(weapon->activeSelf()) << c.path << ": re-armed";
        EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << c.path << ": " << log.texts(LogLevel::Error).front();
        EXPECT_TRUE(log.texts(LogLevel::Warning).empty()) << c.path << ": " << log.texts(LogLevel::Warning).front();
    }
}
