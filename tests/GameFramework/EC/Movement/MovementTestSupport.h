#pragma once
// Shared set-up of the movement tests: a world with the game's types, entities built inactive
// and then activated the way instantiation does, and doubles for the animation and life hooks.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Movement/IMovementAnimationHooks.h"
#include "GameFramework/EC/Movement/IMovementLifeHooks.h"
#include "GameFramework/EC/Movement/MovementComponent.h"
#include "GameTypes.h"

namespace movement_test {

using namespace engine;
using namespace GameFramework::EC;

/// Records what movement tells the animation.
class FakeAnimation : public Component, public IMovementAnimationHooks {
public:
    std::vector<std::string> calls;
    bool moving = false;
    bool falling = false;
    void SetMovingState(bool m) override {
        moving = m;
        if (calls.empty() || calls.back() != (m ? "Moving" : "Idling")) calls.push_back(m ? "Moving" : "Idling");
    }
    void SetFalling(bool f) override {
        falling = f;
        calls.push_back(f ? "Falling=true" : "Falling=false");
    }
};

/// Counts deaths by falling out.
class FakeLife : public Component, public IMovementLifeHooks {
public:
    int deaths = 0;
    void DieFallenOut() override { ++deaths; }
};

inline glm::vec3 Yawed(float degrees, const glm::vec3& v) { return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * v; }

struct MovementFixture : ::testing::Test {
    World world;

    void SetUp() override {
        auto& registry = TypeRegistry::instance();
        RegisterAllTypes(registry);
        if (layers::fromName("Floor") < 0) layers::setName(8, "Floor");
    }

    /// An inactive object to fill with components; Activate() creates it.
    SceneObject& NewObject(const std::string& name = "Fighter", const glm::vec3& position = glm::vec3(0.0f)) {
        SceneObject& o = world.createObject(name);
        o.setActive(false);
        o.transform().setPosition(position);
        return o;
    }

    /// A movement component holding `modes` (in order), selecting `selected`.
    MovementComponent& AddMovement(SceneObject& o, std::vector<std::unique_ptr<MovementMode>> modes, int selected = 0,
                                   UpdateMode mode = UpdateMode::Normal) {
        auto* m = o.addComponent<MovementComponent>();
        for (auto& instance : modes) {
            MovementModeArchetype entry;
            entry.instance = std::move(instance);
            m->movementModeArchetypes.push_back(std::move(entry));
        }
        m->selectedMovementMode = selected;
        m->updateMode = mode;
        return *m;
    }

    template <class T>
    static std::vector<std::unique_ptr<MovementMode>> One(std::unique_ptr<T> mode) {
        std::vector<std::unique_ptr<MovementMode>> modes;
        modes.push_back(std::move(mode));
        return modes;
    }

    /// Attaches the entity and creates the object; the first tick initialises it.
    static void Activate(SceneObject& o) {
        o.addComponent<Entity>();
        o.setActive(true);
    }

    void Frames(int count, float seconds) {
        for (int i = 0; i < count; ++i) world.tick(seconds);
    }
};

}  // namespace movement_test
