/*
 * Binds the constraint types' members to the names scene data uses for them.
 */
#include "engine/constraints/ConstraintTypes.h"

#include "engine/constraints/LookAtConstraint.h"
#include "engine/constraints/PositionConstraint.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

void registerConstraintTypes(TypeRegistry& registry) {
    // Both components below hold a list of this record in `sources`, so a source is written the
    // same way in either.
    registry.record<ConstraintSource>("ConstraintSource")
        .field("sourceTransform", &ConstraintSource::sourceTransform)
        .field("weight", &ConstraintSource::weight);
    // The strings are the keys seen in the header's data example; renaming one would leave
    // existing data without a matching field.
    registry.component<PositionConstraint>("PositionConstraint")
        .field("sources", &PositionConstraint::sources)
        .field("weight", &PositionConstraint::weight)
        .field("translationOffset", &PositionConstraint::translationOffset)
        .field("constraintActive", &PositionConstraint::constraintActive);
    registry.component<LookAtConstraint>("LookAtConstraint")
        .field("sources", &LookAtConstraint::sources)
        .field("weight", &LookAtConstraint::weight)
        .field("constraintActive", &LookAtConstraint::constraintActive);
}

}  // namespace engine
