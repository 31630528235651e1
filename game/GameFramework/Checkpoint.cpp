#include "GameFramework/Checkpoint.h"

#include "engine/core/TypeRegistry.h"

namespace GameFramework {

engine::Ref<Checkpoint> Checkpoint::activated_;

void Checkpoint::RespawnPlayer(engine::SceneObject& player) {
    player.transform().setPosition(transform().position());
    player.transform().setRotation(transform().rotation());
    // By name, so the shell does not depend on the life component: whatever the player is made
    // of that can come back to life (at full health) does so.
    const engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    for (size_t i = 0; i < player.components().size(); ++i) {
        engine::Component& c = *player.components()[i];
        if (!c.isDestroyRequested()) registry.invoke(c, "Revive");
    }
    onRespawn.invoke();
}

}  // namespace GameFramework
