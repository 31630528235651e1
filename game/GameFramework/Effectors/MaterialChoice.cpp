/*
 * Delegates parsing to the render module's reader and marks the choice set only after that
 * succeeds, so a failed read leaves isSet as it was.
 */
#include "GameFramework/Effectors/MaterialChoice.h"

#include "engine/render/RenderTypes.h"

namespace GameFramework::Effectors {

bool readField(const engine::Json& j, MaterialChoice& value, engine::LoadContext& ctx) {
    if (!engine::render::readField(j, value.material, ctx)) return false;
    value.isSet = true;
    return true;
}

}  // namespace GameFramework::Effectors
