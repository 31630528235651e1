#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers the hat enumerations, the hat base, the close-range hats and their helpers
/// (MaterialChanger, DirtMound, EffectLifetime) for designer data.
void RegisterHatTypes(engine::TypeRegistry& registry);
