#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers the production buildings and their blueprints and canvases, the unlockable areas
/// and the hand-over spots for designer data. Call once at start-up, after
/// RegisterEconomyStackTypes (again is harmless).
void RegisterEconomyProductionTypes(engine::TypeRegistry& registry);
