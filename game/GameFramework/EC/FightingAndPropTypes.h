#pragma once
namespace engine {
class TypeRegistry;
}

namespace GameFramework::EC {

/// Registers the fighting component, props (with their records) and points of interest for
/// designer data.
void RegisterFightingAndPropTypes(engine::TypeRegistry& registry);

}  // namespace GameFramework::EC
