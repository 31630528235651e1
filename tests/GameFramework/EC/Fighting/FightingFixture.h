#pragma once
// Fighters in a headless world: light ones built in code (no physics; the directional mode
// moves the transform) for the rules, and the shipped fighter template on a floor for the duel.

#include <gtest/gtest.h>

#include <optional>

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "engine/animation/Animator.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "GameFramework/EC/Presentation/AnimationComponent.h"
#include "GameFramework/EC/Movement/DirectionalMovementMode.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Core/FactionComponent.h"
#include "GameFramework/EC/Fighting/FightingComponent1.h"
#include "GameFramework/EC/Fighting/FightingRoster.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/Core/GameState.h"
#include "GameTypes.h"
#include "tests/common/ArenaTestEnvironment.h"

namespace fightingtest {

using namespace engine;
using namespace GameFramework::EC;

struct Fighter {
    SceneObject* object = nullptr;
    Entity* entity = nullptr;
    LifeComponent* life = nullptr;
    FightingComponent1* fighting = nullptr;
    MovementComponent* movement = nullptr;
    anim::Animator* animator = nullptr;

    DirectionalMovementMode* mode() const { return movement->GetMovementMode<DirectionalMovementMode>(); }
    glm::vec3 position() const { return object->transform().position(); }
};

inline Fighter Gather(SceneObject& o) {
    Fighter f;
    f.object = &o;
    f.entity = o.getComponent<Entity>();
    f.life = o.getComponent<LifeComponent>();
    f.fighting = o.getComponent<FightingComponent1>();
    f.movement = o.getComponent<MovementComponent>();
    f.animator = o.getComponent<anim::Animator>();
    return f;
}

inline float Distance(const Fighter& a, const Fighter& b) { return glm::length(a.position() - b.position()); }

class FightingWorld : public ::testing::Test {
protected:
    void SetUp() override {
        environment.emplace(HAT_CONTENT_DIR);
        log.clear();
    }
    void TearDown() override {
        environment.reset();
    }

    /// A fighter without physics at `position`: life, faction, directional movement at
    /// `speed` m/s, animation with the fighter controller, and the fighting component, which
    /// `configure` sets up before anything initialises. The next frame initialises it.
    template <class Configure>
    Fighter Spawn(const std::string& name, int faction, const glm::vec3& position, float speed, Configure configure) {
        SceneObject& o = world.createObject(name);
        o.setActive(false);
        o.transform().setPosition(position);
        o.addComponent<LifeComponent>();
        o.addComponent<FactionComponent>()->factionIdx = faction;
        auto* movement = o.addComponent<MovementComponent>();
        auto mode = std::make_unique<DirectionalMovementMode>();
        mode->movementSpeed = speed;
        MovementModeArchetype entry;
        entry.instance = std::move(mode);
        movement->movementModeArchetypes.push_back(std::move(entry));
        o.addComponent<AnimationComponent>();
        o.addComponent<anim::Animator>()->setController("fighter");
        auto* fighting = o.addComponent<FightingComponent1>();
        configure(*fighting);
        o.addComponent<Entity>();
        o.setActive(true);
        return Gather(o);
    }
    Fighter Spawn(const std::string& name, int faction, const glm::vec3& position = glm::vec3(0.0f), float speed = 0.0f) {
        return Spawn(name, faction, position, speed, [](FightingComponent1&) {});
    }

    /// The roster offers `fighters` still alive, in this order.
    void Roster(std::vector<Fighter> fighters) {
        std::vector<Ref<Entity>> refs;
        for (const Fighter& f : fighters) refs.emplace_back(f.entity);
        FightingRoster::Set([refs](std::vector<Entity*>& out) {
            for (const auto& r : refs)
                if (Entity* e = r.get()) {
                    auto* life = e->GetEntityComponent<LifeComponent>();
                    if (!life || life->IsAlive()) out.push_back(e);
                }
        });
    }

    void Frames(int count, float seconds = kFrame) {
        for (int i = 0; i < count; ++i) world.tick(seconds);
    }

    static constexpr float kFrame = 0.02f;  // seconds; also the fixed step, so one step a frame

    World world;
    LogCapture log;
    std::optional<gametest::ArenaTestEnvironment> environment;
};

/// The same with physics and a 20 m floor box on layer "Floor" (top face at y = 0).
class ArenaWorld : public FightingWorld {
protected:
    void SetUp() override {
        FightingWorld::SetUp();
        world.getOrAddSystem<PhysicsSystem>();
        SceneObject& floor = world.createObject("Floor");
        floor.setLayer(layers::fromName("Floor"));
        floor.transform().setPosition({0.0f, -0.5f, 0.0f});
        floor.addComponent<BoxCollider>()->size = glm::vec3(20.0f, 1.0f, 20.0f);
        fighterTemplate = Template::load("templates/fighter.json");
        ASSERT_NE(fighterTemplate, nullptr) << (log.lines().empty() ? std::string() : log.lines().back().text);
    }

    /// The shipped fighter template at `position`, turned `yawDegrees` about +Y.
    Fighter Instantiate(const std::string& name, int faction, const glm::vec3& position, float yawDegrees) {
        const glm::quat rotation = glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0));
        SceneObject* o = world.instantiate(*fighterTemplate, position, rotation);
        EXPECT_NE(o, nullptr);
        o->setName(name);
        Fighter f = Gather(*o);
        o->getComponent<FactionComponent>()->factionIdx = faction;
        return f;
    }

    std::shared_ptr<const Template> fighterTemplate;
};

}  // namespace fightingtest
