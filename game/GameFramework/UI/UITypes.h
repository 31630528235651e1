#pragma once
namespace engine {
class TypeRegistry;
}

namespace GameFramework::UI {

/// Registers the UI manager, its screen registry record, the screens and their buttons, the
/// level progress slider and the GameCanvas / TrackableValues names.
void RegisterUITypes(engine::TypeRegistry& registry);

}  // namespace GameFramework::UI
