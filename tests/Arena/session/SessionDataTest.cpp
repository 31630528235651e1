// The match's components read from designer data: every field by its name.

#include "SessionFixture.h"

#include "Arena/CircleMarker.h"
#include "Arena/Spectator.h"
#include "Arena/ThrowableSpawner.h"
#include "Arena/TutorialHatReplenisher.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace sessiontest {
namespace {

// One scene tree that carries the components under test. References are written as paths relative
// to the object that holds the component: "Count" on the root is a child of Session, while
// "../Circle" on Spawner goes up to Session and down to its sibling. Template paths are resolved
// against the content directory that the fixture sets up, so templates/fire_hat.json has to exist
// there.
constexpr const char* kSessionData = R"({"name": "Session", "components": [
    {"type": "SessionManager", "enemyNames": ["Ann", "Bo"], "debug": true,
     "defeatedEnemyCountText": "Count", "enemyMaterials": [{"color": "#FF0000"}],
     "hatPrefabs": [{"hatType": "FireHat", "hatPrefab": "templates/fire_hat.json"}],
     "onGameEnd": [{"target": "Count", "component": "SceneObject", "method": "SetActive", "argument": false}]}],
    "children": [
      {"name": "Spawner", "components": [
        {"type": "SessionSpawner", "enemyPrefab": "templates/fire_hat.json", "pickupPrefab": "templates/fire_hat.json",
         "minPickupInLevel": 5, "enemyCount": 2, "spawnSquareLength": 5, "spawnCircle": "../Circle",
         "dummyReference": "../Dummy"}]},
      {"name": "Circle", "components": [{"type": "CircleMarker", "width": 7}]},
      {"name": "Dummy", "active": false},
      {"name": "Count", "components": [{"type": "UiText"}]},
      {"name": "Pickup", "components": [
        {"type": "PropPickup", "propInstantiationType": "InstantiateRandomFromList",
         "propPrefabsList": ["templates/fire_hat.json"], "propRotationOffset": [0, 30, 0], "spawnOnAwake": false,
         "preventFromSpawningSameTwice": true, "propPickupType": "PickupTimer", "propPickupTime": 0.75,
         "pickProgressCanvas": "Progress", "pickProgressImage": "Progress", "disallowMultiplePickers": true,
         "givePlayerPickupPreference": true}],
       "children": [{"name": "Progress", "components": [{"type": "UiImage"}]}]},
      {"name": "Throwables", "components": [
        {"type": "ThrowableSpawner", "throwablePrefab": "templates/fire_hat.json", "time": 2,
         "throwableSpawnLocations": ["../Circle"]}]},
      {"name": "Replenisher", "active": false, "components": [
        {"type": "TutorialHatReplenisher", "tutorialHatPickupPrefab": "templates/fire_hat.json",
         "currentHatPickup": "../Pickup"}]},
      {"name": "Fan", "components": [{"type": "Spectator", "animationTime": 2, "animationTimer": 0.5}]}
    ]})";

// Adds nothing to the fixture, but gives this suite a name of its own, which also becomes part of
// the temporary data directory's name.
class SessionData : public SessionWorld {};

// Uses only the bare world from SetUp: no arena is made, CreateSession is not called and no frame
// is run. What is checked is therefore the state that instantiating the data leaves behind.
TEST_F(SessionData, EveryFieldOfTheMatchComponentsIsReadByName) {
    auto tmpl = engine::Template::fromText(kSessionData, "session data");
    ASSERT_NE(tmpl, nullptr);
    engine::SceneObject* root = world->instantiate(*tmpl);
    ASSERT_NE(root, nullptr);
    engine::Transform& t = root->transform();
    auto* s = root->getComponent<SessionManager>();
    EXPECT_EQ(s->enemyNames, (std::vector<std::string>{"Ann", "Bo"}));
    EXPECT_TRUE(s->Debug());
    // The data names an object, while the field holds a component. The reference has to resolve to
    // the UiText on Count, so the pointers themselves are compared.
    EXPECT_EQ(s->defeatedEnemyCountText.get(), t.find("Count")->sceneObject().getComponent<engine::ui::UiText>());
    // Sizes are asserted, not just expected, wherever element 0 is read next, because indexing an
    // empty list would be undefined.
    ASSERT_EQ(s->enemyMaterials.size(), 1u);
    // #FF0000 has no green, so this would fail for a material whose colour was left white.
    EXPECT_FLOAT_EQ(s->enemyMaterials[0].baseColor.g, 0.0f);
    ASSERT_EQ(s->hatPrefabs.size(), 1u);
    EXPECT_EQ(s->hatPrefabs[0].hatType, HatType::FireHat);
    ASSERT_NE(s->hatPrefabs[0].hatPrefab, nullptr);
    // Only the number of calls read is checked. The test does not invoke the event.
    EXPECT_EQ(s->onGameEnd.calls().size(), 1u);

    auto* sp = t.find("Spawner")->sceneObject().getComponent<SessionSpawner>();
    EXPECT_NE(sp->enemyPrefab, nullptr);
    EXPECT_NE(sp->pickupPrefab, nullptr);
    EXPECT_EQ(sp->minPickupInLevel, 5);
    EXPECT_EQ(sp->EnemyCount(), 2);
    EXPECT_FLOAT_EQ(sp->spawnSquareLength, 5.0f);
    ASSERT_NE(sp->spawnCircle.get(), nullptr);
    // The width of 7 shows that the reference reached the Circle object of this data; the
    // fixture's own circle uses 8.
    EXPECT_FLOAT_EQ(sp->spawnCircle->width, 7.0f);
    // Dummy is inactive, so this also shows that both the reference and find reach inactive
    // objects.
    EXPECT_EQ(sp->DummyReference(), &t.find("Dummy")->sceneObject());

    auto* p = t.find("Pickup")->sceneObject().getComponent<PropPickup>();
    EXPECT_EQ(p->propInstantiationType, PropInstantiationType::InstantiateRandomFromList);
    EXPECT_EQ(p->PropPrefabsList().size(), 1u);
    EXPECT_EQ(p->propRotationOffset, glm::vec3(0, 30, 0));
    EXPECT_FALSE(p->spawnOnAwake);
    EXPECT_TRUE(p->preventFromSpawningSameTwice);
    EXPECT_EQ(p->propPickupType, PropPickupType::PickupTimer);
    EXPECT_FLOAT_EQ(p->propPickupTime, 0.75f);
    // The canvas and the image are both given as "Progress", one child of Pickup. That child needs
    // its UiImage for the image reference to have something to bind to.
    EXPECT_NE(p->pickProgressCanvas.get(), nullptr);
    EXPECT_NE(p->pickProgressImage.get(), nullptr);
    EXPECT_TRUE(p->disallowMultiplePickers);
    EXPECT_TRUE(p->givePlayerPickupPreference);

    auto* th = t.find("Throwables")->sceneObject().getComponent<ThrowableSpawner>();
    EXPECT_NE(th->throwablePrefab, nullptr);
    EXPECT_FLOAT_EQ(th->time, 2.0f);
    EXPECT_EQ(th->throwableSpawnLocations.size(), 1u);

    // The Replenisher object is inactive, yet its fields must be filled in like those of active
    // objects.
    auto* r = t.find("Replenisher")->sceneObject().getComponent<TutorialHatReplenisher>();
    EXPECT_NE(r->tutorialHatPickupPrefab, nullptr);
    // "../Pickup" must lead to the same component that was looked up as p above, not to another
    // instance.
    EXPECT_EQ(r->currentHatPickup.get(), p);

    auto* fan = t.find("Fan")->sceneObject().getComponent<Spectator>();
    EXPECT_FLOAT_EQ(fan->animationTime, 2.0f);
    // The timer is compared with the value in the data, which relies on no frame having run before
    // it is read.
    EXPECT_FLOAT_EQ(fan->animationTimer, 0.5f);
    // Fan carries a Spectator and nothing else, so the missing animator is reported during
    // instantiation itself. The fixture's log capture has been recording since before the tree was
    // created.
    EXPECT_TRUE(log.contains(engine::LogLevel::Error, "Spectator Fan has no animator; it will not cheer."));
}

}  // namespace
}  // namespace sessiontest
