#pragma once
// A headless world with the game's types registered, and helpers that make item kinds, stacks
// and storages the way designer data would.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Economy/ItemDescriptionAssets.h"
#include "Economy/Stack.h"
#include "Economy/Storage.h"
#include "engine/core/ContentPaths.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "GameFramework/GameManager.h"
#include "GameTypes.h"

namespace stackstest {

/// A second item class: same-class identity tells it apart from plain stackables.
class Plank : public StackableItemDescription {};

inline StackableItemRef MakeItem(const std::string& name, float size = 1.0f) {
    auto item = std::make_shared<StackableItemDescription>();
    item->itemName = name;
    item->itemStackSize = size;
    return item;
}

inline StackableItemRef MakePlank(const std::string& name, float size = 1.0f) {
    auto item = std::make_shared<Plank>();
    item->itemName = name;
    item->itemStackSize = size;
    return item;
}

class StacksWorld : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllTypes(engine::TypeRegistry::instance());
        log.clear();
    }
    void TearDown() override {
        ClearItemDescriptionCache();
    }

    /// A stack created at `position`; `setUp` fills its designer fields before creation.
    template <class F>
    Stack& MakeStack(const char* name, const glm::vec3& position, F&& setUp) {
        engine::SceneObject& o = world.createObject(name);
        o.setActive(false);
        o.transform().setPosition(position);
        Stack* stack = o.addComponent<Stack>();
        stack->stackName = name;
        setUp(*stack);
        o.setActive(true);
        return *stack;
    }
    Stack& MakeStack(const char* name, const glm::vec3& position, int limit) {
        return MakeStack(name, position, [limit](Stack& s) { s.stackLimit = limit; });
    }

    Storage& MakeStorage(const char* name, const std::vector<Stack*>& stacks) {
        engine::SceneObject& o = world.createObject(name);
        o.setActive(false);
        Storage* storage = o.addComponent<Storage>();
        for (Stack* s : stacks) storage->placementStacks.emplace_back(s);
        o.setActive(true);
        return *storage;
    }

    std::vector<std::string> Errors() const { return log.texts(engine::LogLevel::Error); }

    engine::World world;
    engine::LogCapture log;
};

/// A StacksWorld that reads designer data from the content folder `root` for its test, then
/// forgets the templates it loaded and gives the previous folder back.
class ContentStacksWorld : public StacksWorld {
protected:
    explicit ContentStacksWorld(std::string root) : root_(std::move(root)) {}
    void SetUp() override {
        StacksWorld::SetUp();
        previousRoot_ = engine::contentRoot();
        engine::setContentRoot(root_);
    }
    void TearDown() override {
        engine::Template::clearCache();
        engine::setContentRoot(previousRoot_);
        StacksWorld::TearDown();
    }

private:
    std::string root_, previousRoot_;
};

}  // namespace stackstest
