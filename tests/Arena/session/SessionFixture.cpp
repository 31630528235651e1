/*
 * Builds and tears down a small playable match around each test. SetUp prepares content, a private
 * data directory and a seeded world; a test then calls MakeArena or MakeArenaForLevel, then
 * CreateSession, and drives time with Frame or RunFor. Objects with start-up work are assembled
 * inactive and switched on once wired. The raw pointers kept in the fixture point into the world
 * and are valid until TearDown destroys it. The level counter, the manager instances and the data
 * directory override are process-wide, so each test has to set them for itself.
 */
#include "SessionFixture.h"

#include <unistd.h>

#include "Arena/Hat.h"
#include "Arena/SessionAnalytics.h"
#include "Arena/SessionLevelTable.h"
#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/PersistentDataDirectory.h"
#include "Arena/CircleMarker.h"
#include "GameFramework/EC/Movement/DirectionalMovementMode.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Core/FactionComponent.h"
#include "GameFramework/EC/InputTranslation/InputTranslationComponent.h"
#include "GameFramework/EC/InputTranslation/InputTranslationModeArchetype.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/EC/Props/PropComponent.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"
#include "GameFramework/UI/UIManager.h"

namespace fs = std::filesystem;
using namespace GameFramework::EC;

namespace sessiontest {

namespace {

// The body matches the one MakeFighter builds: a 1.8 m capsule centred at 0.9, so its foot is at
// the object's origin, and a Head at 1.7 m. The prop location is given by name and must match the
// child's name.
constexpr const char* kEnemyTemplate = R"({"name": "Enemy", "components": [
    {"type": "CapsuleCollider", "radius": 0.35, "height": 1.8, "centre": [0, 0.9, 0]},
    {"type": "LifeComponent"}, {"type": "FactionComponent"},
    {"type": "PropComponent", "propEquipLocation": "Head"}, {"type": "Entity"}],
    "children": [{"name": "Head", "position": [0, 1.7, 0]}]})";

// No prop list is given here, so the hats have to be supplied after the pickup is instantiated.
// The pickup time of 0.5 s equals 30 frames at the default step of 1/60 s. Progress starts
// inactive.
constexpr const char* kPickupTemplate = R"({"name": "Pickup", "components": [
    {"type": "PropPickup", "propInstantiationType": "InstantiateRandomFromList", "propPickupType": "PickupTimer",
     "propPickupTime": 0.5, "givePlayerPickupPreference": true, "pickProgressCanvas": "Progress"}],
    "children": [{"name": "Progress", "active": false}]})";

// Splices the type's name into the text twice, as the object's name and as the hatType value. For
// a name such as FireHat this gives an object FireHat with one Hat component. The name goes in
// unescaped, so it must not contain quotes or backslashes.
std::shared_ptr<const engine::Template> hatTemplate(HatType type) {
    const std::string name = HatTypeName(type);
    return engine::Template::fromText(R"({"name": ")" + name + R"(", "components": [{"type": "Hat", "hatType": ")" +
                                          name + R"("}]})",
                                      "test " + name);
}

}  // namespace

// The environment comes first because the build list and templates need the content directory, and
// the data directory is redirected before the world exists so that nothing is written to the real
// one. A failed assertion here makes GoogleTest skip the test body, though TearDown still runs.
void SessionWorld::SetUp() {
    environment.emplace(HAT_TEST_DATA_DIR "/content");
    const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
    // Suite, test and process id together keep tests that run in parallel out of each other's
    // files. The directory is still emptied first, since process ids are reused and an earlier run
    // may have left one behind.
    dataDir = fs::temp_directory_path() / ("hat_session_" + std::string(test->test_suite_name()) + "_" + test->name() +
                                           "_" + std::to_string(::getpid()));
    fs::remove_all(dataDir);
    fs::create_directories(dataDir);
    engine::platform::PersistentDataDirectory::setOverride(dataDir);
    world = std::make_unique<engine::World>();
    // A fixed seed makes the draws, and with them the random levels, repeat from run to run.
    world->random().setSeed(7);
    world->getOrAddSystem<engine::PhysicsSystem>();
    ASSERT_TRUE(world->scenes().loadBuildList());
    for (HatType type : kAllHats) hatPrefabs.push_back(HatPrefab{type, hatTemplate(type)});
    enemyPrefab = engine::Template::fromText(kEnemyTemplate, "test enemy");
    pickupPrefab = engine::Template::fromText(kPickupTemplate, "test pickup");
    ASSERT_TRUE(enemyPrefab && pickupPrefab);
}

// Undoes SetUp in an order that matters: analytics is closed before its directory is deleted, and
// the world goes before the environment it was built on. The session's static handle is cleared so
// that the next test does not start with this one's.
void SessionWorld::TearDown() {
    SessionAnalytics::Close();
    world.reset();
    SessionManager::instance().reset();
    engine::platform::PersistentDataDirectory::clearOverride();
    fs::remove_all(dataDir);
    environment.reset();
}

// The scene is loaded first so that everything below is created in it. MakeShell comes last
// because it hands out the ui and controller pointers that MakeUI and MakeFighter set. Call this
// before CreateSession, which relies on the level counter and the player.
void SessionWorld::MakeArena(int level, int activeScene) {
    ASSERT_TRUE(world->scenes().loadSceneNow(activeScene));
    GameFramework::LevelManager::levelsPlayed() = level;
    engine::SceneObject& floor = world->createObject("Floor");
    floor.setLayer(engine::layers::fromName("Floor"));
    // The box is 1 m thick and centred at -0.5, so its top face lies at y = 0, where the fighters'
    // feet are placed. It reaches 20 m from the origin along x and z.
    floor.transform().setPosition({0.0f, -0.5f, 0.0f});
    floor.addComponent<engine::BoxCollider>()->size = glm::vec3(40.0f, 1.0f, 40.0f);
    MakeUI();
    player = MakeFighter("Player", 0, {0.0f, 0.0f, 0.0f}, "Player");
    MakeShell();
}

void SessionWorld::MakeArenaForLevel(int level) {
    if (!SessionLevelTable::IsRandomLevel(level)) {
        // BuildIndex takes a generator for any level, but a fixed level's arena comes from the
        // table, so a throwaway one will do.
        engine::Random unused;
        MakeArena(level, SessionLevelTable::BuildIndex(level, unused));
        return;
    }
    // This is a copy, so drawing from it leaves the world's generator where it was and the session
    // later draws the same number. Any draw from the world's generator between here and the
    // session's first would make the two arenas differ.
    engine::Random next = world->random();  // the session's first draw, seen in advance
    MakeArena(level, SessionLevelTable::BuildIndex(level, next));
}

void SessionWorld::MakeUI() {
    engine::SceneObject& uiObject = world->createObject("UI");
    uiObject.setActive(false);  // no start-up pass: the screens are switched only by the match
    ui = uiObject.addComponent<GameFramework::UI::UIManager>();
    using GameFramework::UI::GameCanvas;
    hud = &world->createObject("HUD", &uiObject.transform());
    gameOver = &world->createObject("GameOver", &uiObject.transform());
    // The HUD is left on and this screen off, so a change of screens made by the match can be seen
    // on their active flags.
    gameOver->setActive(false);
    engine::SceneObject& pause = world->createObject("Pause", &uiObject.transform());
    ui->allUICanvasesDictionary[GameCanvas::HUD] = hud;
    ui->allUICanvasesDictionary[GameCanvas::GameOver] = gameOver;
    ui->allUICanvasesDictionary[GameCanvas::Pause] = &pause;
}

// Needs ui and controller to be set already; otherwise the level manager would be handed null
// pointers.
void SessionWorld::MakeShell() {
    // Inactive: the managers are wired by hand the way a loaded level wires them.
    engine::SceneObject& gmObject = world->createObject("GameManager");
    gmObject.setActive(false);
    auto* gm = gmObject.addComponent<GameFramework::GameManager>();
    engine::SceneObject& levelObject = world->createObject("LevelManager");
    levelObject.setActive(false);
    auto* level = levelObject.addComponent<GameFramework::LevelManager>();
    level->useAutoIncrementingLevelNumber = true;
    level->storeUIManagerReference = true;
    level->storePlayerControllerReference = true;
    level->uiManager = ui;
    level->playerController = controller;
    // Both the instance and its level are static, so every arena has to point them at the managers
    // of its own world.
    GameFramework::GameManager::instance() = gm;
    GameFramework::GameManager::SetLevel(level);
}

// The object stays inactive until all parts are attached, so activation finds the fighter
// complete. Only the tag "Player" adds movement, input and a controller, and it overwrites the
// fixture's controller member, so one player per test is assumed. The world owns everything the
// returned struct points to.
Fighter SessionWorld::MakeFighter(const std::string& name, int faction, const glm::vec3& position,
                                  const std::string& tag, bool active) {
    engine::SceneObject& o = world->createObject(name);
    o.setActive(false);
    o.setTag(tag);
    o.setLayer(engine::layers::fromName("Fighter"));
    o.transform().setPosition(position);
    auto* capsule = o.addComponent<engine::CapsuleCollider>();
    capsule->radius = 0.35f;
    capsule->height = 1.8f;
    // Half the height, so the capsule spans y = 0 to 1.8 and stands on the object's origin.
    capsule->centre = glm::vec3(0.0f, 0.9f, 0.0f);
    o.addComponent<LifeComponent>();
    o.addComponent<FactionComponent>()->factionIdx = faction;
    if (tag == "Player") {
        auto* movement = o.addComponent<MovementComponent>();
        movement->updateMode = UpdateMode::Fixed;
        movement->checkIfFallingOut = true;
        engine::SceneObject& detector = world->createObject("FloorDetector", &o.transform());
        detector.transform().setLocalPosition({0.0f, 0.5f, 0.0f});  // above the floor's top face
        movement->floorDetectorOrigin = &detector;
        auto mode = std::make_unique<DirectionalMovementMode>();
        mode->movementSpeed = 0.0f;
        MovementModeArchetype entry;
        // Ownership moves into the entry here, so the mode has to be configured before this line.
        entry.instance = std::move(mode);
        movement->movementModeArchetypes.push_back(std::move(entry));
        // Four plain translation modes stand for steering, attack, tap and one more.
        auto* input = o.addComponent<InputTranslationComponent>();
        for (int i = 0; i < 4; ++i) {
            InputTranslationModeArchetype entry;
            entry.instance = std::make_unique<InputTranslationMode>();
            input->inputTranslationModeArchetypes.push_back(std::move(entry));
        }
        controller = o.addComponent<GameFramework::PlayerController>();
        controller->playHapticsOnFundsChange = false;
    }
    engine::SceneObject& head = world->createObject("Head", &o.transform());
    head.transform().setLocalPosition({0.0f, 1.7f, 0.0f});
    // The component keeps a pointer to the head, which is why the head is created first.
    o.addComponent<PropComponent>()->propEquipLocation = &head;
    o.addComponent<Entity>();
    if (active) o.setActive(true);
    return Fighter{&o, o.getComponent<Entity>(), o.getComponent<LifeComponent>(), o.getComponent<PropComponent>(), capsule};
}

// Defaults are filled in first and configure runs after them, so a test's changes win; activation
// then starts the session with the final values. The closing frame lets the work of the first tick
// finish before the test looks at the result.
void SessionWorld::CreateSession(const std::function<void(SessionManager&, SessionSpawner&)>& configure) {
    sessionObject = &world->createObject("Session");
    sessionObject->setActive(false);
    engine::SceneObject& spawnerObject = world->createObject("Spawner", &sessionObject->transform());
    spawnerObject.transform().setPosition({0.0f, 0.0f, 6.0f});
    auto* circle = world->createObject("SpawnCircle", &sessionObject->transform()).addComponent<CircleMarker>();
    circle->width = 8.0f;
    session = sessionObject->addComponent<SessionManager>();
    // The list is copied, so a test may edit the session's entries without changing the fixture's.
    // The templates themselves are shared.
    session->hatPrefabs = hatPrefabs;
    spawner = spawnerObject.addComponent<SessionSpawner>();
    spawner->enemyPrefab = enemyPrefab;
    spawner->pickupPrefab = pickupPrefab;
    spawner->spawnCircle = circle;
    // Faction 99 keeps the dummy apart from the player's faction 0, and without a tag it gets no
    // controller. It is left inactive.
    dummy = MakeFighter("Dummy", 99, {0.0f, 0.0f, -3.0f}, {}, false);
    spawner->dummyReference = dummy.object;
    if (configure) configure(*session, *spawner);
    sessionObject->setActive(true);
    Frame();
}

void SessionWorld::Frame(float dt) { world->tick(dt); }

// Runs whole frames until the time is covered, so it may overshoot: 0.5 s in steps of 0.2 s takes
// three frames, 0.6 s in all. Zero or negative seconds run no frame, and dt must be positive or
// the loop does not end.
void SessionWorld::RunFor(float seconds, float dt) {
    for (float t = 0.0f; t < seconds; t += dt) Frame(dt);
}

// Looks up "HatEnemy 0", "HatEnemy 1" and so on, and stops at the first number not found. If
// number 1 were gone, number 2 would not be listed either.
std::vector<Entity*> SessionWorld::Opponents() const {
    std::vector<Entity*> out;
    for (int i = 0;; ++i) {
        engine::SceneObject* o = world->findByName("HatEnemy " + std::to_string(i));
        if (!o) return out;
        out.push_back(o->getComponent<Entity>());
    }
}

std::vector<PropPickup*> SessionWorld::Pickups() const {
    std::vector<PropPickup*> out;
    // A pickup whose destruction has been requested can still be found in the world, so such
    // pickups are filtered out.
    for (PropPickup* p : world->findObjectsOfType<PropPickup>())
        if (!p->sceneObject().isDestroyRequested()) out.push_back(p);
    return out;
}

// Goes through the entity's own lookup, so it works for spawned opponents, for which the tests
// hold just an Entity and no Fighter struct.
void SessionWorld::Kill(Entity& fighter) { fighter.GetEntityComponent<LifeComponent>()->Die(nullptr); }

// Reads the events back from the file in dataDir. Without the flush, events still held in memory
// could be missing.
std::vector<engine::platform::AnalyticsEvent> SessionWorld::Events() const {
    SessionAnalytics::Flush();
    return engine::platform::readAnalyticsEvents(dataDir / engine::platform::kAnalyticsFileName);
}

// The cast yields null both for a pickup that holds nothing and for a prop that is not a Hat, so
// both give an empty result.
std::optional<HatType> SessionWorld::HatOf(const PropPickup& pickup) {
    const auto* hat = dynamic_cast<const Hat*>(pickup.GetProp());
    if (!hat) return std::nullopt;
    return hat->GetHatType();
}

}  // namespace sessiontest
