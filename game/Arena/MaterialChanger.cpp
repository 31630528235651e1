/*
 * Forwards shader values and materials to one target renderer, with Target() as the shared lookup
 * that both setters go through.
 */
#include "Arena/MaterialChanger.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/MeshRenderer.h"

engine::render::MeshRenderer* MaterialChanger::Target(const char* operation) const {
    // On null the error names the calling operation and the null is returned, so the setters' if
    // conditions skip the change instead of dereferencing it.
    engine::render::MeshRenderer* renderer = targetRenderer.get();
    if (!renderer)
        engine::log::error(std::string("MaterialChanger on ") + sceneObject().name() + " has no target renderer in " +
                           operation + "!");
    return renderer;
}

void MaterialChanger::SetFloat(std::string_view propertyName, float valueToSet) {
    if (engine::render::MeshRenderer* renderer = Target("SetFloat")) renderer->setFloat(propertyName, valueToSet);
}

void MaterialChanger::SetMaterial(const engine::render::MaterialInstance& mat) {
    if (engine::render::MeshRenderer* renderer = Target("SetMaterial")) renderer->swapMaterial(mat);
}
