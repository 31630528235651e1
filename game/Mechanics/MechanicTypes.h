#pragma once
// Registers the mechanic framework and the option types for designer data: the mechanic
// definition and manager bases, option records, option buttons, drag handlers, hover and the
// options panel.

namespace engine {
class TypeRegistry;
}

namespace Mechanics {

void RegisterMechanicTypes(engine::TypeRegistry& registry);

}  // namespace Mechanics
