// The saw hat and its Saw, the telekinesis hat and its projectile, over real physics steps with
// the shipped saw, throwable, projectile and levitation templates. The tests call the fighting
// component's Attack() themselves, right after the accepted request, as the clip's hit would.

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Arena/HatAIComponent.h"
#include "Arena/Saw.h"
#include "Arena/SawsHat.h"
#include "Arena/TelekinesisHat.h"
#include "Arena/TelekinesisProjectile.h"
#include "Arena/Throwable.h"
#include "engine/physics/SphereCollider.h"
#include "HatFixture.h"

using namespace hatstest;

namespace {
using D = HatStaminaDepletionType;

// Loads a shipped template and, if that fails, adds the last captured log line to the failure
// message. The capture must start before the load to catch it. A failed load is still returned as
// null, so callers that want to stop have to check.
std::shared_ptr<const Template> Shipped(const char* path) {
    LogCapture capture;
    auto t = Template::load(path);
    EXPECT_NE(t, nullptr) << path << (capture.lines().empty() ? "" : ": " + capture.lines().back().text);
    return t;
}

// Skips saws that are already asked to go, because a search can still find them until the frame
// ends. The tests can thus count right after a throw or an expiry.
std::vector<Saw*> LiveSaws(World& world) {
    std::vector<Saw*> saws;
    for (Saw* s : world.findObjectsOfType<Saw>())
        if (!s->sceneObject().isDestroyRequested()) saws.push_back(s);
    return saws;
}

/// Moves a static fighter (its collider follows at the next step).
void Place(const Fighter& f, const glm::vec3& at) { f.object->transform().setPosition(at); }
}  // namespace

// ---- saws

class SawWorld : public HatWorld {
protected:
    /// A saw hat whose shown saw hangs 0.9 m below and 0.5 m ahead of the head (0.8 m up), and
    /// whose landed hit throws a saw, as the shipped template binds it.
    SawsHat* MakeSaws() {
        // The shown saw changes the material of its own renderer, named by the dot. This is the
        // renderer the enemy colour test reads.
        auto shown = Template::fromText(R"({"name": "ShownSaw", "components": [{"type": "MeshRenderer", "shape": "box"},
            {"type": "MaterialChanger", "targetRenderer": "."}]})", "shown.json");
        SawsHat* hat = MakeHat<SawsHat>("Saws", [&](SawsHat& h) {
            h.hatStaminaDepletionType = D::DiscreenOnUnUse;
            // The attack's own blow deals nothing, so damage heard in these tests comes from the
            // saw itself.
            h.hatDamage = 0.0f;
            h.sawPrefab = Shipped("templates/hats/Saw.json");
            h.sawEnemyMaterial.baseColor = glm::vec4(1.0f, 0.0f, 0.0f, 1.0f);
            SubPropData sub;
            sub.subPropPrefab = shown;
            sub.equipLocationOffset = {0.0f, -0.9f, 0.5f};
            h.propData.subProps.push_back(sub);
        });
        // Binds the landed attack to the throw. Releasing the hat alone starts the attack, and no
        // saw appears until Attack() fires this event. The event belongs to the hat, so the
        // captured pointer does not outlive it.
        hat->onAttack.addListener([hat] { hat->SpawnSaw(); });
        return hat;
    }
    /// Release and the clip's hit: one saw thrown.
    void Throw(const Fighter& wearer) {
        // The order matters: use, release, then hit. The release asks the fighting component for
        // an attack, and Attack() then stands in for the moment at which the clip would deal it.
        wearer.props->UseProp();
        wearer.props->UnuseProp();
        wearer.fighting->Attack();
    }
};

// Follows one saw through its life: it grows, cuts through a fighter in its way, comes to rest,
// hurts whoever walks in, then expires. Three hit lists keep the fighter in the path, the walker
// and the wearer apart.
TEST_F(SawWorld, SawHitsEveryFighterItEntersAgainOnEveryEntryAndStillHurtsAtRestUntilItsTenthSecond) {
    Fighter wearer = Spawn("Wearer", 1);
    Fighter inPath = Spawn("InPath", 2, {0.0f, 0.0f, 2.0f});
    // Stands well away from the flight line, so its hits come just from the entries staged later.
    Fighter walker = Spawn("Walker", 2, {6.0f, 0.0f, -6.0f});
    SawsHat* hat = MakeSaws();
    std::vector<Hit> pathHits, walkerHits, ownHits;
    Frames(1);
    ListenHits(inPath, pathHits);
    ListenHits(walker, walkerHits);
    ListenHits(wearer, ownHits);
    wearer.props->EquipProp(hat, true);
    Throw(wearer);
    ASSERT_EQ(LiveSaws(world).size(), 1u);
    Saw* saw = LiveSaws(world)[0];
    EXPECT_EQ(saw->Thrower(), wearer.entity);
    EXPECT_FLOAT_EQ(hat->HatStamina(), 100.0f - hat->useStaminaAmount);
    EXPECT_FALSE(hat->SubPropList()[0]->activeSelf()) << "the shown saw is out";

    auto* body = saw->getComponent<Rigidbody>();
    ASSERT_TRUE(body);
    Frames(Saw::kGrowSeconds / kFrame + 1);
    EXPECT_NEAR(saw->transform().localScale().x, 1.0f, 1e-5f) << "grown";
    EXPECT_FALSE(hat->SubPropList()[0]->activeSelf());
    // The growth time has already passed, so only the rest of the reactivation delay is waited
    // for. The extra frame covers the rounding.
    Frames((SawsHat::kReactivateSeconds - Saw::kGrowSeconds) / kFrame + 1);
    EXPECT_TRUE(hat->SubPropList()[0]->activeSelf()) << "shown again after half a second";
    ASSERT_EQ(pathHits.size(), 1u) << "the flying saw cut through the fighter in its way";
    EXPECT_FLOAT_EQ(pathHits[0].damage, saw->sawDamage);
    EXPECT_EQ(pathHits[0].causer, wearer.entity);
    EXPECT_EQ(pathHits[0].hatType, HatType::SawsHat);
    EXPECT_TRUE(ownHits.empty());

    // A saw at rest turns kinematic, which is the sign waited for here. The lambda caps the wait
    // at 300 frames and makes a saw that never stops fail the assertion.
    ASSERT_TRUE([&] {
        for (int i = 0; i < 300 && !body->isKinematic; ++i) Frames(1);
        return body->isKinematic;
    }()) << "it comes to rest";
    const glm::vec3 rest = saw->transform().position();
    EXPECT_GT(rest.z, 2.5f) << "along the wearer's forward";
    EXPECT_NEAR(rest.y, 0.8f, 0.05f) << "no gravity";
    Frames(10);
    EXPECT_EQ(saw->transform().position(), rest);

    // Walking into the resting saw hurts, every time.
    for (int entry = 1; entry <= 2; ++entry) {
        // Placed on the saw, then 4 m beside it. The step out is needed because a hit belongs to
        // an entry: staying inside would not give a second one.
        Place(walker, {rest.x, 0.0f, rest.z});
        Frames(3);
        EXPECT_EQ(walkerHits.size(), static_cast<size_t>(entry)) << "entry " << entry;
        Place(walker, {rest.x + 4.0f, 0.0f, rest.z});
        Frames(3);
    }
    // The fighter in the path was passed through once and not entered again, so the walker's hits
    // did not touch its count.
    EXPECT_EQ(pathHits.size(), 1u);

    // Its tenth second ends it; walking in then hurts no more and it goes a second later.
    while (saw->sawDestroyTimer < saw->sawDestroyTime - 0.1f) Frames(1);
    EXPECT_FALSE(saw->completed);
    // Covers the last 0.1 s before the destroy time, with a little to spare.
    Frames(6);
    EXPECT_TRUE(saw->completed);
    EXPECT_TRUE(saw->sawCompleteFXGO->activeSelf());
    // The saw is still in the world now, showing its completion effect, but the count below must
    // stay at two.
    Place(walker, {rest.x, 0.0f, rest.z});
    Frames(3);
    EXPECT_EQ(walkerHits.size(), 2u);
    // The object outlives its completion by the time of the effect, and the two extra frames cover
    // rounding and the removal itself.
    Frames(static_cast<int>(saw->sawCompleteFXGOTime / kFrame) + 2);
    EXPECT_TRUE(LiveSaws(world).empty());
}

// The throw adds the saw to the avoidance list of each opponent with a brain, and completion takes
// it out again. A list that kept a finished saw would have opponents steering around nothing.
TEST_F(SawWorld, OpponentsSteerAroundASawFromItsThrowUntilItEnds) {
    Fighter wearer = Spawn("Wearer", 1);
    Fighter opponent = Spawn("Opponent", 2, {5.0f, 0.0f, 0.0f});
    opponent.object->addComponent<HatAIComponent>();
    Fighter bystander = Spawn("Bystander", 3, {-5.0f, 0.0f, 0.0f});  // no brain: not told
    SawsHat* hat = MakeSaws();
    Frames(1);
    wearer.props->EquipProp(hat, true);
    Throw(wearer);
    Saw* saw = LiveSaws(world).at(0);
    auto* steering = opponent.movement->GetMovementMode<DirectionalMovementMode>(true);
    auto* unaware = bystander.movement->GetMovementMode<DirectionalMovementMode>(true);
    ASSERT_TRUE(steering && unaware);
    EXPECT_TRUE(steering->Avoidance());
    ASSERT_EQ(steering->avoidanceGOs.size(), 1u);
    EXPECT_EQ(steering->avoidanceGOs[0].get(), &saw->sceneObject());
    EXPECT_TRUE(unaware->avoidanceGOs.empty());
    // Ends the saw by hand instead of waiting out its time, and the list must be empty at once,
    // without a frame in between.
    saw->CompleteSaw();
    EXPECT_TRUE(steering->avoidanceGOs.empty());
}

// The isAttacking flag marks a throw that was asked for and has not landed. A release that finds
// it set clears it and asks for nothing, so a double release costs no second throw.
TEST_F(SawWorld, ASecondReleaseBeforeTheThrowLandsOnlyReArmsAndAHitInterruptsTheThrow) {
    Fighter wearer = Spawn("Wearer", 1);
    // With no cool-down to refuse it, the second release reaches the hat's own check, which is
    // what this test is about.
    wearer.fighting->attackCooldownTime = 0.0f;
    SawsHat* hat = MakeSaws();
    Frames(1);
    wearer.props->EquipProp(hat, true);
    wearer.props->UseProp();
    wearer.props->UnuseProp();
    EXPECT_TRUE(hat->isAttacking);
    EXPECT_FALSE(wearer.fighting->CanAttack()) << "the release asked for the throw";
    Frames(1);  // the zero cool-down clears
    wearer.props->UseProp();
    wearer.props->UnuseProp();
    EXPECT_FALSE(hat->isAttacking) << "re-armed";
    EXPECT_TRUE(hat->IsBeingUsed()) << "the swallowed release leaves the hat in use";
    EXPECT_TRUE(wearer.fighting->CanAttack()) << "and asks for nothing";
    // Re-arming did not cancel the attack already asked for, so the first release still yields its
    // one saw.
    wearer.fighting->Attack();  // the first throw lands
    EXPECT_EQ(LiveSaws(world).size(), 1u);

    // No new use is needed here, since the swallowed release left the hat in use.
    wearer.props->UnuseProp();
    ASSERT_TRUE(hat->isAttacking);
    wearer.life->TakeDamage(5.0f, nullptr, DamageParams{HatType::HammerHat});
    EXPECT_FALSE(hat->isAttacking) << "a hit interrupts the throw";
}

// The cool-down is started by an attack that did not come from a release. A refused release must
// leave isAttacking false. If it stayed set, the next release would merely re-arm, as in the test
// above, and the player would lose a throw.
TEST_F(SawWorld, AReleaseRefusedByTheCooldownLeavesTheHatReadyForTheNextOne) {
    Fighter wearer = Spawn("Wearer", 1);
    SawsHat* hat = MakeSaws();
    Frames(1);
    wearer.props->EquipProp(hat, true);
    ASSERT_TRUE(wearer.fighting->DoAttack(0, true));  // something else started the cool-down
    wearer.fighting->Attack();
    wearer.props->UseProp();
    wearer.props->UnuseProp();
    EXPECT_FALSE(hat->isAttacking) << "nothing is on its way";
    Frames(static_cast<int>(wearer.fighting->attackCooldownTime / kFrame) + 1);
    ASSERT_TRUE(wearer.fighting->CanAttack());
    wearer.props->UseProp();
    wearer.props->UnuseProp();
    EXPECT_TRUE(hat->isAttacking) << "the next release throws";
    EXPECT_FALSE(wearer.fighting->CanAttack());
}

TEST_F(SawWorld, AnOpponentsSawsWearTheEnemyColours) {
    Fighter wearer = Spawn("Wearer", 1);
    wearer.object->addComponent<HatAIComponent>();
    SawsHat* hat = MakeSaws();
    Frames(1);
    wearer.props->EquipProp(hat, true);
    auto* shown = hat->SubPropList()[0]->getComponent<render::MeshRenderer>();
    // The shown saw takes the hat's enemy material once an opponent wears it. The thrown saw below
    // is compared with the material held by the saw itself.
    EXPECT_EQ(shown->material.baseColor, hat->sawEnemyMaterial.baseColor);
    Throw(wearer);
    Saw* saw = LiveSaws(world).at(0);
    EXPECT_EQ(saw->sawMatChanger->targetRenderer->material.baseColor, saw->materialToChangeTo.baseColor);
}

// ---- telekinesis

class TelekinesisWorld : public HatWorld {
protected:
    /// The shipped telekinesis hat (100 stamina, 25 per throwable, 20 damage per throwable,
    /// four arcs); the wearer gets no controller, so only the test's Attack() deals the hit.
    TelekinesisHat* MakeTelekinesis() {
        auto tmpl = Shipped("templates/hats/TelekinesisHat.json");
        // Created 30 m below the origin, so it is far from the fighters and throwables until it is
        // equipped.
        SceneObject* o = tmpl ? world.instantiate(*tmpl, glm::vec3(0, -30, 0), glm::quat(1, 0, 0, 0)) : nullptr;
        return o ? o->getComponent<TelekinesisHat>() : nullptr;
    }
    /// A shipped throwable resting on the floor at (x, z).
    SceneObject* SpawnThrowable(float x, float z) {
        // Loaded once and shared by all later calls, including those from other tests in the same
        // run.
        static const auto crate = Shipped("templates/throwable.json");
        return world.instantiate(*crate, {x, 0.3f, z}, glm::quat(1, 0, 0, 0));
    }
    /// `n` throwables round the wearer at the origin, held until they orbit.
    void Gather(const Fighter& wearer, TelekinesisHat& hat, int n) {
        for (int i = 0; i < n; ++i) {
            // Places lie 60 degrees apart on a circle of 1.1 m, starting straight behind the
            // wearer at (0, -1.1); the second comes to about (-0.95, -0.55). Six would fit, so the
            // five used at most never overlap and neighbours stay 1.1 m apart.
            const float angle = glm::radians(90.0f + 60.0f * static_cast<float>(i));
            SpawnThrowable(1.1f * std::cos(angle), -1.1f * std::sin(angle));
        }
        Frames(5);  // settled on the floor, inside the pull zone before it pulls
        wearer.props->UseProp();
        hat.ResetTrigger();  // what the player's controller does on use
        // The grab time plus a few frames, after which the throwables have arrived at the orbit
        // and count as gathered.
        Frames(static_cast<int>(TelekinesisHat::kGrabSeconds / kFrame) + 4);
    }
    // The first projectile not yet asked to go, or null. The tests have one in flight at a time,
    // so the first is the one meant.
    TelekinesisProjectile* LiveProjectile() {
        for (auto* p : world.findObjectsOfType<TelekinesisProjectile>())
            if (!p->sceneObject().isDestroyRequested()) return p;
        return nullptr;
    }
};

// What a throw of a given number of throwables should yield. The fields hatSpent and staminaLeft
// exclude each other: once the hat is used up it can no longer be asked for its stamina.
struct ThrowCase {
    int throwables;
    float scale;
    float damage;
    bool hatSpent;      // the landed throw uses the hat up
    float staminaLeft;  // otherwise
    int arcsLeft;
};

class TelekinesisThrow : public TelekinesisWorld, public ::testing::WithParamInterface<ThrowCase> {};

// Damage is 20 and cost 25 for each throwable, while the scale follows the number up to 3. Two
// give 40 damage and leave 100 - 50 = 50 stamina with two arcs. Four cost exactly 100, and five
// would cost 125, so both spend the hat.
INSTANTIATE_TEST_SUITE_P(ByThrowableCount, TelekinesisThrow,
                         ::testing::Values(ThrowCase{1, 1.0f, 20.0f, false, 75.0f, 3},
                                           ThrowCase{2, 2.0f, 40.0f, false, 50.0f, 2},
                                           ThrowCase{4, 3.0f, 80.0f, true, 0.0f, 0},
                                           ThrowCase{5, 3.0f, 100.0f, true, 0.0f, 0}),
                         [](const auto& info) { return std::to_string(info.param.throwables) + "Throwables"; });

// Release and landing are separate steps. The release creates the projectile, empties the hat's
// list and asks for the attack; the landing pays the stamina. Both are checked in turn before the
// flight itself.
TEST_P(TelekinesisThrow, ReleaseFusesTheGatheredThrowablesIntoOneProjectileThatGrowsAndHurtsByTheirNumber) {
    const ThrowCase& c = GetParam();
    Fighter wearer = Spawn("Wearer", 1, glm::vec3(0.0f), 0.0f, true);
    Fighter ahead = Spawn("Ahead", 2, {0.0f, 0.0f, 5.0f});
    Fighter behind = Spawn("Behind", 2, {0.0f, 0.0f, -5.0f});
    TelekinesisHat* hat = MakeTelekinesis();
    ASSERT_NE(hat, nullptr);
    std::vector<Hit> aheadHits, behindHits, ownHits;
    std::vector<DamageParams> aheadParams;
    Frames(1);
    ListenHits(ahead, aheadHits);
    ListenHits(behind, behindHits);
    ListenHits(wearer, ownHits);
    // Records the raw parameters beside the digested hits, since the projectile carried in the
    // second slot is checked further down.
    ahead.life->onTakeDamageDelegate.add([&](float, bool, Entity*, const DamageParams& p) { aheadParams.push_back(p); });
    wearer.props->EquipProp(hat, true);
    Gather(wearer, *hat, c.throwables);
    ASSERT_EQ(hat->ThrowableCount(), c.throwables);
    const glm::vec3 orbit = hat->throwablesParent->transform().position();
    for (const auto& t : hat->Throwables()) {
        EXPECT_LT(glm::distance(t->transform().position(), orbit), 0.6f);
        EXPECT_NEAR(t->transform().localScale().x, TelekinesisHat::kOrbitScale, 1e-5f);
        EXPECT_EQ(t->sceneObject().getComponent<Throwable>(), nullptr) << "no longer free";
    }
    // Copied before the release, which empties the hat's own list. The references are checked
    // again after the flight to show that the throwables went with the projectile.
    const std::vector<Ref<Entity>> gathered = hat->Throwables();

    wearer.props->UnuseProp();
    EXPECT_FALSE(wearer.fighting->CanAttack()) << "the release asked for the throw";
    TelekinesisProjectile* projectile = LiveProjectile();
    ASSERT_NE(projectile, nullptr);
    EXPECT_FLOAT_EQ(projectile->Damage(), c.damage);
    EXPECT_EQ(projectile->Thrower(), wearer.entity);
    EXPECT_NEAR(projectile->transform().localScale().x, c.scale, 1e-5f);
    EXPECT_EQ(hat->ThrowableCount(), 0);
    EXPECT_EQ(hat->previousThrowablesAmount, c.throwables);
    wearer.fighting->Attack();  // the throw lands
    if (c.hatSpent) {
        // A spent hat has left the wearer, so the test asks the wearer and does not read the hat
        // any more.
        EXPECT_EQ(wearer.props->GetProp(), nullptr);
    } else {
        EXPECT_FLOAT_EQ(hat->HatStamina(), c.staminaLeft);
        EXPECT_EQ(static_cast<int>(hat->ElectricArcs().size()), c.arcsLeft);
    }

    Frames(static_cast<int>(TelekinesisHat::kShrinkSeconds / kFrame) + 2);
    for (const auto& ref : gathered) {
        ASSERT_TRUE(ref);
        EXPECT_TRUE(ref->transform().isChildOf(projectile->transform()));
        // The throwables are now children of the scaled projectile, so their local scale is its
        // inverse. At scale 2 it is 0.5, which brings them back to a size of 1 in the world.
        EXPECT_NEAR(ref->transform().localScale().x, 1.0f / c.scale, 1e-4f);
    }
    Frames(40);
    EXPECT_FLOAT_EQ(ahead.life->Health(), std::max(0.0f, 100.0f - c.damage)) << "the projectile flew through the fighter ahead";
    if (c.damage < 100.0f) {  // the delegate hears non-lethal hits only
        ASSERT_EQ(aheadHits.size(), 1u);
        EXPECT_EQ(aheadHits[0].causer, wearer.entity);
        EXPECT_EQ(aheadHits[0].hatType, HatType::TelekinesisHat);
        // The hit carries the hat kind in slot 0 and a reference to the projectile object in slot
        // 1.
        ASSERT_EQ(aheadParams[0].size(), 2u);
        const auto* carried = aheadParams[0].get<Ref<SceneObject>>(1);
        ASSERT_NE(carried, nullptr);
        EXPECT_EQ(carried->get(), &projectile->sceneObject());
    }
    EXPECT_TRUE(behindHits.empty());
    EXPECT_TRUE(ownHits.empty());
    Frames(static_cast<int>(TelekinesisProjectile::kLifetime / kFrame));
    EXPECT_EQ(LiveProjectile(), nullptr) << "gone after two seconds";
    for (const auto& ref : gathered) EXPECT_FALSE(ref) << "with the throwables inside";
}

// An empty release takes a path of its own: no attack is requested and no cool-down starts, but
// the pull and the levitation effect must still stop, or the hat would remain in use.
TEST_F(TelekinesisWorld, ReleasingWithNothingGatheredThrowsNothingButEndsTheLevitation) {
    Fighter wearer = Spawn("Wearer", 1);
    TelekinesisHat* hat = MakeTelekinesis();
    Frames(1);
    wearer.props->EquipProp(hat, true);
    wearer.props->UseProp();
    EXPECT_TRUE(hat->absorbThrowables);
    SceneObject* fx = hat->LevitateFX();
    ASSERT_NE(fx, nullptr);
    EXPECT_TRUE(fx->transform().isChildOf(wearer.object->transform()));
    wearer.props->UseProp();
    // A second effect would leave the first without an owner to remove it.
    EXPECT_EQ(hat->LevitateFX(), fx) << "a second use keeps the one effect";
    wearer.props->UnuseProp();
    EXPECT_TRUE(wearer.fighting->CanAttack()) << "no attack asked for";
    EXPECT_EQ(LiveProjectile(), nullptr);
    EXPECT_EQ(hat->previousThrowablesAmount, 0);
    EXPECT_FALSE(hat->absorbThrowables);
    EXPECT_FALSE(hat->IsBeingUsed());
    // No frame has passed since the release, so the object can still be read and just its destroy
    // request is visible.
    EXPECT_TRUE(fx->isDestroyRequested());
}

// The opposite of the empty release: with throwables gathered but the attack refused, nothing is
// let go. The hat keeps pulling, holding its load and showing the effect, so a later release can
// still throw.
TEST_F(TelekinesisWorld, ReleasingDuringTheCooldownLeavesTheHatAbsorbing) {
    Fighter wearer = Spawn("Wearer", 1, glm::vec3(0.0f), 0.0f, true);
    TelekinesisHat* hat = MakeTelekinesis();
    Frames(1);
    wearer.props->EquipProp(hat, true);
    Gather(wearer, *hat, 2);
    ASSERT_TRUE(wearer.fighting->DoAttack(0, true));  // something else started the cool-down
    wearer.props->UnuseProp();
    EXPECT_TRUE(hat->absorbThrowables);
    EXPECT_TRUE(hat->IsBeingUsed());
    EXPECT_NE(hat->LevitateFX(), nullptr);
    EXPECT_EQ(hat->ThrowableCount(), 2);
    EXPECT_EQ(LiveProjectile(), nullptr);
}

TEST_F(TelekinesisWorld, GatheredThrowablesOrbitWithTheWearerUntilTheHatComesOff) {
    Fighter wearer = Spawn("Wearer", 1, glm::vec3(0.0f), 0.0f, true);
    TelekinesisHat* hat = MakeTelekinesis();
    Frames(1);
    wearer.props->EquipProp(hat, true);
    Gather(wearer, *hat, 2);
    ASSERT_EQ(hat->ThrowableCount(), 2);
    // The wearer is moved 3 m at once, and the throwables get 50 frames to catch up with the
    // orbit.
    Place(wearer, {3.0f, 0.0f, 0.0f});
    Frames(50);
    const glm::vec3 orbit = hat->throwablesParent->transform().position();
    EXPECT_NEAR(orbit.x, 3.0f, 0.05f);
    for (const auto& t : hat->Throwables()) EXPECT_LT(glm::distance(t->transform().position(), orbit), 0.6f);
    const std::vector<Ref<Entity>> gathered = hat->Throwables();
    // The effect hangs on the fighter and not on the hat, so it would survive the hat's removal
    // unless the hat ended it. The reference is taken beforehand to observe that.
    const Ref<SceneObject> fx(hat->LevitateFX());
    ASSERT_TRUE(fx) << "still held";
    wearer.props->UnequipProp();
    Frames(1);
    for (const auto& ref : gathered) EXPECT_FALSE(ref) << "unequipping destroys what it gathered";
    EXPECT_FALSE(fx) << "and the levitation on the fighter";
}

// ---- the shipped templates on the shipped fighter

TEST_F(TelekinesisWorld, ShippedSawAndTelekinesisHatsAttackThroughTheirOwnClipsWithoutComplaint) {
    // Unlike the tests above, this one uses the shipped fighter with its animator and never calls
    // Attack(). The hit has to come from the clip of the hat's own controller.
    auto fighterTemplate = Shipped("templates/fighter.json");
    ASSERT_NE(fighterTemplate, nullptr);
    struct Case {
        const char* path;
        HatType type;
        int throwables;  // laid round the wearer first
    };
    int n = 0;
    for (const Case& c : {Case{"templates/hats/SawsHat.json", HatType::SawsHat, 0},
                          Case{"templates/hats/TelekinesisHat.json", HatType::TelekinesisHat, 3}}) {
        SCOPED_TRACE(c.path);
        log.clear();
        // The cases run at x = -4 and x = 4. The first pair of fighters stays in the world, so the
        // 8 m between them keeps the second case undisturbed.
        const glm::vec3 at(8.0f * n++ - 4.0f, 0.0f, -4.0f);
        SceneObject* fighter = world.instantiate(*fighterTemplate, at, glm::quat(1, 0, 0, 0));
        // The quaternion is a half turn about the vertical axis, so the target stands 3 m ahead
        // and faces the fighter.
        SceneObject* target = world.instantiate(*fighterTemplate, at + glm::vec3(0, 0, 3.0f), glm::quat(0, 0, 1, 0));
        ASSERT_TRUE(fighter && target);
        target->getComponent<FactionComponent>()->factionIdx = 1;
        // A row at -1, 0 and 1 m across, 1 m behind the fighter: near enough to be pulled in and
        // out of the line towards the target.
        for (int i = 0; i < c.throwables; ++i) SpawnThrowable(at.x - 1.0f + static_cast<float>(i), at.z - 1.0f);
        auto hatTemplate = Shipped(c.path);
        ASSERT_NE(hatTemplate, nullptr);
        Hat* hat = world.instantiate(*hatTemplate)->getComponent<Hat>();
        ASSERT_NE(hat, nullptr);
        EXPECT_EQ(hat->GetHatType(), c.type);
        EXPECT_EQ(hat->GetHatStaminaDepletionType(), HatStaminaDepletionType::DiscreenOnUnUse);
        Frames(5);
        auto* fighting = fighter->getComponent<FightingComponent1>();
        Entity* targetEntity = target->getComponent<Entity>();
        fighting->PerceiveTarget(targetEntity);
        fighting->StartFighting(targetEntity);
        auto* props = fighter->getComponent<PropComponent>();
        props->EquipProp(hat, true);
        // Equipping switches the animator to the hat's controller. Without that switch the release
        // would not play the clip that lands the attack.
        EXPECT_EQ(fighter->getComponent<anim::Animator>()->controllerName(), hat->handlerAnimatorOverride);
        props->UseProp();
        // The saw hat has nothing to gather and is released straight after its use. The
        // telekinesis hat needs its trigger reset and some frames to collect its load.
        if (auto* telekinesis = dynamic_cast<TelekinesisHat*>(hat)) {
            telekinesis->ResetTrigger();
            Frames(20);
            EXPECT_EQ(telekinesis->ThrowableCount(), c.throwables);
        }
        const float health = target->getComponent<LifeComponent>()->Health();
        props->UnuseProp();
        Frames(60);
        // The hat can still be read here, since three throwables at 25 each take 75 of its 100
        // stamina and do not use it up.
        EXPECT_LT(hat->HatStamina(), hat->HatMaxStamina()) << "the attack landed through the hat's clip";
        EXPECT_LT(target->getComponent<LifeComponent>()->Health(), health) << "and what it threw hit the target";
        EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << log.texts(LogLevel::Error).front();
        EXPECT_TRUE(log.texts(LogLevel::Warning).empty()) << log.texts(LogLevel::Warning).front();
    }
}
