#pragma once
namespace engine {
class TypeRegistry;
}

/// Registers the saw and telekinesis hats, the Saw and the TelekinesisProjectile for designer data.
void RegisterSawsAndTelekinesisTypes(engine::TypeRegistry& registry);
