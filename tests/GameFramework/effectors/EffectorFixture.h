#pragma once
// A world with the game's types, a game manager to run the persistent effect routines, and
// builders for effectors, targets and the object that touches them.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/tween/TweenSystem.h"
#include "GameFramework/EC/Movement/DirectionalMovementMode.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/Effectors/Effector.h"
#include "GameFramework/Effectors/BaseEffectorProperty.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/Core/GameState.h"
#include "GameTypes.h"

namespace effectors_test {

using namespace engine;
using namespace GameFramework::Effectors;
using GameFramework::GameManager;

/// Remembers every contact it accepts and the target it was handed.
class RecordingProperty : public BaseEffectorProperty {
public:
    std::vector<SceneObject*> targets;
    void OnModifyProperty() override { targets.push_back(targetObject.get()); }
};

struct EffectorWorld : ::testing::Test {
    static constexpr float kFrame = 0.02f;  // seconds

    void SetUp() override {
        RegisterAllTypes(TypeRegistry::instance());
        world.getOrAddSystem<PhysicsSystem>();
        world.getOrAddSystem<TweenSystem>();
        SceneObject& manager = world.createObject("GameManager");
        manager.setActive(false);
        manager.addComponent<GameManager>();
        manager.setActive(true);
        player = &world.createObject("Player");
        player->setTag("Player");
        stranger = &world.createObject("Stranger");
        log.clear();
    }
    void TearDown() override {
    }

    /// An effector on a new object, created once `configure` has filled in its data.
    template <class Configure>
    Effector& MakeEffector(Configure configure, const std::string& name = "Effector") {
        SceneObject& o = world.createObject(name);
        o.setActive(false);
        auto* effector = o.addComponent<Effector>();
        effector->collidingTag = "Player";
        configure(*effector);
        o.setActive(true);
        return *effector;
    }

    /// An effector reacting to the player and acting on `target` through one property, a
    /// component beside it.
    template <class P, class Configure>
    std::pair<Effector*, P*> With(SceneObject& target, Configure configure) {
        P* property = nullptr;
        Effector& e = MakeEffector([&](Effector& effector) {
            effector.haveTargetObject = true;
            effector.targetObject = &target;
            property = effector.sceneObject().template addComponent<P>();
            configure(*property);
        });
        return {&e, property};
    }

    /// An entity with life (100 maximum) and a directional movement at `speed` m/s.
    SceneObject& Fighter(const std::string& name = "Target", float speed = 4.0f) {
        SceneObject& o = world.createObject(name);
        o.setActive(false);
        o.addComponent<GameFramework::EC::LifeComponent>();
        auto* movement = o.addComponent<GameFramework::EC::MovementComponent>();
        auto mode = std::make_unique<GameFramework::EC::DirectionalMovementMode>();
        mode->movementSpeed = speed;
        GameFramework::EC::MovementModeArchetype entry;
        entry.instance = std::move(mode);
        movement->movementModeArchetypes.push_back(std::move(entry));
        o.addComponent<GameFramework::EC::Entity>();
        o.setActive(true);
        world.tick(kFrame);  // entities initialise before their first frame
        return o;
    }
    GameFramework::EC::LifeComponent& Life(SceneObject& o) { return *o.getComponent<GameFramework::EC::LifeComponent>(); }
    GameFramework::EC::MovementComponent& Movement(SceneObject& o) { return *o.getComponent<GameFramework::EC::MovementComponent>(); }

    void Enter(Effector& e, SceneObject& who) { e.HandleTrigger(who, TriggerType::Enter); }
    /// Frames until `seconds` of game time have passed.
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) world.tick(kFrame);
    }
    /// The key text of the n-th tween started from now on (1-based): ids are drawn per tween.
    static std::string Key(const std::string& name, int n) { return name + "; ID: " + std::to_string(GameManager::currentID() + n); }
    bool TweenActive(const Object& owner, const std::string& key) {
        return world.system<TweenSystem>()->manager().isActive({TweenSystem::ownerOf(owner), key});
    }

    World world;
    LogCapture log;
    SceneObject* player = nullptr;
    SceneObject* stranger = nullptr;
};

}  // namespace effectors_test
