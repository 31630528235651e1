#pragma once
// Entities with a life component (and optionally a shield) in a headless world, and a haptics
// device that records what it was asked to play.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/HapticClip.h"
#include "engine/platform/Haptics.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Life/ShieldComponent.h"
#include "GameFramework/Core/GameState.h"
#include "GameTypes.h"

namespace lifetest {

class RecordingHapticDevice : public engine::platform::HapticDevice {
public:
    explicit RecordingHapticDevice(int* rumbles) : rumbles_(rumbles) {}
    std::string name() const override { return "recorder"; }
    void rumble(float, float, float) override { ++*rumbles_; }
    void stop() override {}

private:
    int* rumbles_;
};

struct Fighter {
    engine::SceneObject* object = nullptr;
    GameFramework::EC::Entity* entity = nullptr;
    GameFramework::EC::LifeComponent* life = nullptr;
    GameFramework::EC::ShieldComponent* shield = nullptr;
};

class LifeWorld : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllTypes(engine::TypeRegistry::instance());
        haptics.setDevice(std::make_unique<RecordingHapticDevice>(&rumbles));
        GameFramework::GameState::SetHaptics(&haptics);
        auto clip = std::make_shared<engine::platform::HapticClip>();
        clip->name = "default";
        clip->pulses.push_back({0.0f, 0.05f, 1.0f, 0.5f});
        GameFramework::GameState::SetDefaultHapticClip(clip);
        log.clear();  // the player names its device
    }

    /// An entity named `name`; `configure` sets the life component's data before it initialises.
    template <class Configure>
    Fighter spawn(const std::string& name, bool withShield, Configure configure) {
        Fighter f;
        f.object = &world.createObject(name);
        f.object->setActive(false);  // built whole, then created the way instantiation does
        f.life = f.object->addComponent<GameFramework::EC::LifeComponent>();
        if (withShield) f.shield = f.object->addComponent<GameFramework::EC::ShieldComponent>();
        configure(*f.life);
        f.entity = f.object->addComponent<GameFramework::EC::Entity>();
        f.object->setActive(true);
        return f;
    }
    Fighter spawn(const std::string& name, bool withShield = false) {
        return spawn(name, withShield, [](GameFramework::EC::LifeComponent&) {});
    }
    /// Runs frames of `seconds` each (initialises entities spawned since the last frame).
    void frames(int count, float seconds = 0.02f) {
        for (int i = 0; i < count; ++i) world.tick(seconds);
    }

    engine::platform::Haptics haptics;  // the world's switches point at it: it outlives the world
    engine::World world;
    engine::LogCapture log;
    int rumbles = 0;
};

}  // namespace lifetest
