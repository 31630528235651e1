// A steady match frame from the session's side: the session with the player and three
// opponents, three hat pickups lying with a pick running on each, the throwable spawner of a
// telekinesis level ticking over its two spots and six cheering spectators. Nothing is spawned
// in the measured frames, so a steady frame must not allocate.

#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "Arena/CircleMarker.h"
#include "Arena/PropPickup.h"
#include "Arena/SessionManager.h"
#include "Arena/SessionSpawner.h"
#include "Arena/Spectator.h"
#include "Arena/ThrowableSpawner.h"
#include "bench/common/AllocationCounter.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorController.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Core/FactionComponent.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Props/Prop.h"
#include "GameFramework/EC/Props/PropComponent.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"
#include "GameTypes.h"

namespace {

// makeShell stores this as the levels played, and it must be there before makeSession activates
// the session.
constexpr int kTelekinesisLevel = 13;  // three opponents, arena 2, the telekinesis hat on offer
constexpr int kArena = 2;
constexpr float kFrame = 1.0f / 60.0f;

// Carries no fighting, movement or AI component, so the measured frame holds the session's work
// and not a fight's. `propEquipLocation` names the child "Head" declared below it; the two names
// must stay equal.
constexpr const char* kEnemy = R"({"name": "Enemy", "components": [
    {"type": "LifeComponent"}, {"type": "FactionComponent"},
    {"type": "PropComponent", "propEquipLocation": "Head"}, {"type": "Entity"}],
    "children": [{"name": "Head", "position": [0, 1.7, 0]}]})";
// A pick that never completes: the pickups stay and their timers run every frame.
constexpr const char* kPickup = R"({"name": "Pickup", "components": [
    {"type": "PropPickup", "propInstantiationType": "InstantiateRandomFromList", "propPickupType": "PickupTimer",
     "propPickupTime": 1e9, "pickProgressCanvas": "Progress"}],
    "children": [{"name": "Progress", "active": false}]})";

// One layer with one state and no transitions, so the crowd stays in "Watching" whatever its
// parameters are set to. The controller is const and shared: makeSession builds it once and gives
// the same one to all six spectators.
std::shared_ptr<const engine::anim::AnimatorController> crowdController() {
    auto controller = std::make_shared<engine::anim::AnimatorController>();
    controller->name = "crowd";
    controller->parameters = {{"CheerIdx", engine::anim::ParameterType::Integer},
                              {"Cheer", engine::anim::ParameterType::Trigger}};
    engine::anim::AnimatorLayer layer;
    layer.name = "Base";
    layer.states.push_back(engine::anim::AnimatorStateDefinition{"Watching"});
    controller->layers.push_back(std::move(layer));
    return controller;
}

// Builds the player in code, inactive until its components, tag and head are in place, so that
// activation meets a complete object. The head is created before the PropComponent because that
// component is pointed at it.
GameFramework::PlayerController* makePlayer(engine::World& world) {
    engine::SceneObject& o = world.createObject("Player");
    o.setActive(false);
    o.setTag("Player");
    o.addComponent<GameFramework::EC::LifeComponent>();
    o.addComponent<GameFramework::EC::FactionComponent>();
    engine::SceneObject& head = world.createObject("Head", &o.transform());
    o.addComponent<GameFramework::EC::PropComponent>()->propEquipLocation = &head;
    auto* controller = o.addComponent<GameFramework::PlayerController>();
    controller->playHapticsOnFundsChange = false;
    o.addComponent<GameFramework::EC::Entity>();
    o.setActive(true);
    return controller;
}

// Wires up the game and level managers by hand. Both objects stay inactive, so the static
// instance, the current level and the number of levels played are assigned directly here. They are
// static state, and the benchmark library may call the benchmark function several times, so each
// call sets them again for its own world.
void makeShell(engine::World& world, GameFramework::PlayerController* player) {
    engine::SceneObject& gmObject = world.createObject("GameManager");
    gmObject.setActive(false);
    engine::SceneObject& levelObject = world.createObject("LevelManager");
    levelObject.setActive(false);
    auto* level = levelObject.addComponent<GameFramework::LevelManager>();
    level->useAutoIncrementingLevelNumber = true;
    level->playerController = player;
    GameFramework::GameManager::instance() = gmObject.addComponent<GameFramework::GameManager>();
    GameFramework::GameManager::SetLevel(level);
    GameFramework::LevelManager::levelsPlayed() = kTelekinesisLevel;
}

// Builds the session with its spawner and circle, then the throwable spawner, then the crowd. Each
// group is filled in while its root is inactive and switched on last, so prefabs, spots and
// controller are already set when it wakes. Call it after makeShell, which sets the level and the
// player.
void makeSession(engine::World& world) {
    engine::SceneObject& o = world.createObject("Session");
    o.setActive(false);
    engine::SceneObject& spawnerObject = world.createObject("Spawner", &o.transform());
    auto* circle = world.createObject("Circle", &o.transform()).addComponent<CircleMarker>();
    circle->width = 8.0f;
    auto* session = o.addComponent<SessionManager>();
    // One hat prefab for each type value from 0 to kHatTypeCount - 1, so whichever type is asked
    // for has an entry. The type's name is pasted unescaped into the JSON, both as object name and
    // as `hatType`, so it must be free of quotes and backslashes and be a name that `hatType`
    // accepts.
    for (int i = 0; i < kHatTypeCount; ++i) {
        const std::string name = HatTypeName(static_cast<HatType>(i));
        session->hatPrefabs.push_back(HatPrefab{
            static_cast<HatType>(i),
            engine::Template::fromText(R"({"name": ")" + name + R"(", "components": [{"type": "Hat", "hatType": ")" + name + R"("}]})",
                                       name)});
    }
    auto* spawner = spawnerObject.addComponent<SessionSpawner>();
    spawner->enemyPrefab = engine::Template::fromText(kEnemy, "bench enemy");
    spawner->pickupPrefab = engine::Template::fromText(kPickup, "bench pickup");
    spawner->spawnCircle = circle;
    o.setActive(true);

    engine::SceneObject& throwables = world.createObject("Throwables");
    throwables.setActive(false);
    auto* t = throwables.addComponent<ThrowableSpawner>();
    t->throwablePrefab = engine::Template::fromText(R"({"name": "Crate", "components": [{"type": "Throwable"}]})", "crate");
    // The two spots are children of the still inactive "Throwables" object and are listed before
    // it is switched on.
    for (int i = 0; i < 2; ++i) t->throwableSpawnLocations.emplace_back(&world.createObject("Spot", &throwables.transform()));
    throwables.setActive(true);

    const auto controller = crowdController();
    for (int i = 0; i < 6; ++i) {
        engine::SceneObject& fan = world.createObject("Spectator");
        fan.setActive(false);
        fan.addComponent<engine::anim::Animator>()->setController(controller);
        // Called directly, since this benchmark broadcasts no "GameStart", and after the
        // controller is set.
        fan.addComponent<Spectator>()->GameStart();
        fan.setActive(true);
    }
}

void BM_SessionMatchFrame(benchmark::State& state) {
    engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    RegisterAllTypes(registry);
    {
        engine::World world;
        // The arena's scene is made active before the first object is created.
        world.setActiveScene(&world.addScene("bench arena", "", kArena));
        // As an argument, makePlayer runs before makeShell's body, so the level manager gets a
        // finished player.
        makeShell(world, makePlayer(world));
        makeSession(world);
        for (int i = 0; i < 10; ++i) world.tick(kFrame);  // the three pickups are spawned
        SessionManager* session = SessionManager::Instance();
        const auto& players = session->Players();
        std::vector<PropPickup*> pickups = world.findObjectsOfType<PropPickup>();
        // Entry 0 is passed over: pickups 0, 1 and 2 go to players 1, 2 and 3, and a fourth would
        // go to player 1 again. This needs at least four entries in `players`.
        for (size_t i = 0; i < pickups.size(); ++i) pickups[i]->StartPropPickup(players[1 + i % 3].get());
        // One uncounted tick, so that what the picks do in their first frame stays out of the
        // measurement.
        world.tick(kFrame);

        // Created after all the setup, so only allocations from here on count. The count is read
        // right after the loop, before the lines below build strings and a new vector of pickups.
        bench::AllocationCount allocations;
        for (auto _ : state) world.tick(kFrame);
        bench::reportFrameAllocations(state, allocations.count());
        state.counters["fighters"] = static_cast<double>(players.size());
        // Searched again instead of using `pickups.size()`, so the report shows the pickups that
        // are still there after the measured frames.
        state.counters["pickups"] = static_cast<double>(world.findObjectsOfType<PropPickup>().size());
    }
}
BENCHMARK(BM_SessionMatchFrame);

}  // namespace

BENCHMARK_MAIN();
