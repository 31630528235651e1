#pragma once
// Fighters built in code in a headless world with physics and a 20 m floor (top at y = 0): each
// has a capsule collider, life, faction, movement, animation with the fighter controller, a
// fighting component that may attack without a fight or targets (so a hat's requests are
// answered by the cool-down alone), a prop component whose attachment point is "Head" 1.7 m up,
// a visual component over its "Body" renderer, and an entity. Hats are made in code too.

#include <gtest/gtest.h>

#include <optional>

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>

#include "Arena/Hat.h"
#include "Arena/MaterialChanger.h"
#include "engine/audio/AudioSystem.h"
#include "engine/animation/Animator.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshRenderer.h"
#include "GameFramework/EC/Presentation/AnimationComponent.h"
#include "GameFramework/EC/Movement/DirectionalMovementMode.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Core/FactionComponent.h"
#include "GameFramework/EC/Fighting/FightingComponent1.h"
#include "GameFramework/EC/Fighting/FightingRoster.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/EC/Props/PropComponent.h"
#include "GameFramework/EC/Presentation/VisualComponent.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/Core/GameState.h"
#include "GameTypes.h"
#include "tests/common/ArenaTestEnvironment.h"

namespace hatstest {

using namespace engine;
using namespace GameFramework::EC;

inline constexpr float kHeadHeight = 1.7f;  // metres, the attachment point above the fighter's root

struct Fighter {
    SceneObject* object = nullptr;
    Entity* entity = nullptr;
    LifeComponent* life = nullptr;
    FightingComponent1* fighting = nullptr;
    MovementComponent* movement = nullptr;
    PropComponent* props = nullptr;
    anim::Animator* animator = nullptr;
    render::MeshRenderer* bodyRenderer = nullptr;
};

/// Objects named `name` in `world` that are not on their way out.
inline int CountNamed(World& world, const std::string& name) {
    int n = 0;
    world.forEachObject(true, [&](SceneObject& o) {
        if (o.name() == name && !o.isDestroyRequested()) ++n;
        return true;
    });
    return n;
}

/// One hit as the victim's life component heard it (non-lethal hits).
struct Hit {
    float damage;
    Entity* causer;
    bool hasHatType;
    HatType hatType;
};

class HatWorld : public ::testing::Test {
protected:
    void SetUp() override {
        environment.emplace(HAT_CONTENT_DIR);
        world.getOrAddSystem<PhysicsSystem>();
        SceneObject& floor = world.createObject("Floor");
        floor.setLayer(layers::fromName("Floor"));
        floor.transform().setPosition({0.0f, -0.5f, 0.0f});
        floor.addComponent<BoxCollider>()->size = glm::vec3(20.0f, 1.0f, 20.0f);
        log.clear();
    }
    void TearDown() override {
        environment.reset();
    }
    /// Sound that is tracked but not heard, for hats whose effects play clips.
    void AddSilentAudio() {
        audio::AudioEngineConfig config;
        config.output = audio::AudioOutput::Silent;
        world.getOrAddSystem<audio::AudioSystem>(config);
    }

    /// A fighter at `position` facing `yawDegrees` about +Y. `dynamic` gives it a rigid body
    /// (pushes need one); static fighters stay where they are put, at any height.
    Fighter Spawn(const std::string& name, int faction, const glm::vec3& position = glm::vec3(0.0f),
                  float yawDegrees = 0.0f, bool dynamic = false) {
        SceneObject& o = world.createObject(name);
        o.setActive(false);
        o.setLayer(layers::fromName("Fighter"));
        o.transform().setPosition(position);
        o.transform().setRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
        if (dynamic) {
            auto* body = o.addComponent<Rigidbody>();
            body->mass = 70.0f;
            body->constraints.freezeRotation = {true, true, true};
        }
        auto* capsule = o.addComponent<CapsuleCollider>();
        capsule->radius = 0.35f;
        capsule->height = 1.8f;
        capsule->centre = glm::vec3(0.0f, 0.9f, 0.0f);
        o.addComponent<LifeComponent>();
        o.addComponent<FactionComponent>()->factionIdx = faction;
        auto* movement = o.addComponent<MovementComponent>();
        movement->updateMode = UpdateMode::Fixed;
        auto mode = std::make_unique<DirectionalMovementMode>();
        mode->movementSpeed = 0.0f;
        MovementModeArchetype entry;
        entry.instance = std::move(mode);
        movement->movementModeArchetypes.push_back(std::move(entry));
        o.addComponent<AnimationComponent>();
        o.addComponent<anim::Animator>()->setController("fighter");
        auto* fighting = o.addComponent<FightingComponent1>();
        fighting->canAttackWhileNotFighting = true;
        fighting->canAttackWithoutTargets = true;
        SceneObject& head = world.createObject("Head", &o.transform());
        head.transform().setLocalPosition({0.0f, kHeadHeight, 0.0f});
        SceneObject& bodyShape = world.createObject("Body", &o.transform());
        auto* bodyRenderer = bodyShape.addComponent<render::MeshRenderer>();
        o.addComponent<PropComponent>()->propEquipLocation = &head;
        o.addComponent<VisualComponent>()->visualGOs.emplace_back(&bodyShape);
        o.addComponent<Entity>();
        o.setActive(true);

        Fighter f;
        f.object = &o;
        f.entity = o.getComponent<Entity>();
        f.life = o.getComponent<LifeComponent>();
        f.fighting = fighting;
        f.movement = movement;
        f.props = o.getComponent<PropComponent>();
        f.animator = o.getComponent<anim::Animator>();
        f.bodyRenderer = bodyRenderer;
        return f;
    }

    /// A free hat of type T, with a first child "Shape" that carries the stamina gauge;
    /// `configure` sets its fields before it is created.
    template <class T, class Configure>
    T* MakeHat(const std::string& name, Configure configure) {
        SceneObject& o = world.createObject(name);
        o.setActive(false);
        T* hat = o.addComponent<T>();
        SceneObject& shape = world.createObject("Shape", &o.transform());
        auto* renderer = shape.addComponent<render::MeshRenderer>();
        shape.addComponent<MaterialChanger>()->targetRenderer = renderer;
        configure(*hat);
        o.setActive(true);
        return hat;
    }
    template <class T>
    T* MakeHat(const std::string& name = "Hat") {
        return MakeHat<T>(name, [](T&) {});
    }

    /// Records every non-lethal hit `f` takes.
    void ListenHits(const Fighter& f, std::vector<Hit>& hits) {
        f.life->onTakeDamageDelegate.add([&hits](float damage, bool, Entity* causer, const DamageParams& params) {
            const HatType* type = params.get<HatType>(0);
            hits.push_back({damage, causer, type != nullptr, type ? *type : HatType::HammerHat});
        });
    }

    /// The shipped fighter at `at` facing +Z in a fight with a shipped fighter of faction 1
    /// `distance` metres ahead facing back; the objects are null when they do not instantiate.
    struct ShippedDuel {
        SceneObject* fighter = nullptr;
        SceneObject* opponent = nullptr;
    };
    ShippedDuel SpawnShippedDuel(const Template& fighterTemplate, const glm::vec3& at, float distance) {
        ShippedDuel duel;
        duel.fighter = world.instantiate(fighterTemplate, at, glm::quat(1, 0, 0, 0));
        duel.opponent = world.instantiate(fighterTemplate, at + glm::vec3(0, 0, distance), glm::quat(0, 0, 1, 0));
        if (!duel.fighter || !duel.opponent) return duel;
        duel.opponent->getComponent<FactionComponent>()->factionIdx = 1;
        world.tick(kFrame);  // both entities initialised
        auto* fighting = duel.fighter->getComponent<FightingComponent1>();
        Entity* opponentEntity = duel.opponent->getComponent<Entity>();
        fighting->PerceiveTarget(opponentEntity);
        fighting->StartFighting(opponentEntity);
        return duel;
    }

    void Frames(int count, float seconds = kFrame) {
        for (int i = 0; i < count; ++i) world.tick(seconds);
    }

    static constexpr float kFrame = 0.02f;  // seconds; also the fixed step, so one step a frame

    World world;
    LogCapture log;
    std::optional<gametest::ArenaTestEnvironment> environment;
};

}  // namespace hatstest
