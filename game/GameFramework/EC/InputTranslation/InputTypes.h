#pragma once
namespace engine {
class TypeRegistry;
}

namespace GameFramework::InputFramework {

/// Registers the input manager, its modes, the axis mapping records, and the input translation
/// component with its modes for designer data.
void RegisterInputTypes(engine::TypeRegistry& registry);

}  // namespace GameFramework::InputFramework
