// Hat pickups: who gets the hat when several fighters stand on it, cancelling, the timed
// hand-over and the creation of the held prop.

#include "SessionFixture.h"

#include "Arena/Hat.h"
#include "engine/ui/UiImage.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Props/PropComponent.h"

namespace sessiontest {
namespace {

using GameFramework::EC::Entity;

class Pickup : public SessionWorld {
protected:
    void SetUp() override {
        SessionWorld::SetUp();
        MakeArena(0, 1);
        opponent = MakeFighter("HatEnemy 0", 1, {1, 0, 0});
        other = MakeFighter("HatEnemy 1", 2, {-1, 0, 0});
    }

    /// A timed pickup holding a hammer hat, with its progress display.
    PropPickup& MakePickup(const std::function<void(PropPickup&)>& configure = {}) {
        engine::SceneObject& o = world->createObject("Hat0");
        // Activation comes last, because that is when the pickup creates its hat and checks its
        // settings.
        o.setActive(false);
        auto* pickup = o.addComponent<PropPickup>();
        pickup->propInstantiationType = PropInstantiationType::InstantiateRandomFromList;
        pickup->propPrefabsList = {hatPrefabs[0].hatPrefab};
        pickup->spawnOnAwake = true;
        pickup->propPickupType = PropPickupType::PickupTimer;
        // `progress` and `image` are overwritten by each call and so belong to the pickup made
        // last.
        progress = &world->createObject("Progress", &o.transform());
        progress->setActive(false);
        pickup->pickProgressCanvas = progress;
        image = progress->addComponent<engine::ui::UiImage>();
        pickup->pickProgressImage = image;
        // Runs after the defaults and before activation, so a test can override any of them, and
        // its changes already apply when the hat is created.
        if (configure) configure(*pickup);
        o.setActive(true);
        return *pickup;
    }

    /// Puts a hat on a fighter's head.
    void Wear(Fighter& f) {
        // Template 1, a fire hat, unlike the hammer hat of template 0 that waits in the pickup.
        engine::SceneObject* hat = world->instantiate(*hatPrefabs[1].hatPrefab);
        f.props->EquipProp(hat->getComponent<Hat>(), true);
    }

    Fighter opponent;
    Fighter other;
    engine::SceneObject* progress = nullptr;
    engine::ui::UiImage* image = nullptr;
};

TEST_F(Pickup, ASecondFighterTakesOverOrNotByTheOptionsTagsAndHats) {
    // The first three values index the `fighters` array below, so their order must match it.
    // Nobody is no index and is handled before the array is used.
    enum Who { Player, Opponent, Other, Nobody };
    struct Case {
        const char* name;
        bool preference;
        bool disallowMultiple;
        Who first;
        Who second;
        bool firstWears;
        bool secondWears;
        Who pickerAfter;
    };
    // With preference on, a bare-headed player displaces an opponent, but a player who already
    // wears a hat does so only if the opponent wears one too. Without preference the newcomer
    // takes over, and disallowMultiple ends the pick whatever the preference says.
    const Case cases[] = {
        {"an opponent never displaces the player", true, false, Player, Opponent, false, false, Player},
        {"the player displaces an opponent", true, false, Opponent, Player, false, false, Player},
        {"the player wearing a hat leaves a bare opponent be", true, false, Opponent, Player, false, true, Opponent},
        {"the player wearing a hat displaces an opponent wearing one", true, false, Opponent, Player, true, true, Player},
        {"an opponent displaces an opponent", true, false, Opponent, Other, false, false, Other},
        {"without preference the newcomer displaces the player", false, false, Player, Opponent, false, false, Opponent},
        {"a second picker cancels the pick", false, true, Player, Opponent, false, false, Nobody},
        {"cancelling wins over preference", true, true, Opponent, Player, false, false, Nobody},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilds the world for each row, so that no hats or pickups carry over. The framework's
        // own SetUp comes before the first TearDown here and its TearDown after the last SetUp, so
        // the calls stay paired.
        TearDown();
        SetUp();
        Fighter* fighters[] = {&player, &opponent, &other};
        if (c.firstWears) Wear(*fighters[c.first]);
        if (c.secondWears) Wear(*fighters[c.second]);
        PropPickup& pickup = MakePickup([&](PropPickup& p) {
            p.givePlayerPickupPreference = c.preference;
            p.disallowMultiplePickers = c.disallowMultiple;
        });
        pickup.onTriggerEnter(*fighters[c.first]->collider);
        // Gives the first pick some time without completing it. A timer of zero afterwards then
        // means a restart, and any other value a pick that was kept.
        RunFor(0.3f);
        pickup.onTriggerEnter(*fighters[c.second]->collider);
        if (c.pickerAfter == Nobody) {
            EXPECT_FALSE(pickup.IsBeingPicked());
            EXPECT_FALSE(progress->activeSelf());
            continue;
        }
        EXPECT_EQ(pickup.CurrentPicker(), fighters[c.pickerAfter]->entity);
        const bool restarted = c.pickerAfter != c.first;
        EXPECT_EQ(pickup.propPickupTimer == 0.0f, restarted) << "a kept pick keeps its time";
    }
}

TEST_F(Pickup, StandingLongEnoughHandsTheHatOverAndTheSameFighterEnteringAgainChangesNothing) {
    PropPickup& pickup = MakePickup();
    Hat* hat = dynamic_cast<Hat*>(pickup.GetProp());
    ASSERT_NE(hat, nullptr);
    // Starts as true so that the check below also fails if the announcement never comes.
    bool equippedWhenAnnounced = true;
    int announced = 0;
    pickup.onPickup.addListener([&](PropPickup* p) {
        ++announced;
        EXPECT_EQ(p, &pickup);
        equippedWhenAnnounced = player.props->GetProp() == hat;
    });
    pickup.onTriggerEnter(*player.collider);
    EXPECT_TRUE(progress->activeSelf());
    RunFor(0.25f);
    // 0.25 s of the 0.5 s needed fill half of the image.
    EXPECT_NEAR(image->fillAmount, 0.5f, 0.05f);
    pickup.onTriggerEnter(*player.collider);
    EXPECT_GT(pickup.propPickupTimer, 0.2f) << "the picker entering again does not restart";
    engine::SceneObject* pickupObject = &pickup.sceneObject();
    // Together with the 0.25 s before, this makes 0.55 s, enough only if entering again did not
    // reset the timer.
    RunFor(0.3f);
    EXPECT_EQ(announced, 1);
    EXPECT_FALSE(equippedWhenAnnounced) << "announced before the hat is equipped";
    EXPECT_EQ(player.props->GetProp(), hat);
    EXPECT_EQ(world->findByName("Hat0"), nullptr) << "the pickup is gone";
    (void)pickupObject;
}

TEST_F(Pickup, LeavingCancelsAndHidesTheProgressAndReenteringStartsFromZero) {
    PropPickup& pickup = MakePickup();
    pickup.onTriggerEnter(*player.collider);
    RunFor(0.4f);
    pickup.onTriggerExit(*opponent.collider);
    EXPECT_TRUE(pickup.IsBeingPicked()) << "only the picker's leaving counts";
    pickup.onTriggerExit(*player.collider);
    EXPECT_FALSE(pickup.IsBeingPicked());
    EXPECT_FALSE(progress->activeSelf());
    EXPECT_EQ(pickup.CurrentPicker(), nullptr);
    pickup.onTriggerEnter(*player.collider);
    EXPECT_EQ(pickup.propPickupTimer, 0.0f);
    // Had the 0.4 s from before the exit been kept, the total of 0.7 s would have handed the hat
    // over by now.
    RunFor(0.3f);
    EXPECT_EQ(player.props->GetProp(), nullptr) << "0.3 s after re-entering is not enough";
    RunFor(0.3f);
    EXPECT_NE(player.props->GetProp(), nullptr);
}

TEST_F(Pickup, APickerDestroyedWhilePickingCancelsAndTheHatStays) {
    PropPickup& pickup = MakePickup();
    pickup.onTriggerEnter(*opponent.collider);
    // No exit event is sent for the destroyed fighter, so the pickup has to notice by itself that
    // its picker is gone.
    world->destroy(opponent.object);
    RunFor(0.6f);
    EXPECT_FALSE(pickup.IsBeingPicked());
    EXPECT_FALSE(pickup.IsPicked());
    EXPECT_NE(world->findByName("Hat0"), nullptr);
    pickup.onTriggerEnter(*player.collider);
    RunFor(0.6f);
    EXPECT_NE(player.props->GetProp(), nullptr) << "still available to the next fighter";
}

TEST_F(Pickup, ASuccessReportedAfterThePickerIsGoneHandsNothingOverAndKeepsThePickup) {
    PropPickup& pickup = MakePickup();
    int announced = 0;
    pickup.onPickup.addListener([&](PropPickup*) { ++announced; });
    // The pick is started and ended by hand, to bring about a success for a picker that no longer
    // exists. It must leave the pickup unpicked, unannounced and usable by the next fighter.
    pickup.StartPropPickup(opponent.entity);
    world->destroy(opponent.object);
    Frame();
    pickup.EndPropPickup(true);
    EXPECT_FALSE(pickup.IsPicked());
    EXPECT_EQ(announced, 0);
    Frame();
    EXPECT_NE(world->findByName("Hat0"), nullptr);
    pickup.onTriggerEnter(*player.collider);
    RunFor(0.6f);
    EXPECT_NE(player.props->GetProp(), nullptr);
}

TEST_F(Pickup, ImmediatePickupsHandOverOnContactAndTriggersAreIgnored) {
    PropPickup& pickup = MakePickup([](PropPickup& p) { p.propPickupType = PropPickupType::PickupImmediate; });
    player.collider->isTrigger = true;
    pickup.onTriggerEnter(*player.collider);
    EXPECT_FALSE(pickup.IsPicked()) << "a trigger volume is not a fighter's body";
    player.collider->isTrigger = false;
    pickup.onTriggerEnter(*player.collider);
    EXPECT_TRUE(pickup.IsPicked());
    EXPECT_NE(player.props->GetProp(), nullptr);
    // No frame has passed since the hand-over, so the picked pickup can still receive a contact
    // and has to refuse it.
    pickup.onTriggerEnter(*opponent.collider);
    EXPECT_EQ(opponent.props->GetProp(), nullptr) << "picked once";
}

TEST_F(Pickup, CreatingThePropReportsMisconfigurationAndAvoidsTheLastIndexOnlyWithAChoice) {
    struct Case {
        const char* name;
        PropInstantiationType type;
        size_t templates;
        const char* error;
    };
    const Case errors[] = {
        {"a reference pickup", PropInstantiationType::SetReference, 1, "Cannot Spawn Prop as Prop Instantiation Type is set to Reference!"},
        {"an empty list", PropInstantiationType::InstantiateRandomFromList, 0,
         "Invalid prop prefab list provided in PropPickup even when Prop Instantiation type was InstantiateRandomFromList!"},
    };
    for (const Case& c : errors) {
        SCOPED_TRACE(c.name);
        PropPickup& pickup = MakePickup([&](PropPickup& p) {
            // Creation on activation is switched off, so that the direct SpawnProp call below is
            // what raises the error.
            p.spawnOnAwake = false;
            p.prop = nullptr;
            p.propInstantiationType = c.type;
            // The list holds one template at this point: a size of 0 empties it, a size of 1
            // leaves it as it is. The reference case thus fails because of its type and not
            // because of an empty list.
            p.propPrefabsList.resize(c.templates, hatPrefabs[0].hatPrefab);
        });
        // Activating a reference pickup without a prop logs an error of its own, which is not the
        // one counted here.
        log.clear();
        pickup.SpawnProp();
        EXPECT_EQ(pickup.GetProp(), nullptr);
        EXPECT_EQ(log.count(engine::LogLevel::Error, c.error), 1);
    }
    log.clear();
    // No SpawnProp call is needed here: a reference pickup whose prop was never set reports that
    // on activation.
    MakePickup([](PropPickup& p) { p.propInstantiationType = PropInstantiationType::SetReference; });
    EXPECT_EQ(log.count(engine::LogLevel::Error,
                        "Invalid prop provided in PropPickup even when Prop Instantiation type was SetReference!"),
              1);

    // One template: always index 0, even with the previous creation at 0.
    PropPickup& single = MakePickup([](PropPickup& p) { p.preventFromSpawningSameTwice = true; });
    // Avoiding the previous index would leave nothing to choose from with a single template, so
    // the rule must give way and index 0 is used each time.
    for (int i = 0; i < 5; ++i) {
        single.SpawnProp();
        EXPECT_EQ(PropPickup::lastPropListInstantiationIdx(), 0);
    }
    // Two templates: never the same index twice in a row, across pickups.
    int previous = -1;
    for (int i = 0; i < 30; ++i) {
        // Each new pickup creates its hat on activation and so draws one index. The last index is
        // static and shared by the pickups, which is why the comparison holds from one to the
        // next; -1 lets the first draw pass.
        PropPickup& p = MakePickup([&](PropPickup& q) {
            q.preventFromSpawningSameTwice = true;
            q.propPrefabsList = {hatPrefabs[0].hatPrefab, hatPrefabs[1].hatPrefab};
        });
        EXPECT_NE(PropPickup::lastPropListInstantiationIdx(), previous);
        previous = PropPickup::lastPropListInstantiationIdx();
        ASSERT_NE(HatOf(p), std::nullopt);
        // Ties the reported index to the hat really created: 0 is the hammer hat, 1 the fire hat.
        EXPECT_EQ(*HatOf(p), previous == 0 ? HatType::HammerHat : HatType::FireHat);
    }
}

TEST_F(Pickup, TheHatIsCreatedAsAChildAtThePickupTurnedByTheOffset) {
    PropPickup& pickup = MakePickup([](PropPickup& p) {
        // Position and rotation are set before activation, since the hat is created at that moment
        // and takes its place from the pickup.
        p.transform().setPosition({2, 0, 3});
        p.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        p.propRotationOffset = glm::vec3(0, 90, 0);
    });
    engine::SceneObject& hat = pickup.GetProp()->sceneObject();
    EXPECT_EQ(hat.transform().parent(), &pickup.transform());
    EXPECT_NEAR(glm::distance(hat.transform().position(), glm::vec3(2, 0, 3)), 0.0f, 1e-5f);
    const glm::vec3 forward = hat.transform().forward();
    // The two turns about the y axis add up to 180 degrees, so a forward vector of +z ends up as
    // -z.
    EXPECT_NEAR(forward.z, -1.0f, 1e-4f) << "90 degrees of the pickup and 90 of the offset";
}

}  // namespace
}  // namespace sessiontest
