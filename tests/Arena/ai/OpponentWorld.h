#pragma once
// A headless arena for the opponent's brain: physics, a 20 m floor (top at y = 0) on the "Floor"
// layer, the shipped fighter template as the player (tag "Player", with a HatPlayerController,
// found by a level manager as the game does) and as opponents (faction 1, with a
// HatAIComponent on fixed steps), the shipped hat templates and hat pickups made in the test.
// The fighters that pick their own enemies find them in the list the test registers.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Arena/Hat.h"
#include "Arena/HatAIComponent.h"
#include "Arena/HatPlayerController.h"
#include "Arena/PropPickup.h"
#include "Arena/SessionManager.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/World.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/ui/UiText.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Core/FactionComponent.h"
#include "GameFramework/EC/Fighting/FightingComponent1.h"
#include "GameFramework/EC/Fighting/FightingRoster.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameFramework/EC/Props/PropComponent.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "tests/common/ArenaTestEnvironment.h"

namespace aitest {

using namespace engine;
using namespace GameFramework::EC;

struct Fighter {
    SceneObject* object = nullptr;
    Entity* entity = nullptr;
    LifeComponent* life = nullptr;
    FightingComponent1* fighting = nullptr;
    MovementComponent* movement = nullptr;
    PropComponent* props = nullptr;
    HatAIComponent* ai = nullptr;
    glm::vec3 Position() const { return object->transform().position(); }
};

class OpponentWorld : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;  // seconds; also the physics step, so one step a frame

    void SetUp() override {
        environment.emplace(HAT_CONTENT_DIR);
        world.getOrAddSystem<PhysicsSystem>();
        SceneObject& floor = world.createObject("Floor");
        floor.setLayer(layers::fromName("Floor"));
        floor.transform().setPosition({0.0f, -0.5f, 0.0f});
        floor.addComponent<BoxCollider>()->size = glm::vec3(20.0f, 1.0f, 20.0f);
        // The level manager the game would have, holding the player's controller.
        SceneObject& gmObject = world.createObject("GameManager");
        gmObject.setActive(false);
        auto* gm = gmObject.addComponent<GameFramework::GameManager>();
        SceneObject& levelObject = world.createObject("LevelManager");
        levelObject.setActive(false);
        level = levelObject.addComponent<GameFramework::LevelManager>();
        GameFramework::GameManager::instance() = gm;
        GameFramework::GameManager::SetLevel(level);
        FightingRoster::Set([this](std::vector<Entity*>& out) {
            for (const Fighter& f : roster)
                if (f.life && f.life->IsAlive()) out.push_back(f.entity);
        });
        log.clear();
    }
    void TearDown() override {
        SessionManager::instance().reset();
        environment.reset();
    }

    /// The player at `at`: the shipped fighter fighting as the arena's player does (no target
    /// choice of its own), with `health` to spare so long fights do not end it.
    Fighter SpawnPlayer(const glm::vec3& at, float health = 1000.0f) {
        const std::string text = R"({"name": "Player", "tag": "Player", "template": "templates/fighter.json",
            "set": {"LifeComponent": {"health": )" + std::to_string(health) + R"(},
                    "FightingComponent1": {"autoEvaluateTargets": false, "autoControlMovement": false,
                                           "turnTowardsEnemy": false}},
            "components": [{"type": "HatPlayerController", "rb": ".", "targetCollider": "."}]})";
        Fighter f = Spawn(text, at);
        level->playerController = f.object->getComponent<HatPlayerController>();
        return f;
    }
    /// An opponent at `at` with its brain; `aiFields` adds JSON fields to the HatAIComponent.
    Fighter SpawnOpponent(const std::string& name, const glm::vec3& at, const std::string& aiFields = "") {
        const std::string text = R"({"name": ")" + name + R"(", "template": "templates/fighter.json",
            "set": {"FactionComponent": {"factionIdx": 1}},
            "components": [{"type": "HatAIComponent", "updateMode": "Fixed")" +
                                 (aiFields.empty() ? "" : ", " + aiFields) + "}]}";
        return Spawn(text, at);
    }
    /// A pickup at `at` holding a new hat from `hatPath`, taken after `seconds` of standing on it.
    PropPickup* SpawnPickup(const std::string& name, const std::string& hatPath, const glm::vec3& at,
                            float seconds = 0.5f) {
        const std::string text = R"({"name": ")" + name + R"(", "components": [
              {"type": "SphereCollider", "isTrigger": true, "radius": 0.4, "centre": [0, 0.5, 0]},
              {"type": "PropPickup", "propPickupType": "PickupTimer", "propPickupTime": )" +
                                 std::to_string(seconds) + R"(, "prop": "Hat"}],
            "children": [{"name": "Hat", "template": ")" + hatPath + R"(", "position": [0, 0.5, 0]}]})";
        auto tmpl = Template::fromText(text, name + ".json");
        SceneObject* o = tmpl ? world.instantiate(*tmpl, at, glm::quat(1, 0, 0, 0)) : nullptr;
        EXPECT_NE(o, nullptr) << name;
        return o ? o->getComponent<PropPickup>() : nullptr;
    }
    /// A free hat from its template, away from everyone.
    Hat* SpawnHat(const std::string& hatPath) {
        auto tmpl = Template::load(hatPath);
        SceneObject* o = tmpl ? world.instantiate(*tmpl, glm::vec3(0, -20, 0), glm::quat(1, 0, 0, 0)) : nullptr;
        return o ? o->getComponent<Hat>() : nullptr;
    }
    /// Starts the match for every brain, as the game's start does by name.
    void GameStart() { world.broadcast("GameStart"); }

    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.tick(kFrame);
    }
    /// Runs frames until `done` or `seconds` have passed; whether `done` came true.
    template <class Done>
    bool RunUntil(Done done, float seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame); ++i) {
            if (done()) return true;
            world.tick(kFrame);
        }
        return done();
    }

    World world;
    LogCapture log;
    GameFramework::LevelManager* level = nullptr;
    std::vector<Fighter> roster;  // the standing fighters offered to self-targeting fighters
    std::optional<gametest::ArenaTestEnvironment> environment;

private:
    Fighter Spawn(const std::string& text, const glm::vec3& at) {
        Fighter f;
        auto tmpl = Template::fromText(text, "fighter-under-test.json");
        f.object = tmpl ? world.instantiate(*tmpl, at, glm::quat(1, 0, 0, 0)) : nullptr;
        EXPECT_NE(f.object, nullptr) << (log.lines().empty() ? "" : log.lines().back().text);
        if (!f.object) return f;
        f.entity = f.object->getComponent<Entity>();
        f.life = f.object->getComponent<LifeComponent>();
        f.fighting = f.object->getComponent<FightingComponent1>();
        f.movement = f.object->getComponent<MovementComponent>();
        f.props = f.object->getComponent<PropComponent>();
        f.ai = f.object->getComponent<HatAIComponent>();
        roster.push_back(f);
        return f;
    }
};

}  // namespace aitest
