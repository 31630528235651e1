#include "GameFramework/Core/GameContext.h"

#include <cassert>
#include <typeinfo>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "GameFramework/Core/IInputEvent.h"

namespace GameFramework {

namespace {
InputFramework::IInputEvent* asInputReceiver(engine::Component& component) {
    return dynamic_cast<InputFramework::IInputEvent*>(&component);
}
}  // namespace

GameContext& GameContext::Current() {
    engine::World* world = engine::World::current();
    if (!world) {
        thread_local GameContext detached;
        return detached;
    }
    return Of(*world);
}

GameContext& GameContext::Of(engine::World& world) {
    if (engine::WorldExtension* extension = world.extension()) {
        // The game is the only layer above the engine, so a world's extension is always ours.
        assert(typeid(*extension) == typeid(GameContext) && "the world's extension is not a GameContext");
        return *static_cast<GameContext*>(extension);
    }
    auto created = std::make_unique<GameContext>();
    GameContext& context = *created;
    // Components created before the context heard nothing of it: take them in scene order once.
    world.forEachObject(true, [&context](engine::SceneObject& object) {
        for (const auto& component : object.components())
            if (auto* receiver = asInputReceiver(*component); receiver && !component->isDestroyRequested())
                context.inputReceivers.Add(*component, *receiver);
        return true;
    });
    world.setExtension(std::move(created));
    return context;
}

void GameContext::onComponentCreated(engine::Component& component) {
    // One cast per component creation, so that no record ever needs one.
    if (auto* receiver = asInputReceiver(component)) inputReceivers.Add(component, *receiver);
}

void GameContext::onComponentDestroyed(engine::Component& component) {
    if (asInputReceiver(component)) inputReceivers.Remove(component);
}

}  // namespace GameFramework
