#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers the poison bottle hat, TargetedProjectile, the bottle and its puddle for designer
/// data, with the hooks their templates bind (GetTarget, SetThrower, ThrowProjectile).
void RegisterPoisonBottleTypes(engine::TypeRegistry& registry);
