/*
 * Exercises the Hat component through a wearer: tests build fighters and hats with the HatWorld
 * fixture, equip a hat through the prop component, use or release it, then step frames. The
 * depletion type decides whether equipping, use or release asks the fighting component for an
 * attack; stamina then goes per frame of a continuous attack or per landed hit. The later tests
 * cover animator controller swaps, the stamina gauge and the logged errors. A hat gets one frame
 * after creation before a test acts on it, and its fields are set while its object is still
 * inactive.
 */
#include <string>
#include <vector>

#include "Arena/AnimatorParameterTransferer.h"
#include "Arena/Hat.h"
#include "HatFixture.h"

using namespace hatstest;

namespace {
using D = HatStaminaDepletionType;

Hat* Configured(Hat& hat, D type) {
    hat.hatStaminaDepletionType = type;
    return &hat;
}
}  // namespace

// Each row gets its own fighter and hat in one shared world, so no cool-down or stamina carries
// over from row to row. ContinuousOnUse has three rows because immediateUnuse cancels the drain
// even though the hat was used.
TEST_F(HatWorld, EachDepletionTypeRunsAndDrainsTheContinuousAttackOnlyInItsDrainingPhase) {
    struct Case {
        D type;
        bool use;
        bool immediateUnuse;
        bool drains;
    };
    const std::vector<Case> cases = {
        {D::Continuous, false, false, true},        {D::Continuous, true, false, true},
        {D::DiscreetOnUse, false, false, false},    {D::DiscreetOnUse, true, false, false},
        {D::DiscreenOnUnUse, false, false, false},  {D::DiscreenOnUnUse, true, false, false},
        {D::ContinuousOnUse, false, false, false},  {D::ContinuousOnUse, true, false, true},
        {D::ContinuousOnUse, true, true, false},    {D::ContinuousOnUnuse, false, false, true},
        {D::ContinuousOnUnuse, true, false, false},
    };
    constexpr int kFrames = 10;  // 0.2 s: short of the attack clip's hit moment
    int n = 0;
    for (const Case& c : cases) {
        // Labels the row in failure messages, for example "type 3 used immediate", as the loop
        // would otherwise not tell which case failed.
        const std::string what = "type " + std::to_string(static_cast<int>(c.type)) + (c.use ? " used" : " idle") +
                                 (c.immediateUnuse ? " immediate" : "");
        ++n;
        // Fighters stand 3 m apart from x = -6 to x = 24. The floor ends at x = 10, but without a
        // rigid body they stay where they are put.
        Fighter f = Spawn("F" + std::to_string(n), 1, {3.0f * n - 9.0f, 0, 0});
        Hat* hat = MakeHat<Hat>("Hat", [&](Hat& h) {
            Configured(h, c.type);
            h.immediateUnuse = c.immediateUnuse;
        });
        Frames(1);
        f.props->EquipProp(hat, true);
        // No frame runs between equipping and using, so a used row never has an idle frame first.
        if (c.use) f.props->UseProp();
        Frames(kFrames);
        EXPECT_EQ(f.fighting->DoingContinuousAttack(), c.drains) << what;
        // The frame that starts the attack spends nothing; each later one frame time x 20.
        const float expected = c.drains ? 100.0f - (kFrames - 1) * kFrame * hat->continuousStaminaDepletionMultiplier : 100.0f;
        // With the multiplier at 20, a draining row ends at 100 - 9 * 0.02 * 20 = 96.4, and the
        // others stay at exactly 100.
        EXPECT_NEAR(hat->HatStamina(), expected, 1e-3f) << what;
        EXPECT_EQ(f.animator->getBool("ContinuousAttack"), c.drains) << what;
    }
}

TEST_F(HatWorld, ContinuousOnUseHatStopsItsAttackWhenReleasedAndStartsAgainOnTheNextUse) {
    Fighter f = Spawn("F", 1);
    Hat* hat = MakeHat<Hat>("Hat", [](Hat& h) { Configured(h, D::ContinuousOnUse); });
    // 0.1 s is five frames, so the eleven frames between release and the next use (0.22 s) outlast
    // the cool-down even if it starts only at the release.
    f.fighting->attackCooldownTime = 0.1f;
    Frames(1);
    f.props->EquipProp(hat, true);
    f.props->UseProp();
    Frames(3);
    ASSERT_TRUE(f.fighting->DoingContinuousAttack());
    f.props->UnuseProp();
    Frames(1);
    EXPECT_FALSE(f.fighting->DoingContinuousAttack());
    // Read after the frame that follows the release, so whatever that frame may still spend is not
    // counted as drain while released.
    const float afterRelease = hat->HatStamina();
    Frames(10);
    EXPECT_FLOAT_EQ(hat->HatStamina(), afterRelease) << "no drain while released";
    f.props->UseProp();
    Frames(2);
    EXPECT_TRUE(f.fighting->DoingContinuousAttack()) << "the request repeats until the cool-down lets it through";
}

// Follows one attack from request to hit without running a frame in between, so each change seen
// comes from the call just made. The target stands 1 m ahead on +Z, the way the wearer faces, and
// has another faction.
TEST_F(HatWorld, DiscreteHatPaysStaminaAtTheHitNotAtTheRequestAndCarriesItsHatType) {
    Fighter wearer = Spawn("Wearer", 1);
    Fighter target = Spawn("Target", 2, {0, 0, 1});
    Hat* hat = MakeHat<Hat>("Hat", [](Hat& h) {
        Configured(h, D::DiscreetOnUse);
        h.hatType = HatType::AxeThrowHat;
        h.attackAnimIdx = 3;
        h.hatDamage = 15.0f;
    });
    int hooks = 0;
    hat->onAttack.addListener([&] { ++hooks; });
    std::vector<Hit> hits;
    Frames(1);
    // The listener keeps a reference to hits, so the vector has to outlive every hit the target
    // can take in this test.
    ListenHits(target, hits);
    wearer.fighting->PerceiveTarget(target.entity);
    wearer.fighting->StartFighting(target.entity);
    wearer.props->EquipProp(hat, true);
    // While worn, the hat's engagement distance replaces the fighter's own.
    EXPECT_FLOAT_EQ(wearer.fighting->EngagementDistance(), hat->engagementDistance);

    wearer.props->UseProp();
    EXPECT_EQ(wearer.animator->getInteger("AttackIdx"), 3);
    EXPECT_FALSE(wearer.fighting->CanAttack()) << "the request was accepted";
    EXPECT_FLOAT_EQ(hat->HatStamina(), 100.0f) << "requesting costs nothing";

    wearer.props->UnuseProp();
    // No frame has passed since the first request, so the cool-down cannot have run out.
    wearer.props->UseProp();  // cooling down: refused and lost
    EXPECT_FLOAT_EQ(hat->HatStamina(), 100.0f);

    // Called directly in place of the clip's event, which makes the moment of the hit exact and
    // needs no frames.
    wearer.fighting->Attack();  // the clip's hit moment
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_FLOAT_EQ(hits[0].damage, 15.0f);
    EXPECT_EQ(hits[0].causer, wearer.entity);
    // Has to come before the type check: ListenHits fills in HammerHat when a hit carries no type,
    // so hatType alone would not prove that one was sent.
    ASSERT_TRUE(hits[0].hasHatType);
    EXPECT_EQ(hits[0].hatType, HatType::AxeThrowHat);
    // One hit costs 25, leaving 75. The refused second request adds neither a cost nor a call of
    // onAttack.
    EXPECT_FLOAT_EQ(hat->HatStamina(), 100.0f - hat->useStaminaAmount);
    EXPECT_EQ(hooks, 1);
}

// There is no target here: the fixture lets fighters attack without one, and a hit on nothing
// still costs stamina.
TEST_F(HatWorld, DiscreteHatIsDestroyedByTheHitThatTakesItsStaminaToExactlyZero) {
    Fighter wearer = Spawn("Wearer", 1);
    Hat* hat = MakeHat<Hat>("Hat", [](Hat& h) { Configured(h, D::DiscreenOnUnUse); });
    // The weak reference turns null when the hat is destroyed, whereas the raw pointer would
    // dangle and could not be tested.
    const Ref<Hat> hatRef(hat);
    Frames(1);
    wearer.props->EquipProp(hat, true);
    const int landedToEmpty = static_cast<int>(hat->HatMaxStamina() / hat->useStaminaAmount);  // 100 / 25 = 4
    // Stamina at the top of the passes reads 100, 75, 50 and 25; the fourth hit takes it to 0. The
    // count is worked out beforehand because the hat is gone once the last pass ends.
    for (int i = 0; i < landedToEmpty; ++i) {
        ASSERT_TRUE(hat->IsEquipped()) << "hit " << i;
        EXPECT_FLOAT_EQ(hat->HatStamina(), 100.0f - i * hat->useStaminaAmount);
        wearer.props->UnuseProp();  // a release never preceded by a use still requests
        ASSERT_FALSE(wearer.fighting->CanAttack()) << "hit " << i;
        // The attack clip's "Attack" event deals the hit; then the cool-down runs out.
        Frames(static_cast<int>(wearer.fighting->attackCooldownTime / kFrame) + 2);
    }
    EXPECT_EQ(wearer.props->GetProp(), nullptr) << "unequipped at 0 stamina";
    EXPECT_EQ(hatRef.get(), nullptr) << "and destroyed";
}

TEST_F(HatWorld, ContinuousHatLastsItsStaminaOverTheDrainRateThenStopsTheAttackAndGoes) {
    Fighter wearer = Spawn("Wearer", 1);
    Hat* hat = MakeHat<Hat>("Hat", [](Hat& h) { Configured(h, D::Continuous); });
    const Ref<Hat> hatRef(hat);
    Frames(1);
    wearer.props->EquipProp(hat, true);
    // 100 / 20 = 5 s of running attack after the frame that starts it.
    const int drainingFrames = static_cast<int>(hat->HatMaxStamina() / hat->continuousStaminaDepletionMultiplier / kFrame);
    // 5 s is 250 draining frames. After these 249 frames, the first of which only starts the
    // attack, 248 have drained 0.4 each, so 0.8 is left.
    Frames(drainingFrames - 1);
    // Must stop the test on failure, as the next two checks go through the raw pointer.
    ASSERT_NE(hatRef.get(), nullptr);
    EXPECT_TRUE(hat->IsEquipped());
    EXPECT_GT(hat->HatStamina(), 0.0f);
    // Two more frames use up the last 0.8; the third is slack for rounding.
    Frames(3);
    EXPECT_EQ(hatRef.get(), nullptr);
    EXPECT_EQ(wearer.props->GetProp(), nullptr);
    EXPECT_FALSE(wearer.fighting->DoingContinuousAttack());
}

TEST_F(HatWorld, UnequippingAContinuousHatStopsTheAttackItKeptRunning) {
    Fighter wearer = Spawn("Wearer", 1);
    Hat* hat = MakeHat<Hat>("Hat", [](Hat& h) { Configured(h, D::Continuous); });
    Frames(1);
    wearer.props->EquipProp(hat, true);
    Frames(2);
    ASSERT_TRUE(wearer.fighting->DoingContinuousAttack());
    // The attack has to end within this call, since the next check runs before any frame. The hat
    // itself survives being taken off and can still be read.
    wearer.props->UnequipProp();
    EXPECT_FALSE(wearer.fighting->DoingContinuousAttack());
    const float stamina = hat->HatStamina();
    Frames(5);
    EXPECT_FLOAT_EQ(hat->HatStamina(), stamina) << "a hat lying unequipped does nothing";
}

// The wearer stands by without the hat, to show that no fighter is asked to attack. Continuous is
// left out because it does not wait for a use.
TEST_F(HatWorld, UsingOrReleasingAHatLyingUnequippedDoesNothingAtAll) {
    Fighter wearer = Spawn("Wearer", 1);
    for (D type : {D::DiscreetOnUse, D::DiscreenOnUnUse, D::ContinuousOnUse}) {
        Hat* hat = MakeHat<Hat>("Hat", [&](Hat& h) { Configured(h, type); });
        int events = 0;
        // One counter serves both events, as neither may fire.
        hat->onPropUse.addListener([&] { ++events; });
        hat->onPropUnuse.addListener([&] { ++events; });
        Frames(1);
        // Called on the hat itself, because the wearer's prop component holds no hat to pass the
        // use on to.
        hat->GetUsed(true);
        hat->GetUnused();
        Frames(3);
        EXPECT_EQ(events, 0);
        EXPECT_FALSE(hat->IsBeingUsed());
        EXPECT_TRUE(wearer.fighting->CanAttack());
        EXPECT_FALSE(wearer.fighting->DoingContinuousAttack());
        EXPECT_FLOAT_EQ(hat->HatStamina(), 100.0f);
    }
}

// The same wearer takes each new hat while still wearing the last one, so these checks also rely
// on the earlier hats asking for nothing.
TEST_F(HatWorld, HatWithoutDoAttackNeverAsksTheFightingComponent) {
    Fighter wearer = Spawn("Wearer", 1);
    for (D type : {D::Continuous, D::DiscreetOnUse, D::DiscreenOnUnUse}) {
        Hat* hat = MakeHat<Hat>("Hat", [&](Hat& h) {
            Configured(h, type);
            h.doAttack = false;
        });
        Frames(1);
        wearer.props->EquipProp(hat, true);
        // Use and release both happen, so whichever of the two a discrete type acts on has
        // occurred.
        wearer.props->UseProp();
        wearer.props->UnuseProp();
        Frames(3);
        EXPECT_TRUE(wearer.fighting->CanAttack());
        EXPECT_FALSE(wearer.fighting->DoingContinuousAttack());
        EXPECT_FLOAT_EQ(hat->HatStamina(), 100.0f);
    }
}

TEST_F(HatWorld, OverrideControllerIsWornWithTheHatAndParametersSurviveBothSwaps) {
    Fighter wearer = Spawn("Wearer", 1);
    Hat* hat = MakeHat<Hat>("Hat", [](Hat& h) {
        Configured(h, D::DiscreetOnUse);
        h.handlerAnimatorOverride = "fighter_hammer";
    });
    Frames(1);
    wearer.animator->setInteger("AttackIdx", 4);
    wearer.animator->setBool("Fighting", true);
    wearer.props->EquipProp(hat, true);
    EXPECT_EQ(wearer.animator->controllerName(), "fighter_hammer");
    EXPECT_EQ(wearer.animator->getInteger("AttackIdx"), 4);
    EXPECT_TRUE(wearer.animator->getBool("Fighting"));

    // Changed while the override is worn, so that taking the hat off must carry over the current
    // value, 2, and not bring back the 4 from before equipping.
    wearer.animator->setInteger("AttackIdx", 2);
    wearer.props->UnequipProp();
    EXPECT_EQ(wearer.animator->controllerName(), "fighter");
    EXPECT_EQ(wearer.animator->getInteger("AttackIdx"), 2);
    EXPECT_TRUE(wearer.animator->getBool("Fighting"));
}

TEST_F(HatWorld, UnknownOverrideControllerLeavesTheWearersOwnInPlaceOnBothSides) {
    Fighter wearer = Spawn("Wearer", 1);
    Hat* hat = MakeHat<Hat>("Hat", [](Hat& h) { h.handlerAnimatorOverride = "no_such_override"; });
    Frames(1);
    wearer.props->EquipProp(hat, true);
    EXPECT_EQ(wearer.animator->controllerName(), "fighter");
    EXPECT_FALSE(log.texts(LogLevel::Error).empty()) << "the animator names the missing controller";
    // No swap took place on equipping, so unequipping must not try to restore a controller that
    // was never saved.
    wearer.props->UnequipProp();
    EXPECT_EQ(wearer.animator->controllerName(), "fighter");
}

TEST_F(HatWorld, ParameterSnapshotHoldsBoolsIntsAndFloatsButNoTriggers) {
    Fighter wearer = Spawn("Wearer", 1);
    Frames(1);
    wearer.animator->setInteger("AttackIdx", 7);
    wearer.animator->setBool("Moving", true);
    // Set on purpose: its absence from the maps then shows that triggers are skipped, not merely
    // that none was pending.
    wearer.animator->setTrigger("Attack");
    const AnimatorParameterTransferer snapshot(*wearer.animator);
    EXPECT_EQ(snapshot.intParameters.at("AttackIdx"), 7);
    EXPECT_TRUE(snapshot.boolParameters.at("Moving"));
    EXPECT_EQ(snapshot.boolParameters.count("Attack"), 0u);
    EXPECT_EQ(snapshot.intParameters.count("Attack"), 0u);
    EXPECT_TRUE(snapshot.floatParameters.empty()) << "the fighter controller has no float parameter";

    // Overwrites the live values so that ApplyParametersTo has something to restore, and shows
    // that the snapshot holds its own copies.
    wearer.animator->setInteger("AttackIdx", 0);
    wearer.animator->setBool("Moving", false);
    snapshot.ApplyParametersTo(*wearer.animator);
    EXPECT_EQ(wearer.animator->getInteger("AttackIdx"), 7);
    EXPECT_TRUE(wearer.animator->getBool("Moving"));
}

TEST_F(HatWorld, StaminaGaugeShowsTheRatioOnTheFirstChildsMaterial) {
    Fighter wearer = Spawn("Wearer", 1);
    Hat* hat = MakeHat<Hat>("Hat", [](Hat& h) { Configured(h, D::DiscreetOnUse); });
    Frames(1);
    wearer.props->EquipProp(hat, true);
    wearer.props->UseProp();
    // Lands the requested hit at once, costing 25 of 100, so the gauge should show 0.75.
    wearer.fighting->Attack();
    hat->ShowStaminaOnGauge();
    // Child 0 is the "Shape" object that MakeHat adds, with both the renderer and the
    // MaterialChanger that targets it.
    auto* gauge = hat->transform().child(0)->sceneObject().getComponent<render::MeshRenderer>();
    // The -1 lies outside the 0 to 1 range of a stamina ratio, so it cannot pass for a gauge
    // value.
    EXPECT_FLOAT_EQ(gauge->material.getFloat("_Offset", -1.0f), 0.75f);
}

TEST_F(HatWorld, MaterialChangerWithoutRendererSaysSo) {
    SceneObject& o = world.createObject("Gauge");
    auto* changer = o.addComponent<MaterialChanger>();
    // targetRenderer was left unset, unlike in MakeHat. The call must report this by the object's
    // name and return without touching a material.
    changer->SetFloat("_Offset", 1.0f);
    EXPECT_EQ(log.texts(LogLevel::Error),
              std::vector<std::string>{"MaterialChanger on Gauge has no target renderer in SetFloat!"});
}

TEST_F(HatWorld, HatWithoutFightingComponentWearerLogsAndStaysHarmless) {
    SceneObject& o = world.createObject("Mannequin");
    // Kept inactive while it is put together, as in Spawn, so that the components wake with the
    // attachment point already set and all their siblings present.
    o.setActive(false);
    SceneObject& head = world.createObject("Head", &o.transform());
    o.addComponent<PropComponent>()->propEquipLocation = &head;
    o.addComponent<Entity>();
    o.setActive(true);
    Hat* hat = MakeHat<Hat>("Cap", [](Hat& h) { Configured(h, D::Continuous); });
    Frames(1);
    // The comparison below covers the whole error list, so only what equipping logs may be in it.
    log.clear();
    o.getComponent<PropComponent>()->EquipProp(hat, true);
    EXPECT_EQ(log.texts(LogLevel::Error),
              std::vector<std::string>{"Hat Cap equipped by Mannequin, which has no FightingComponent1: it cannot attack."});
    // On a fighter, a Continuous hat would have begun to drain within these frames.
    Frames(5);
    EXPECT_FLOAT_EQ(hat->HatStamina(), 100.0f);
}
