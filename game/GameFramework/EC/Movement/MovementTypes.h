#pragma once

namespace engine {
class TypeRegistry;
}

namespace GameFramework::EC {

/// Binds the movement component and every movement mode (with their records and enumerations)
/// for designer data. Needs the engine's types (ForceMode) registered first.
void RegisterMovementTypes(engine::TypeRegistry& registry);

}  // namespace GameFramework::EC
