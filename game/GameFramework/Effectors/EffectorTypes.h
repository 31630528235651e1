#pragma once

namespace engine {
class TypeRegistry;
}

namespace GameFramework::Effectors {

/// Registers the effector, every effector property and the ragdoll, stack-point and
/// navigation-mesh walker components for designer data.
void RegisterEffectorTypes(engine::TypeRegistry& registry);

}  // namespace GameFramework::Effectors
