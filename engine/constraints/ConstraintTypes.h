#pragma once
// Data bindings of the constraints facility: PositionConstraint, LookAtConstraint and the
// ConstraintSource record.

namespace engine {

class TypeRegistry;

/// Registers the constraint components. Call once at start-up (again is harmless).
void registerConstraintTypes(TypeRegistry& registry);

}  // namespace engine
