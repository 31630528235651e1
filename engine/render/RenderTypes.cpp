/*
 * Connects JSON scene data to the rendering components. registerRenderTypes gives the registry the
 * name of each shape, component and field, bound to the C++ members, so a key that is renamed here
 * no longer matches existing data. The material field of MeshRenderer is read by the readField
 * below, which walks the object key by key and reports problems through the LoadContext. Reading
 * goes on after a problem, so one load can report several mistakes at once, and a false result can
 * leave the target partly filled.
 */
#include "engine/render/RenderTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/LightSettings.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialInstance.h"
#include "engine/render/MeshRenderer.h"

#include <nlohmann/json.hpp>

#include <string>

namespace engine::render {

// Keys that are absent leave the material's current values alone, so an empty object succeeds and
// changes nothing. Only a value that is not an object stops the reading at once.
bool readField(const Json& j, MaterialInstance& material, LoadContext& ctx) {
    if (!j.is_object()) {
        ctx.error(std::string("expected a material object, found ") + j.type_name());
        return false;
    }
    bool ok = true;
    for (auto it = j.begin(); it != j.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        if (key == "color") {
            // The read stands left of "&& ok" on purpose: with the operands swapped, an earlier
            // failure would short-circuit and this key would be neither read nor checked. The same
            // order is kept in the branches below.
            ok = ctx.atField(key, [&] { return engine::readField(value, material.baseColor, ctx); }) && ok;
        } else if (key == "emissive") {
            ok = ctx.atField(key, [&] { return engine::readField(value, material.emissive, ctx); }) && ok;
        } else if (key == "transparent") {
            ok = ctx.atField(key, [&] { return engine::readField(value, material.transparent, ctx); }) && ok;
        } else if (key == "floats") {
            ok = ctx.atField(key, [&] {
                     if (!value.is_object()) {
                         ctx.error(std::string("expected an object of named numbers, found ") + value.type_name());
                         return false;
                     }
                     bool floatsOk = true;
                     for (auto f = value.begin(); f != value.end(); ++f) {
                         float number = 0.0f;
                         const bool read = ctx.atField(f.key(), [&] { return engine::readField(f.value(), number, ctx); });
                         // Only a number that was read is stored, so a failed entry does not write
                         // the 0 that number starts with. With two entries of which the second
                         // fails, the first is still set and the whole "floats" key returns false.
                         if (read) material.setFloat(f.key(), number);
                         floatsOk = read && floatsOk;
                     }
                     return floatsOk;
                 }) && ok;
        } else if (key == "keywords") {
            ok = ctx.atField(key, [&] {
                     std::vector<std::string> keywords;
                     // The list is decoded in full before any keyword is enabled, so a bad list
                     // enables none of them, unlike "floats", which keeps its good entries.
                     if (!engine::readField(value, keywords, ctx)) return false;
                     for (const std::string& keyword : keywords) material.enableKeyword(keyword);
                     return true;
                 }) && ok;
        } else {
            // An unknown key counts as an error, so a misspelt name fails the load instead of
            // being silently dropped. atField is used here only to place the message under that
            // key; the result is set by hand below.
            ctx.atField(key, [&] {
                ctx.error("unknown material key (expected color, emissive, transparent, floats, keywords)");
                return false;
            });
            ok = false;
        }
    }
    return ok;
}

void registerRenderTypes(TypeRegistry& registry) {
    // PrimitiveShape::Count is left out because it only sizes arrays such as the Renderer's
    // primitive cache, so data cannot select it by name.
    registry.enumeration<PrimitiveShape>("PrimitiveShape", {{"box", static_cast<int>(PrimitiveShape::Box)},
                                                            {"sphere", static_cast<int>(PrimitiveShape::Sphere)},
                                                            {"capsule", static_cast<int>(PrimitiveShape::Capsule)},
                                                            {"cylinder", static_cast<int>(PrimitiveShape::Cylinder)},
                                                            {"cone", static_cast<int>(PrimitiveShape::Cone)},
                                                            {"plane", static_cast<int>(PrimitiveShape::Plane)}});
    registry.component<MeshRenderer>("MeshRenderer")
        .field("shape", &MeshRenderer::shape)
        .field("boxSize", &MeshRenderer::boxSize)
        .field("radius", &MeshRenderer::radius)
        .field("height", &MeshRenderer::height)
        .field("planeSize", &MeshRenderer::planeSize)
        .field("material", &MeshRenderer::material)
        .field("castShadow", &MeshRenderer::castShadow)
        .validate([](const MeshRenderer& renderer, LoadContext& ctx) {
            // Shape fields depend on each other, so they are checked together here instead of one
            // by one. shapeProblem names the offending field along with the message, and putting
            // it in fieldPath makes the error point at that field.
            const auto [field, problem] = renderer.shapeProblem();
            if (!problem) return true;
            ctx.fieldPath = field;
            ctx.error(problem);
            return false;
        });
    registry.component<LineRenderer>("LineRenderer")
        .field("points", &LineRenderer::points)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("width", &LineRenderer::width)
        .field("color", &LineRenderer::color);
    registry.component<CameraComponent>("CameraComponent")
        .field("fieldOfView", &CameraComponent::fieldOfView)
        .field("nearClip", &CameraComponent::nearClip)
        .field("farClip", &CameraComponent::farClip)
        .field("clearColor", &CameraComponent::clearColor);
    registry.component<LightSettings>("LightSettings")
        .field("direction", &LightSettings::direction)
        .field("color", &LightSettings::color)
        .field("intensity", &LightSettings::intensity)
        .field("skyAmbient", &LightSettings::skyAmbient)
        .field("groundAmbient", &LightSettings::groundAmbient)
        .field("rimStrength", &LightSettings::rimStrength)
        .field("floorHeight", &LightSettings::floorHeight)
        .field("shadowStrength", &LightSettings::shadowStrength)
        .field("shadowFadeHeight", &LightSettings::shadowFadeHeight);
}

}  // namespace engine::render
