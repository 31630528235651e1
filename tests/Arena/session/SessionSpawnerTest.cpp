// The spawner: hat pickups kept topped up one per frame, free positions, and the random levels'
// one hat set shared by every pickup and throwable check of a match.

#include <set>

#include "SessionFixture.h"

#include "Arena/ThrowableSpawner.h"
#include "GameFramework/EC/Core/Entity.h"
#include "engine/physics/BoxCollider.h"

namespace sessiontest {
namespace {

class Spawner : public SessionWorld {
protected:
    /// Hands a pickup's hat to the player at once.
    void PickForPlayer(PropPickup& pickup) {
        // Starting and ending in the same call leaves no frame between them, so the test need not
        // wait for the pickup to run its course.
        pickup.StartPropPickup(player.entity);
        pickup.EndPropPickup(true);
    }
    // A set, so the comparison does not depend on the order in which the pickups are found.
    std::set<std::string> PickupNames() const {
        std::set<std::string> names;
        for (PropPickup* p : Pickups()) names.insert(p->sceneObject().name());
        return names;
    }
};

TEST_F(Spawner, PickupsAreToppedUpOnePerFrameAndATakenOneIsReplacedNextFrame) {
    MakeArenaForLevel(4);
    CreateSession();
    EXPECT_EQ(Pickups().size(), 1u) << "the first frame";
    Frame();
    EXPECT_EQ(Pickups().size(), 2u);
    Frame();
    Frame();
    // Four frames have run by now, counting the one in CreateSession, yet there are three pickups.
    // Topping up stops at three.
    EXPECT_EQ(PickupNames(), (std::set<std::string>{"Hat0", "Hat1", "Hat2"}));
    for (PropPickup* p : Pickups()) {
        ASSERT_TRUE(HatOf(*p).has_value());
        EXPECT_TRUE(*HatOf(*p) == HatType::HammerHat || *HatOf(*p) == HatType::FireHat) << "level 4's hats only";
    }

    PropPickup* taken = Pickups()[1];
    PickForPlayer(*taken);
    // The place is given up at the moment of the pickup, before the next frame spawns a
    // replacement.
    EXPECT_EQ(spawner->hatLocations.count("Hat1"), 0u);
    Frame();
    EXPECT_EQ(PickupNames(), (std::set<std::string>{"Hat0", "Hat2", "Hat3"})) << "exactly one new, with the running count";
    Frame();
    EXPECT_EQ(Pickups().size(), 3u);
}

TEST_F(Spawner, FreePositionsKeepTheSpacingAndTheTenthRedrawIsTakenWithAWarning) {
    MakeArenaForLevel(4);
    CreateSession([](SessionManager& s, SessionSpawner&) { s.debug = true; });
    // A few positions: every draw keeps its distance.
    SessionSpawner::Locations few = {{"a", {0, 0, 0}}, {"b", {2, 0, 0}}};
    // Positions are random, so one good draw would prove little. Fifty make a broken distance
    // check likely to show.
    for (int i = 0; i < 50; ++i) {
        const glm::vec3 p = spawner->FindFreePosition(few);
        for (const auto& [name, q] : few) EXPECT_GE(glm::distance(p, q), 1.0f);
        EXPECT_FLOAT_EQ(p.y, 0.0f) << "on the marker's height";
    }
    // Without a warning, the spacing above came from draws that were really free and not from the
    // fallback.
    EXPECT_FALSE(log.contains(engine::LogLevel::Warning, "Failed to find position distant to all other object positions!"));
    // A grid that covers the whole circle: no draw is free, the last one is used.
    SessionSpawner::Locations everywhere;
    // The points lie 0.5 m apart from -5 m to 5 m, beyond the 4 m radius on all sides. No place in
    // the circle is more than about 0.36 m from one of them, so the 1 m distance cannot be met.
    for (int x = -10; x <= 10; ++x)
        for (int z = -10; z <= 10; ++z) everywhere["p" + std::to_string(x) + "_" + std::to_string(z)] = glm::vec3(x * 0.5f, 0, z * 0.5f);
    const glm::vec3 p = spawner->FindFreePosition(everywhere);
    EXPECT_LE(glm::length(glm::vec2(p.x, p.z)), 4.0f + 1e-4f);
    // One warning for the whole call, not one for each redraw.
    EXPECT_EQ(log.count(engine::LogLevel::Warning, "Failed to find position distant to all other object positions!"), 1);
}

TEST_F(Spawner, FreePositionsStayClearOfTheArenasScenery) {
    MakeArenaForLevel(4);
    CreateSession();
    // A rock over a quarter of the spawn circle's middle; a fighter can stand on the floor only.
    engine::SceneObject& rock = world->createObject("Rock");
    // With the size below, the box covers 0 to 2 m in x and z. Its centre is at half its 1.2 m
    // height, so it rests on the floor.
    rock.transform().setPosition(glm::vec3(1.0f, 0.6f, 1.0f));
    auto* box = rock.addComponent<engine::BoxCollider>();
    box->size = glm::vec3(2.0f, 1.2f, 2.0f);
    // The size was set after the component was added, so the collider is refreshed and a frame is
    // run before the first draw.
    box->refresh();
    Frame();
    for (int i = 0; i < 200; ++i) {
        // No other positions are passed in, so only the scenery can rule a place out.
        const glm::vec3 p = spawner->FindFreePosition({});
        // The forbidden square reaches 0.2 m past the rock on each side, so a position right
        // against its edge fails as well.
        const bool inRock = p.x > -0.2f && p.x < 2.2f && p.z > -0.2f && p.z < 2.2f;
        EXPECT_FALSE(inRock) << p.x << ", " << p.z;
    }
}

TEST_F(Spawner, AtARandomLevelEveryPickupAndTheThrowableCheckSeeTheSameThreeHats) {
    MakeArenaForLevel(30);
    CreateSession();
    ASSERT_NE(SessionManager::Instance(), nullptr) << "the scene matched the draw";
    engine::SceneObject& throwableObject = world->createObject("Throwables");
    auto* throwables = throwableObject.addComponent<ThrowableSpawner>();
    throwables->throwablePrefab = engine::Template::fromText(R"({"name": "Crate", "components": [{"type": "Throwable"}]})", "crate");
    std::set<HatType> offered;
    for (const auto& [type, tmpl] : session->GetHatTypesForLevel()) offered.insert(type);
    ASSERT_EQ(offered.size(), 3u);
    std::set<HatType> picked;
    for (int round = 0; round < 15; ++round) {
        // Runs first in each round so that the pickup taken in the round before is replaced before
        // the list is read.
        Frame();
        for (PropPickup* p : Pickups()) {
            ASSERT_TRUE(HatOf(*p).has_value());
            picked.insert(*HatOf(*p));
        }
        // Taking one pickup makes room for one new draw in the next frame, which is how the rounds
        // gather more draws.
        PickForPlayer(*Pickups().front());
    }
    EXPECT_EQ(picked, offered) << "every pickup drew from the one set, and over 15 pickups each hat came up";
    // The hats are random, so the expected value is worked out from the set: throwables are
    // possible exactly when it holds the TelekinesisHat.
    EXPECT_EQ(throwables->throwablesPossible, offered.count(HatType::TelekinesisHat) == 1);
    // Asking again must give the same set. A new draw on each call would let pickups and
    // throwables disagree.
    std::set<HatType> again;
    for (const auto& [type, tmpl] : session->GetHatTypesForLevel()) again.insert(type);
    EXPECT_EQ(again, offered);
}

TEST_F(Spawner, APickupTemplateWithoutPropPickupIsReportedOnceAndNoMoreAreSpawned) {
    MakeArenaForLevel(4);
    CreateSession([&](SessionManager&, SessionSpawner& s) {
        s.pickupPrefab = engine::Template::fromText(R"({"name": "Rock"})", "rock");
    });
    // With the frame in CreateSession this makes three chances to spawn, and the error below must
    // still appear only once.
    Frame();
    Frame();
    EXPECT_TRUE(Pickups().empty());
    EXPECT_EQ(log.count(engine::LogLevel::Error, "The pickup template rock holds no PropPickup; no more pickups."), 1);
    // Nothing made from the unusable template may stay in the world.
    EXPECT_EQ(world->findByName("Rock"), nullptr);
}

}  // namespace
}  // namespace sessiontest
