#pragma once
// Recolours one renderer or drives one of its shader values: the hats show their stamina as the
// float "_Offset" of the gauge on their first child, projectiles and controllers recolour parts.
// Every renderer owns its material instance, so this changes the target renderer only.

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::render {
class MeshRenderer;
class MaterialInstance;
}  // namespace engine::render

class MaterialChanger : public engine::Component {
public:
    /// Set in the template; without it every call logs an error and does nothing.
    engine::Ref<engine::render::MeshRenderer> targetRenderer;

    void SetFloat(std::string_view propertyName, float valueToSet);
    /// Replaces the renderer's material with a copy of `mat`.
    void SetMaterial(const engine::render::MaterialInstance& mat);

private:
    engine::render::MeshRenderer* Target(const char* operation) const;
};
