// The axe and boomerang hats, their projectiles and the loop flight they share, in a headless
// world with real physics steps. A throw is a release (the hats are DiscreenOnUnUse) followed by
// the throw clip's hit moment, which the tests call themselves.

#include <glm/gtc/constants.hpp>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Arena/Axe.h"
#include "Arena/AxeThrowHat.h"
#include "Arena/Boomerang.h"
#include "Arena/BoomerangHat.h"
#include "Arena/HatAIComponent.h"
#include "Arena/LoopFlight.h"
#include "GameFramework/EC/Props/PropEntityDeathMode.h"
#include "HatFixture.h"

using namespace hatstest;

namespace {

// Fixture for both throwing hats, which share LoopFlight as their projectile type. A test usually
// spawns a thrower, calls Wear, then Throw, and follows the result through Projectile; tests with
// the shipped fighter let the clip throw and use AwaitProjectile.
class LoopThrowHats : public HatWorld {
protected:
    // Loads a hat and puts it into the world. When the template does not load, every logged line
    // becomes a test failure, so the cause appears in the report. The result is null then, and
    // also when the object has no Hat, so callers assert on it.
    Hat* LoadHat(const std::string& path) {
        auto tmpl = Template::load(path);
        if (!tmpl) {
            for (const auto& line : log.lines()) ADD_FAILURE() << path << ": " << line.text;
            return nullptr;
        }
        templates.push_back(tmpl);
        SceneObject* o = world.instantiate(*tmpl);
        return o ? o->getComponent<Hat>() : nullptr;
    }
    /// A thrower at the origin facing +Z wearing the hat of `path`, its cool-down off so that a
    /// release the hat should ignore would otherwise be accepted.
    Hat* Wear(Fighter& thrower, const std::string& path) {
        Hat* hat = LoadHat(path);
        if (!hat) return nullptr;
        thrower.fighting->attackCooldownTime = 0.0f;
        Frames(1);  // the wearer's entity gathers its components before its first frame
        thrower.props->EquipProp(hat, true);
        return hat;
    }
    /// The release and the throw clip's hit moment.
    static void Throw(const Fighter& thrower) {
        thrower.props->UseProp();
        thrower.props->UnuseProp();
        thrower.fighting->Attack();
    }
    // Leaves out projectiles already asked to be destroyed, which can stay in the world until the
    // end of the frame. A hat that removes its axe therefore counts as having none at once.
    std::vector<LoopFlight*> Flying() const {
        std::vector<LoopFlight*> out;
        for (LoopFlight* f : world.findObjectsOfType<LoopFlight>())
            if (!f->sceneObject().isDestroyRequested()) out.push_back(f);
        return out;
    }
    // Returns null when nothing flies and also when two or more do, so a result that is not null
    // proves that there is exactly one.
    LoopFlight* Projectile() const {
        const auto all = Flying();
        return all.size() == 1 ? all.front() : nullptr;
    }
    /// Frames until the one flying projectile is there (the clip's hit moment throws it); null
    /// after 40 frames.
    LoopFlight* AwaitProjectile() {
        LoopFlight* projectile = nullptr;
        for (int i = 0; i < 40 && !projectile; ++i) {
            Frames(1);
            projectile = Projectile();
        }
        return projectile;
    }
    // The weapon is the hat's first sub-prop. It goes when the hat is taken off, so this is meant
    // for a worn hat; at() throws if the list is empty.
    static glm::vec3 Weapon(const Hat& hat) { return hat.SubPropList().at(0)->transform().position(); }

    /// The shipped fighter at the origin fighting an opponent 3 m ahead (a fighter of the
    /// shipped template attacks only while fighting), both past their first frame.
    std::pair<SceneObject*, SceneObject*> ShippedFighterFacingAnOpponent() {
        if (!fighterTemplate) fighterTemplate = Template::load("templates/fighter.json");
        if (!fighterTemplate) return {nullptr, nullptr};
        // The components are w, x, y, z, so this is half a turn about the vertical axis: the
        // opponent looks back along -Z at the fighter.
        SceneObject* opponent = world.instantiate(*fighterTemplate, glm::vec3(0, 0, 3.0f), glm::quat(0, 0, 1, 0));
        SceneObject* fighter = world.instantiate(*fighterTemplate, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        opponent->getComponent<FactionComponent>()->factionIdx = 1;
        Frames(1);
        Entity* target = opponent->getComponent<Entity>();
        fighter->getComponent<FightingComponent1>()->PerceiveTarget(target);
        fighter->getComponent<FightingComponent1>()->StartFighting(target);
        return {fighter, opponent};
    }

    std::vector<std::shared_ptr<const Template>> templates;
    std::shared_ptr<const Template> fighterTemplate;
};

}  // namespace

// PathPoint and ThrowFrame are static, so the path is tested without a world. The rows fit an
// offset of width * sin(2 * pi * t) to the right and dist * (1 - cos(2 * pi * t)) ahead. With
// width 2 and dist 3, a quarter gives 2 right and 3 ahead, and a half gives 0 right and 6 ahead,
// twice the depth.
TEST(LoopFlightPath, LeavesFromTheAnchorReachesTwiceTheDepthAtHalfTimeAndComesBack) {
    struct Case {
        const char* name;
        glm::vec3 direction;
        float t;  // fraction of the loop
        glm::vec3 expected;  // offset from the anchor for dist 3, width 2
    };
    const std::vector<Case> cases = {
        {"start, facing +Z", {0, 0, 1}, 0.0f, {0, 0, 0}},
        {"quarter, facing +Z: width to the right, dist ahead", {0, 0, 1}, 0.25f, {2, 0, 3}},
        {"half, facing +Z", {0, 0, 1}, 0.5f, {0, 0, 6}},
        {"three quarters, facing +Z: width to the left", {0, 0, 1}, 0.75f, {-2, 0, 3}},
        {"end, facing +Z", {0, 0, 1}, 1.0f, {0, 0, 0}},
        {"half, facing +X", {1, 0, 0}, 0.5f, {6, 0, 0}},
        {"quarter, facing +X: the right is -Z", {1, 0, 0}, 0.25f, {3, 0, -2}},
        {"half, facing -Z", {0, 0, -1}, 0.5f, {0, 0, -6}},
        {"a tilted direction keeps the path level", {0, 1, 1}, 0.5f, {0, 0, 6}},
        {"no direction: world forward", {0, 0, 0}, 0.5f, {0, 0, 6}},
    };
    // An anchor away from the origin shows that the path is relative to it, and its height must be
    // kept along the whole loop.
    const glm::vec3 anchor(5.0f, 1.3f, -2.0f);
    for (const Case& c : cases) {
        const glm::vec3 p = LoopFlight::PathPoint(anchor, LoopFlight::ThrowFrame(c.direction), 3.0f, 2.0f, 1.0f, c.t);
        EXPECT_NEAR(glm::length(p - (anchor + c.expected)), 0.0f, 1e-4f) << c.name;
    }
}

TEST_F(LoopThrowHats, BoomerangLeavesFromTheThrowerFliesSixMetresOutAndReturns) {
    Fighter thrower = Spawn("Thrower", 0, {2.0f, 0.0f, -3.0f});
    Hat* hat = Wear(thrower, "templates/hats/BoomerangHat.json");
    ASSERT_NE(hat, nullptr);
    // The anchor is worked out before the throw, while the weapon is still where the projectile
    // will leave from.
    const glm::vec3 anchor = Weapon(*hat) + glm::vec3(0.0f, -0.9f, 0.0f);  // the template's startPosLocalOffset
    Throw(thrower);
    LoopFlight* boomerang = Projectile();
    ASSERT_NE(boomerang, nullptr);
    // A kinematic move lands at the next physics step: after frame k+1 the body is where the
    // path was at k frames.
    std::vector<glm::vec3> at;
    const Ref<LoopFlight> flying(boomerang);
    // The limit of 80 frames keeps the loop from running forever if the boomerang never removes
    // itself. Its position is read only after checking that the last frame has not destroyed it.
    while (flying && at.size() < 80) {
        Frames(1);
        if (flying) at.push_back(flying->transform().position());
    }
    ASSERT_GE(at.size(), 50u);
    const glm::quat forward(1.0f, 0.0f, 0.0f, 0.0f);
    // One loop lasts 1 s, which is 50 frames, so k * kFrame covers the loop from 0 to 0.98 s.
    for (size_t k = 0; k < 50; ++k)
        EXPECT_LT(glm::length(at[k] - LoopFlight::PathPoint(anchor, forward, 3.0f, 2.0f, 1.0f, k * kFrame)), 0.02f) << k;
    EXPECT_LT(glm::length(at[0] - anchor), 0.02f) << "it leaves from the thrower";
    EXPECT_LT(glm::length(at[25] - (anchor + glm::vec3(0, 0, 6))), 0.02f) << "6 m ahead at half time";
    // This is the path at 0.98 s: about 0.25 m to the left and 0.02 m ahead of the anchor, hence
    // the wider tolerance of 0.3 m.
    EXPECT_LT(glm::length(at[49] - anchor), 0.3f) << "back at the thrower at the end";
    EXPECT_LE(at.size(), 51u) << "the boomerang removes itself at the end of its loop";
    Frames(2);
    EXPECT_TRUE(Flying().empty());
}

TEST_F(LoopThrowHats, AxeStopsALittlePastTheFarPointAndRestsOnTheHatUntilItsHatRemovesIt) {
    Fighter thrower = Spawn("Thrower", 0);
    auto* hat = static_cast<AxeThrowHat*>(Wear(thrower, "templates/hats/AxeThrowHat.json"));
    ASSERT_NE(hat, nullptr);
    const glm::vec3 anchor = Weapon(*hat) + glm::vec3(0.0f, -0.9f, 0.0f);
    Throw(thrower);
    LoopFlight* axe = Projectile();
    ASSERT_NE(axe, nullptr);
    EXPECT_FALSE(hat->SubPropList().at(0)->activeSelf()) << "the weapon is hidden while the axe is out";
    // A kinematic move shows one frame late, so 26 frames are needed to see the path at 25 frames,
    // which is 0.5 s.
    Frames(26);  // the path at 0.5 s
    EXPECT_LT(glm::length(axe->transform().position() - (anchor + glm::vec3(0, 0, 5))), 0.02f);
    int completions = 0;
    // Added in mid-flight, before the end at about 0.57 s, so the single completion is still
    // counted.
    axe->onCompleteMovement.addListener([&completions] { ++completions; });
    Frames(4);  // 0.58 s: the flight of 1 / 1.75 s is over
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(Flying().empty()) << "the hat removes its axe at completion";
    EXPECT_TRUE(hat->axeUnderway) << "re-arming";
    // Twenty frames are 0.4 s, just longer than the 0.35 s the hat needs to re-arm.
    Frames(20);
    EXPECT_FALSE(hat->axeUnderway);
    EXPECT_TRUE(hat->SubPropList().at(0)->activeSelf()) << "the weapon is shown 0.35 s after completion";
}

TEST_F(LoopThrowHats, ProjectilesHitWithTheirDamageAsTheThrowersHatAndPushBackByThatDamage) {
    struct Case {
        const char* hat;
        glm::vec3 victimAt;  // thrower at the origin facing +Z
        float damage;
        HatType type;
        int hits;
    };
    // The axe sweeps out to the right and stops a little past the far point, so a victim on the
    // left is never reached. The boomerang flies the whole loop and does hit on the left, on its
    // way back.
    const std::vector<Case> cases = {
        {"templates/hats/AxeThrowHat.json", {0, 0, 5.0f}, 30.0f, HatType::AxeThrowHat, 1},
        {"templates/hats/AxeThrowHat.json", {3.3f, 0, 2.5f}, 30.0f, HatType::AxeThrowHat, 1},
        {"templates/hats/AxeThrowHat.json", {-2.5f, 0, 2.0f}, 30.0f, HatType::AxeThrowHat, 0},
        {"templates/hats/BoomerangHat.json", {0, 0, 6.2f}, 20.0f, HatType::BoomerangHat, 1},
        {"templates/hats/BoomerangHat.json", {-2.0f, 0, 3.0f}, 20.0f, HatType::BoomerangHat, 1},
        // Close in front of the thrower: struck as the boomerang leaves and again as it returns.
        {"templates/hats/BoomerangHat.json", {0, 0, 0.75f}, 20.0f, HatType::BoomerangHat, 2},
    };
    for (const Case& c : cases) {
        // Thrower and victim are shifted together by 8 m along -Z, so the positions in the rows
        // stay relative to the thrower.
        const glm::vec3 origin(0.0f, 0.0f, -8.0f);
        Fighter thrower = Spawn("Thrower", 0, origin);
        Fighter victim = Spawn("Victim", 1, origin + c.victimAt);
        std::vector<Hit> hits, throwerHits;
        ListenHits(victim, hits);
        ListenHits(thrower, throwerHits);
        Hat* hat = Wear(thrower, c.hat);
        ASSERT_NE(hat, nullptr) << c.hat;
        Throw(thrower);
        LoopFlight* projectile = Projectile();
        ASSERT_NE(projectile, nullptr) << c.hat;
        EXPECT_EQ(projectile->Thrower(), thrower.entity);
        // The projectile follows the weapon on the hat, not the thrower. That is why taking the
        // hat off in mid-flight ends the flight, as a later test checks.
        EXPECT_EQ(projectile->FollowTransform(), &hat->SubPropList().at(0)->transform()) << "anchored to the weapon";
        int onHit = 0;
        projectile->onHit.addListener([&onHit] { ++onHit; });
        // Seventy frames are 1.4 s, past the full 1 s loop, so hits on the way out and on the way
        // back are both counted.
        Frames(70);
        const std::string what = std::string(c.hat) + " at " + std::to_string(c.victimAt.x) + ", " +
                                 std::to_string(c.victimAt.z);
        ASSERT_EQ(static_cast<int>(hits.size()), c.hits) << what;
        // The projectile's own event must agree with the damage the victim received, including the
        // row with two hits.
        EXPECT_EQ(onHit, c.hits) << what;
        EXPECT_TRUE(throwerHits.empty()) << what << ": the thrower flies through its own projectile unhurt";
        for (const Hit& h : hits) {
            EXPECT_FLOAT_EQ(h.damage, c.damage) << what;
            EXPECT_EQ(h.causer, thrower.entity) << what;
            ASSERT_TRUE(h.hasHatType) << what;
            EXPECT_EQ(h.hatType, c.type) << what;
            const HatAIComponent::Pushback push = HatAIComponent::PushbackFor(h.hatType, h.damage);
            EXPECT_GT(push.multiplier, 0.0f) << what;
            EXPECT_FALSE(push.tillEnded) << what;
        }
        // The price is per throw and not per hit: the boomerang that strikes twice costs the same
        // as one that misses.
        EXPECT_FLOAT_EQ(hat->HatStamina(), hat->HatMaxStamina() - hat->useStaminaAmount) << what << ": one throw paid";
        // Both fighters are removed before the next row, which reuses the same spot; the frame
        // after it carries out the removal.
        world.destroy(thrower.object);
        world.destroy(victim.object);
        Frames(1);
    }
}

TEST_F(LoopThrowHats, WithTheDefaultsEachHatThrowsFourTimesAndTheFourthCompletionDestroysIt) {
    struct Case {
        const char* hat;
        int framesPerThrow;  // the flight, the axe's re-arm, some slack
    };
    const std::vector<Case> cases = {{"templates/hats/AxeThrowHat.json", 60},
                                     {"templates/hats/BoomerangHat.json", 60}};
    for (const Case& c : cases) {
        Fighter thrower = Spawn("Thrower", 0);
        Hat* hat = Wear(thrower, c.hat);
        ASSERT_NE(hat, nullptr) << c.hat;
        const Ref<Hat> alive(hat);
        // Copied while the hat surely exists, as the fourth completion destroys it.
        const float cost = hat->useStaminaAmount;
        for (int i = 1; i <= 4; ++i) {
            Throw(thrower);
            ASSERT_NE(Projectile(), nullptr) << c.hat << " throw " << i;
            Frames(10);
            ASSERT_TRUE(alive) << c.hat << " throw " << i;
            // At 0.2 s into a throw only the earlier throws are paid for. With a cost of 25, the
            // third throw still shows 50 here and drops to 25 when it completes.
            EXPECT_FLOAT_EQ(hat->HatStamina(), 100.0f - (i - 1) * cost) << c.hat << ": nothing paid before completion";
            // Together with the ten frames above this is 1.4 s per throw, enough for the 1 s loop
            // of the boomerang and for the axe's flight of about 0.57 s plus its 0.35 s of
            // re-arming.
            Frames(c.framesPerThrow);
            // After the fourth throw the hat must be gone, so its stamina is read only for the
            // first three.
            if (i < 4) {
                ASSERT_TRUE(alive) << c.hat << " after throw " << i;
                EXPECT_FLOAT_EQ(hat->HatStamina(), 100.0f - i * cost) << c.hat;
            }
        }
        EXPECT_FALSE(alive) << c.hat << ": the fourth completion destroys the hat";
        EXPECT_EQ(thrower.props->GetProp(), nullptr) << c.hat;
        EXPECT_TRUE(Flying().empty()) << c.hat;
        world.destroy(thrower.object);
        Frames(1);
    }
}

TEST_F(LoopThrowHats, ReleasingWhileAProjectileIsOutRequestsNothingAndThrowsNothing) {
    struct Case {
        const char* hat;
        int outFrames;  // a moment at which the projectile is out, or the axe hat re-arms
    };
    // Ten frames fall in the middle of either flight. At 35 frames, 0.7 s, the axe is gone but its
    // hat is still re-arming until about 0.93 s. At 45 frames, 0.9 s, the boomerang is almost
    // back.
    const std::vector<Case> cases = {{"templates/hats/AxeThrowHat.json", 10},
                                     {"templates/hats/AxeThrowHat.json", 35},
                                     {"templates/hats/BoomerangHat.json", 10},
                                     {"templates/hats/BoomerangHat.json", 45}};
    for (const Case& c : cases) {
        Fighter thrower = Spawn("Thrower", 0);
        Hat* hat = Wear(thrower, c.hat);
        ASSERT_NE(hat, nullptr) << c.hat;
        Throw(thrower);
        Frames(c.outFrames);
        thrower.props->UseProp();
        thrower.props->UnuseProp();
        EXPECT_FALSE(thrower.fighting->HasPendingAttack()) << c.hat << " at frame " << c.outFrames;
        // The hit moment is raised even though no attack is pending, as a clip already playing
        // could do; it must not throw a second projectile.
        thrower.fighting->Attack();
        // At most one rather than exactly one, because no axe is flying while its hat re-arms.
        EXPECT_LE(Flying().size(), 1u) << c.hat;
        Frames(60);
        EXPECT_FLOAT_EQ(hat->HatStamina(), hat->HatMaxStamina() - hat->useStaminaAmount) << c.hat << ": one throw, one payment";
        world.destroy(thrower.object);
        Frames(1);
    }
}

TEST_F(LoopThrowHats, AxeHittingMidFlightPaysOnlyAtCompletion) {
    Fighter thrower = Spawn("Thrower", 0);
    Fighter victim = Spawn("Victim", 1, {0.0f, 0.0f, 5.0f});
    std::vector<Hit> hits;
    ListenHits(victim, hits);
    Hat* hat = Wear(thrower, "templates/hats/AxeThrowHat.json");
    ASSERT_NE(hat, nullptr);
    Throw(thrower);
    // The axe now shows the path at 0.52 s: it has met the victim at the far point 5 m ahead, but
    // its flight lasts until about 0.57 s.
    Frames(27);  // past the far point, before the end of the flight
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hat->HatStamina(), 100.0f);
    // Five more frames reach 0.64 s, past completion, and only now the 25 is taken.
    Frames(5);
    EXPECT_FLOAT_EQ(hat->HatStamina(), 75.0f);
}

TEST_F(LoopThrowHats, BoomerangVanishesWhenItsThrowerDiesAndItsHatNeverCompletes) {
    Fighter thrower = Spawn("Thrower", 0);
    // In this mode the hat is destroyed when its wearer dies, so the boomerang loses its thrower
    // and its hat together.
    thrower.props->propEntityDeathMode = PropEntityDeathMode::DestroyOnDeath;
    Hat* hat = Wear(thrower, "templates/hats/BoomerangHat.json");
    ASSERT_NE(hat, nullptr);
    const Ref<Hat> alive(hat);
    Throw(thrower);
    LoopFlight* boomerang = Projectile();
    ASSERT_NE(boomerang, nullptr);
    int completions = 0;
    boomerang->onCompleteMovement.addListener([&completions] { ++completions; });
    const Ref<LoopFlight> flying(boomerang);
    Frames(20);
    // Far more damage than the fighter has health, 0.4 s into the 1 s loop, so the boomerang is
    // still on its way.
    thrower.life->TakeDamage(1000.0f, nullptr, DamageParams::None());
    Frames(2);
    EXPECT_FALSE(flying) << "the boomerang is gone with its thrower";
    EXPECT_FALSE(alive) << "the hat goes with its wearer";
    // Runs on past the moment the loop would have ended, so a late completion would still be
    // counted.
    Frames(60);
    EXPECT_EQ(completions, 0);
}

TEST_F(LoopThrowHats, AProjectileWhoseHatIsTakenOffMidFlightRemovesItselfUncompleted) {
    for (const char* path : {"templates/hats/AxeThrowHat.json", "templates/hats/BoomerangHat.json"}) {
        Fighter thrower = Spawn("Thrower", 0);
        // The victim stands at the boomerang's far point and close to the axe's, so a projectile
        // that flew on without its hat would hit it.
        Fighter victim = Spawn("Victim", 1, {0.0f, 0.0f, 6.0f});
        std::vector<Hit> hits;
        ListenHits(victim, hits);
        Hat* hat = Wear(thrower, path);
        ASSERT_NE(hat, nullptr) << path;
        Throw(thrower);
        LoopFlight* projectile = Projectile();
        ASSERT_NE(projectile, nullptr) << path;
        const Ref<LoopFlight> flying(projectile);
        int completions = 0;
        projectile->onCompleteMovement.addListener([&completions] { ++completions; });
        // Only 0.16 s of flight, so neither projectile has reached the victim or its end.
        Frames(8);
        thrower.props->UnequipProp();  // the weapon it follows goes with the hat's sub-props
        Frames(3);
        EXPECT_FALSE(flying) << path << ": no projectile is left hanging where it stopped";
        Frames(60);
        EXPECT_EQ(completions, 0) << path;
        EXPECT_TRUE(hits.empty()) << path;
        // Payment comes with completion, so a throw cut short costs nothing.
        EXPECT_FLOAT_EQ(hat->HatStamina(), hat->HatMaxStamina()) << path;
        world.destroy(thrower.object);
        world.destroy(victim.object);
        // The hat is no longer worn, so it does not go with the thrower and has to be destroyed on
        // its own.
        world.destroy(&hat->sceneObject());
        Frames(1);
    }
}

// Feeds yaw angles to UpdateSwish by hand and compares the whooshes with the marks at 90 and 270
// degrees that the spin passed. The steps range from 3 to 61 degrees in both directions, so most
// of them jump over a mark without landing on it.
TEST_F(LoopThrowHats, BoomerangWhooshesTwicePerTurnWhateverTheSpinPerFrame) {
    SceneObject& o = world.createObject("Boomerang");
    auto* boomerang = o.addComponent<Boomerang>();
    int swishes = 0;
    boomerang->onSwish.addListener([&swishes] { ++swishes; });
    struct Case {
        float degreesPerFrame;  // positive or negative spin
        float startYaw;
    };
    const std::vector<Case> cases = {{3.0f, 0.0f}, {9.5f, 10.0f}, {21.6f, 0.0f}, {47.0f, 33.0f}, {-13.0f, 200.0f},
                                     {-61.0f, 5.0f}};
    for (const Case& c : cases) {
        swishes = 0;
        const int turns = 4;
        // The number of steps in four turns, rounded down: 21.6 degrees a frame gives 66, and 47
        // gives 30.
        const int frames = static_cast<int>(turns * 360.0f / std::abs(c.degreesPerFrame));
        // The boomerang is reused, so its flag is cleared to keep the last case from affecting the
        // first whoosh of this one.
        boomerang->swishedOnce = false;
        float yaw = c.startYaw;
        float travelled = 0.0f;
        int marksPassed = 0;
        for (int i = 0; i <= frames; ++i) {
            // fmod keeps the sign of its input, so a full turn is added and the remainder taken
            // again: -13 becomes 347. UpdateSwish is thus given an angle from 0 up to 360.
            boomerang->UpdateSwish(std::fmod(std::fmod(yaw, 360.0f) + 360.0f, 360.0f));
            const float next = yaw + c.degreesPerFrame;
            // 90 and 270 are the marks: count how many lie between this frame's yaw and the next.
            if (i < frames) {
                const float lo = std::min(yaw, next), hi = std::max(yaw, next);
                // The search starts ten turns below zero, so it also covers the negative yaws of a
                // backward spin. The lower end of each step is excluded and the upper end
                // included, so a mark that falls exactly on a frame's yaw is counted once.
                for (float mark = 90.0f - 3600.0f; mark < hi + 180.0f; mark += 180.0f)
                    if (mark > lo && mark <= hi) ++marksPassed;
            }
            travelled += std::abs(c.degreesPerFrame);
            yaw = next;
        }
        // One whoosh of difference is allowed, as a mark near the first or last frame may fall on
        // either side of the count.
        EXPECT_NEAR(swishes, marksPassed, 1) << c.degreesPerFrame << " degrees a frame";
        // Four turns with two marks each give 8 whooshes, so 7 to 9 are accepted.
        EXPECT_GE(swishes, 2 * turns - 1) << c.degreesPerFrame << " degrees a frame";
        EXPECT_LE(swishes, 2 * turns + 1) << c.degreesPerFrame << " degrees a frame";
    }
}

TEST_F(LoopThrowHats, ABoomerangReleaseRefusedByTheCooldownLowersTheArmSoTheNextThrowStillComes) {
    const auto [fighter, dummy] = ShippedFighterFacingAnOpponent();
    ASSERT_NE(fighter, nullptr);
    Hat* hat = LoadHat("templates/hats/BoomerangHat.json");
    ASSERT_NE(hat, nullptr);
    auto* props = fighter->getComponent<PropComponent>();
    props->EquipProp(hat, true);
    auto* fighting = fighter->getComponent<FightingComponent1>();
    auto* animator = fighter->getComponent<anim::Animator>();
    fighting->StopContinuousAttack();  // the cool-down starts, and nothing lands that the hat would hear
    // The rest of the test depends on the cool-down running now, so it stops here if an attack
    // would be accepted.
    ASSERT_FALSE(fighting->CanAttack());
    props->UseProp();
    props->UnuseProp();
    EXPECT_FALSE(fighting->HasPendingAttack()) << "refused: no throw asked for";
    // The arm is lowered again by catching a boomerang. If a refused release left it raised, there
    // would be no catch to lower it.
    EXPECT_FALSE(animator->getBool("HoldAttack")) << "no throw, so no arm held up for a catch";

    // The division is cut down to whole frames, so two are added to be past the cool-down for
    // certain.
    Frames(static_cast<int>(fighting->attackCooldownTime / kFrame) + 2);
    props->UseProp();
    Frames(3);
    props->UnuseProp();
    LoopFlight* projectile = AwaitProjectile();
    EXPECT_NE(projectile, nullptr) << "the next release throws from the clip's hit moment";
}

TEST_F(LoopThrowHats, ShippedTemplatesLoadCleanThrowFromTheClipsHitMomentAndSpinTheBoomerang) {
    for (const char* path : {"templates/hats/AxeThrowHat.json", "templates/hats/BoomerangHat.json"}) {
        // Cleared before the fighters and the hat are loaded, so the checks at the end cover the
        // loading as well as the throw.
        log.clear();
        const auto [fighter, dummy] = ShippedFighterFacingAnOpponent();
        ASSERT_NE(fighter, nullptr);
        Hat* hat = LoadHat(path);
        ASSERT_NE(hat, nullptr) << path;
        auto* props = fighter->getComponent<PropComponent>();
        props->EquipProp(hat, true);
        ASSERT_TRUE(hat->IsEquipped()) << path;
        EXPECT_EQ(fighter->getComponent<anim::Animator>()->controllerName(), hat->handlerAnimatorOverride) << path;
        ASSERT_EQ(hat->SubPropList().size(), 1u) << path;
        props->UseProp();
        Frames(3);
        props->UnuseProp();
        LoopFlight* projectile = AwaitProjectile();
        ASSERT_NE(projectile, nullptr) << path << ": the throw clip's hit moment throws";
        EXPECT_FALSE(hat->SubPropList().at(0)->activeSelf()) << path;
        int swishes = 0;
        // Only the boomerang has a whoosh and an arm raised for the catch; for the axe the cast
        // gives null and this part is skipped.
        if (auto* boomerang = dynamic_cast<Boomerang*>(projectile)) {
            boomerang->onSwish.addListener([&swishes] { ++swishes; });
            EXPECT_TRUE(fighter->getComponent<anim::Animator>()->getBool("HoldAttack")) << "the arm is up until the catch";
        }
        Frames(70);
        if (hat->hatType == HatType::BoomerangHat) {
            // Three turns make about six whooshes. The listener is added only once the boomerang
            // is already flying, so the bound is lower.
            EXPECT_GE(swishes, 4) << "the model spins: three turns in its one-second loop";
            EXPECT_FALSE(fighter->getComponent<anim::Animator>()->getBool("HoldAttack")) << "the catch";
        }
        EXPECT_FLOAT_EQ(hat->HatStamina(), hat->HatMaxStamina() - hat->useStaminaAmount) << path;
        EXPECT_TRUE(hat->SubPropList().at(0)->activeSelf()) << path << ": re-armed";
        // front() is evaluated only when the check fails, and then there is at least one message
        // to show.
        EXPECT_TRUE(log.texts(LogLevel::Error).empty()) << path << ": " << log.texts(LogLevel::Error).front();
        EXPECT_TRUE(log.texts(LogLevel::Warning).empty()) << path << ": " << log.texts(LogLevel::Warning).front();
        world.destroy(fighter);
        world.destroy(dummy);
        Frames(1);
    }
}
