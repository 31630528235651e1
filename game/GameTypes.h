#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers every engine and game type that designer data can name. Call once at start-up.
void RegisterAllTypes(engine::TypeRegistry& registry);
