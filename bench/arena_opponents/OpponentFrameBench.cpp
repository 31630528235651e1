// A match frame: three opponents closing in on and striking the player, on the shipped fighter
// template over a floor with physics and animation. Their hats strike on release with the
// fighter's own attack clip and carry a stamina gauge, but spawn no effect (an effect's
// instantiation is a load, not a frame's steady work), and last the whole run. Reports the time
// and the heap allocations of a steady frame, which must be none.

#include <filesystem>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "Arena/Hat.h"
#include "Arena/HatAIComponent.h"
#include "Arena/HatPlayerController.h"
#include "bench/common/AllocationCounter.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/PersistentDataDirectory.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Fighting/FightingComponent1.h"
#include "GameFramework/EC/Fighting/FightingRoster.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Props/PropComponent.h"
#include "GameFramework/SaveManager.h"
#include "GameTypes.h"

namespace {

using namespace engine;
using GameFramework::EC::Entity;

SceneObject* Spawn(World& world, const std::string& text, const glm::vec3& at) {
    auto tmpl = Template::fromText(text, "bench-fighter.json");
    return tmpl ? world.instantiate(*tmpl, at, glm::quat(1, 0, 0, 0)) : nullptr;
}

void BM_ThreeOpponentsFightingThePlayer(benchmark::State& state) {
    RegisterAllTypes(TypeRegistry::instance());
    setContentRoot(HAT_CONTENT_DIR);
    if (layers::fromName("Floor") < 0) layers::setName(8, "Floor");
    if (layers::fromName("Fighter") < 0) layers::setName(9, "Fighter");
    // The player's controller reads its name and skin from a save: one in a scratch directory.
    const std::filesystem::path saves = std::filesystem::temp_directory_path() / "hat_bench_opponents";
    std::filesystem::create_directories(saves);
    platform::PersistentDataDirectory::setOverride(saves);
    World world;
    world.createObject("SaveManager").addComponent<GameFramework::SaveManager>()->Init();
    world.getOrAddSystem<PhysicsSystem>();
    SceneObject& floor = world.createObject("Floor");
    floor.setLayer(layers::fromName("Floor"));
    floor.transform().setPosition({0.0f, -0.5f, 0.0f});
    floor.addComponent<BoxCollider>()->size = glm::vec3(20.0f, 1.0f, 20.0f);

    std::vector<Entity*> fighters;
    SceneObject* player = Spawn(world, R"({"name": "Player", "tag": "Player", "template": "templates/fighter.json",
        "set": {"LifeComponent": {"health": 1e6}, "FightingComponent1": {"autoEvaluateTargets": false,
                "autoControlMovement": false, "turnTowardsEnemy": false}},
        "components": [{"type": "HatPlayerController", "rb": "."}]})", glm::vec3(0.0f));
    if (!player) {
        state.SkipWithError("the player did not load");
        return;
    }
    fighters.push_back(player->getComponent<Entity>());
    auto strikeHat = Template::fromText(R"({"name": "StrikeHat",
        "components": [{"type": "Hat", "hatStaminaDepletionType": "DiscreenOnUnUse", "hatDamage": 1,
                        "hatStamina": 1e9, "engagementDistance": 1.6}],
        "children": [{"name": "Shape", "components": [{"type": "MeshRenderer", "shape": "box"},
                                                      {"type": "MaterialChanger", "targetRenderer": "."}]}]})",
                                        "bench-hat.json");
    std::vector<SceneObject*> opponents;
    for (int i = 0; i < 3; ++i) {
        const glm::vec3 at(4.0f * (static_cast<float>(i) - 1.0f), 0.0f, 5.0f);
        SceneObject* o = Spawn(world, R"({"name": "Opponent", "template": "templates/fighter.json",
            "set": {"FactionComponent": {"factionIdx": 1}}, "components": [{"type": "HatAIComponent"}]})", at);
        if (!o || !strikeHat) {
            state.SkipWithError("an opponent or its hat did not load");
            return;
        }
        opponents.push_back(o);
        fighters.push_back(o->getComponent<Entity>());
    }
    GameFramework::EC::FightingRoster::Set([&fighters](std::vector<Entity*>& out) { out = fighters; });
    world.tick(1.0f / 50.0f);
    for (SceneObject* o : opponents) {
        Hat* hat = world.instantiate(*strikeHat)->getComponent<Hat>();
        o->getComponent<GameFramework::EC::PropComponent>()->EquipProp(hat, true);
    }
    world.broadcast("GameStart");
    for (int i = 0; i < 300; ++i) world.tick(1.0f / 50.0f);  // walked up and striking

    bench::AllocationCount allocations;
    for (auto _ : state) world.tick(1.0f / 50.0f);
    bench::reportFrameAllocations(state, allocations.count());
    int engaged = 0;
    for (SceneObject* o : opponents)
        engaged += o->getComponent<GameFramework::EC::FightingComponent1>()->IsWithinEngagementDistance() ? 1 : 0;
    state.counters["engaged"] = engaged;
    state.counters["player_damage"] = 1e6 - player->getComponent<GameFramework::EC::LifeComponent>()->Health();
    GameFramework::SaveManager::instance().reset();
    platform::PersistentDataDirectory::clearOverride();
    std::filesystem::remove_all(saves);
}
BENCHMARK(BM_ThreeOpponentsFightingThePlayer);

}  // namespace

BENCHMARK_MAIN();
