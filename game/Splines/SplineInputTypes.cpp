/*
 * Makes the drag translation mode known to the type registry, binding the three fields it declares
 * itself.
 */
#include "Splines/SplineInputTypes.h"

#include "engine/core/TypeRegistry.h"
#include "Splines/SplineInputTranslationMode.h"

namespace Splines {

void RegisterSplineInputTypes(engine::TypeRegistry& r) {
    // The quoted names are the keys designer data uses, so renaming one breaks existing data.
    r.dataObject<SplineInputTranslationMode>("SplineInputTranslationMode", "InputTranslationMode")
        .fullName("Splines.SplineInputTranslationMode")
        .field("range", &SplineInputTranslationMode::range)
        .field("invertInput", &SplineInputTranslationMode::invertInput)
        .field("multiplier", &SplineInputTranslationMode::multiplier);
}

}  // namespace Splines
