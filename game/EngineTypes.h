#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers the components of every engine facility (rendering, cameras, animation, tweens, ...).
void RegisterEngineTypes(engine::TypeRegistry& registry);
