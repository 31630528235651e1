#pragma once
namespace engine {
class TypeRegistry;
}

namespace GameFramework {

/// Registers the player controllers, checkpoints and bonus sections for designer data.
void RegisterPlayerTypes(engine::TypeRegistry& registry);

}  // namespace GameFramework
