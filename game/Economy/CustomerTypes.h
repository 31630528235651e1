#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers the walk-in customers, their spots and spawner, the hit dummy and the sale helper
/// for designer data. Call once at start-up (again is harmless).
void RegisterCustomerTypes(engine::TypeRegistry& registry);
