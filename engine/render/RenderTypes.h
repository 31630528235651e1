#pragma once
// Data bindings of the rendering components (MeshRenderer, LineRenderer, CameraComponent,
// LightSettings), the shape names and the material reader.

#include "engine/core/LoadContext.h"

namespace engine {
class TypeRegistry;
}

namespace engine::render {

class MaterialInstance;

/// Registers every rendering component and enumeration. Call once at start-up (again is harmless).
void registerRenderTypes(TypeRegistry& registry);

/// A material written as { "color": colour, "emissive": [r, g, b], "transparent": bool,
/// "floats": { "name": number, ... }, "keywords": ["NAME", ...] }; every key optional.
/// Found by argument-dependent lookup from the type registry's field bindings.
bool readField(const Json& j, MaterialInstance& material, LoadContext& ctx);

}  // namespace engine::render
