#pragma once
// Registers the drink-making steps and their small data types for designer data: the pouring,
// ice, garnish and shaking steps, what measures a pour (the bottle's tilt) and a shake (the
// shaker's strokes), the glass's trigger, the camera's audio, the character marker and the
// clothing record.

namespace engine {
class TypeRegistry;
}

namespace Mechanics {

void RegisterDrinkTypes(engine::TypeRegistry& registry);

}  // namespace Mechanics
