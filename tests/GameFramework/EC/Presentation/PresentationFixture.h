#pragma once
// A headless world with the game's types registered, the content folder as content root, and a
// haptics player whose device counts the vibrations it is asked for.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/platform/HapticClip.h"
#include "engine/platform/Haptics.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/Core/GameState.h"
#include "GameTypes.h"

namespace presentationtest {

class CountingHapticDevice : public engine::platform::HapticDevice {
public:
    explicit CountingHapticDevice(int* rumbles) : rumbles_(rumbles) {}
    std::string name() const override { return "counter"; }
    void rumble(float, float, float) override { ++*rumbles_; }
    void stop() override {}

private:
    int* rumbles_;
};

inline std::shared_ptr<engine::platform::HapticClip> pulseClip(const std::string& name) {
    auto clip = std::make_shared<engine::platform::HapticClip>();
    clip->name = name;
    clip->pulses.push_back({0.0f, 0.05f, 1.0f, 0.5f});
    return clip;
}

class PresentationWorld : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllTypes(engine::TypeRegistry::instance());
        previousRoot = engine::contentRoot();
        engine::setContentRoot(HAT_CONTENT_DIR);
        haptics.setDevice(std::make_unique<CountingHapticDevice>(&rumbles));
        GameFramework::GameState::SetHaptics(&haptics);
        GameFramework::GameState::SetDefaultHapticClip(pulseClip("default"));
        log.clear();
    }
    void TearDown() override {
        engine::setContentRoot(previousRoot);
    }
    void frames(int count, float seconds = 0.02f) {
        for (int i = 0; i < count; ++i) world.tick(seconds);
    }

    engine::platform::Haptics haptics;  // the world's switches point at it: it outlives the world
    engine::World world;
    engine::LogCapture log;
    int rumbles = 0;
    std::string previousRoot;
};

}  // namespace presentationtest
