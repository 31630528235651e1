#pragma once
// A headless world with the game's types registered and the pieces of a customer scene made the
// way designer data would make them: the spot manager, spots, customers and a spawner.

#include "tests/common/LevelOfPlayer.h"
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Economy/Customer.h"
#include "Economy/CustomerInteractablesManager.h"
#include "Economy/CustomerSpawner.h"
#include "Economy/DefaultCustomerInteractable.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"
#include "GameTypes.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace customerstest {

/// Exact in binary: 16 frames make a second.
constexpr float kFrame = 1.0f / 16.0f;

class CustomersWorld : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllTypes(engine::TypeRegistry::instance());
        manager = world.createObject("Customers").addComponent<CustomerInteractablesManager>();
    }

    void TearDown() override {
        if (levelPlayer) GameFramework::GameManager::instance().reset();
    }

    /// The level's player (100 funds), found the way a running level finds it: through the game
    /// manager's level manager. Objects left inactive: no level start-up.
    GameFramework::PlayerController& LevelPlayer() {
        engine::SceneObject& player = world.createObject("Player");
        player.setActive(false);
        levelPlayer = player.addComponent<GameFramework::PlayerController>();
        levelPlayer->playHapticsOnFundsChange = false;
        testlevel::makeLevelOf(world, *levelPlayer);
        return *levelPlayer;
    }

    DefaultCustomerInteractable& Spot(const std::string& name, const glm::vec3& position) {
        engine::SceneObject& o = world.createObject(name);
        o.setActive(false);
        o.transform().setPosition(position);
        auto* spot = o.addComponent<DefaultCustomerInteractable>();
        o.setActive(true);
        return *spot;
    }
    Customer& Guest(const glm::vec3& position, const glm::vec3& exit) {
        engine::SceneObject& o = world.createObject("Guest");
        o.setActive(false);
        o.transform().setPosition(position);
        auto* customer = o.addComponent<Customer>();
        o.setActive(true);
        customer->SetExitLocation(exit);
        return *customer;
    }
    std::shared_ptr<const engine::Template> GuestTemplate() {
        return engine::Template::fromText(R"({"name": "Guest", "components": [{"type": "Customer"}]})", "guest.json");
    }
    size_t CustomerCount() const { return world.findObjectsOfType<Customer>().size(); }

    /// Runs whole frames for `seconds` of game time.
    void RunFor(float seconds) {
        const int frames = static_cast<int>(seconds / kFrame + 0.5f);
        for (int i = 0; i < frames; ++i) world.tick(kFrame);
    }
    /// Runs frames until `done` or `seconds` pass; returns the game time run.
    template <class F>
    float RunUntil(float seconds, F&& done) {
        float ran = 0.0f;
        while (ran < seconds && !done()) {
            world.tick(kFrame);
            ran += kFrame;
        }
        return ran;
    }

    std::vector<std::string> Errors() const { return log.texts(engine::LogLevel::Error); }
    std::vector<std::string> Warnings() const { return log.texts(engine::LogLevel::Warning); }

    engine::World world;
    engine::LogCapture log;
    CustomerInteractablesManager* manager = nullptr;
    GameFramework::PlayerController* levelPlayer = nullptr;
};

}  // namespace customerstest
