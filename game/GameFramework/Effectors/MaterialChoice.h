#pragma once
// A material that designers may leave unset (a property then knows it has none to switch to).

#include "engine/core/LoadContext.h"
#include "engine/render/MaterialInstance.h"

namespace GameFramework::Effectors {

struct MaterialChoice {
    engine::render::MaterialInstance material;
    bool isSet = false;
};

/// Reads a material as engine::render's reader does and marks the choice set.
bool readField(const engine::Json& j, MaterialChoice& value, engine::LoadContext& ctx);

}  // namespace GameFramework::Effectors
