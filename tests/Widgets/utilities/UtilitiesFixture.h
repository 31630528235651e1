#pragma once
// A headless world with the game's types registered; frames advance the input system first
// when a test added one, as the application's loop does.

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "GameFramework/GameManager.h"
#include "GameTypes.h"
#include "Widgets/UtilityTypes.h"

namespace utilitiestest {

class UtilitiesWorld : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllTypes(engine::TypeRegistry::instance());
        // Registering again replaces entries in place; this keeps the fixture independent of
        // the order of the start-up list.
        RegisterUtilityTypes(engine::TypeRegistry::instance());
        log.clear();
    }

    void frame(float seconds) {
        if (auto* input = world.system<engine::input::InputSystem>()) input->advance(seconds);
        world.tick(seconds);
    }
    void frames(int count, float seconds) {
        for (int i = 0; i < count; ++i) frame(seconds);
    }
    /// An inactive object: fill in its components' fields, then setActive(true) creates them.
    engine::SceneObject& inactiveObject(const char* name) {
        engine::SceneObject& o = world.createObject(name);
        o.setActive(false);
        return o;
    }

    engine::World world;
    engine::LogCapture log;
};

}  // namespace utilitiestest
