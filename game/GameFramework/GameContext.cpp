#include "GameFramework/GameContext.h"

#include <cassert>

namespace GameFramework {

GameContext& GameContext::Current() {
    engine::World* world = engine::World::current();
    if (!world) {
        thread_local GameContext detached;
        return detached;
    }
    if (engine::WorldExtension* extension = world->extension()) {
        // The game is the only layer above the engine, so a world's extension is always ours.
        assert(dynamic_cast<GameContext*>(extension) && "the world's extension is not a GameContext");
        return *static_cast<GameContext*>(extension);
    }
    auto created = std::make_unique<GameContext>();
    GameContext& context = *created;
    world->setExtension(std::move(created));
    return context;
}

}  // namespace GameFramework
