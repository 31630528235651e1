#pragma once
namespace engine {
class TypeRegistry;
}

namespace GameFramework::EC {

/// Registers the fighting component and props (with their records) for designer data.
void RegisterFightingAndPropTypes(engine::TypeRegistry& registry);

}  // namespace GameFramework::EC
