#pragma once
namespace engine {
class TypeRegistry;
}

namespace GameFramework {

/// Registers the entity model and the shared utilities for designer data.
void RegisterEntityTypes(engine::TypeRegistry& registry);

}  // namespace GameFramework
