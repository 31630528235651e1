#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers the item descriptions, stacks, storages, loose items and placement spots for
/// designer data. Call once at start-up (again is harmless).
void RegisterEconomyStackTypes(engine::TypeRegistry& registry);
