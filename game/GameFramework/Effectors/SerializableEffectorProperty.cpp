#include "GameFramework/Effectors/SerializableEffectorProperty.h"

#include <nlohmann/json.hpp>

#include "engine/core/LoadContext.h"
#include "GameFramework/Core/Archetype.h"
#include "GameFramework/Effectors/BaseEffectorProperty.h"

namespace GameFramework::Effectors {

bool readField(const engine::Json& j, SerializableEffectorProperty& entry, engine::LoadContext& ctx) {
    if (!readTypeOnlyEntry(j, std::type_index(typeid(BaseEffectorProperty)), entry.typeName, ctx)) return false;
    // Properties used to be whole entries of this list; their settings would now be dropped
    // without a word, so such data is refused with the fix.
    if (j.is_object() && j.size() > 1) {
        ctx.error("a property's settings belong on a " + entry.typeName +
                  " component beside the Effector; this list only names property types");
        return false;
    }
    return true;
}

}  // namespace GameFramework::Effectors
