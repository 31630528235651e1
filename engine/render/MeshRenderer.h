#pragma once
// Draws a mesh at its object's transform: a procedural shape described by name and sizes, or a
// mesh created in code through the world's renderer.
//
// Data:
//   { "type": "MeshRenderer", "shape": "capsule", "radius": 0.4, "height": 1.8,
//     "material": { "color": [0.9, 0.3, 0.2, 1], "emissive": [0, 0, 0], "transparent": false,
//                   "floats": { "_Offset": 0.5 }, "keywords": ["GLOW_ON"] },
//     "castShadow": true }
//
// Materials: every MeshRenderer owns its MaterialInstance (`material`). Changing it (setColor,
// setFloat, setKeyword, or the field itself) changes this renderer only; nothing is shared, so
// recolouring one fighter can never recolour another. swapMaterial() replaces the whole
// instance with a copy of another (the frozen look, the highlighted look).

#include "engine/core/Component.h"
#include "engine/render/MaterialInstance.h"
#include "engine/render/MeshData.h"
#include "engine/render/ProceduralMesh.h"
#include "engine/render/RenderHandles.h"

#include <glm/glm.hpp>

#include <string_view>
#include <utility>

namespace engine::render {

class RenderSystem;

class MeshRenderer : public Component {
public:
    /// Drawn while no mesh is set in code. Sizes in metres; all shapes are centred on the
    /// object with Y up (see ProceduralMesh.h).
    PrimitiveShape shape = PrimitiveShape::Box;
    glm::vec3 boxSize{1.0f};      ///< box side lengths, each > 0
    float radius = 0.5f;          ///< sphere, capsule, cylinder, cone; > 0
    float height = 0.0f;          ///< capsule (whole length, >= 2 * radius), cylinder, cone;
                                  ///< <= 0 takes the shape's default (capsule 2, cylinder 2, cone 1)
    glm::vec2 planeSize{10.0f};   ///< plane width along X and depth along Z, each > 0
    MaterialInstance material;
    bool castShadow = true;       ///< blob shadow on the floor plane below

    void onEnable() override;
    void onDisable() override;

    /// Draws `mesh` (made with this world's renderer) instead of the shape.
    void setMesh(MeshHandle mesh) { mesh_ = mesh; }
    void clearMesh() { mesh_ = {}; }
    MeshHandle customMesh() const { return mesh_; }

    void setColor(const glm::vec4& color) { material.baseColor = color; }
    void setFloat(std::string_view name, float value) { material.setFloat(name, value); }
    void setKeyword(std::string_view keyword, bool enabled);
    /// Replaces this renderer's material with a copy of `other`.
    void swapMaterial(const MaterialInstance& other) { material = other; }

    /// Axis-aligned box around the drawn mesh in world space (metres). A zero box at the
    /// object's position when there is nothing to draw.
    Bounds bounds() const;
    /// The same box in the object's own space (before its transform).
    Bounds localBounds() const;

    /// True when the shape's sizes can make a mesh; false logs once per renderer.
    bool shapeIsDrawable() const;
    /// The field that makes the built-in shape undrawable and why ({nullptr, nullptr} when it is
    /// drawable); checked when a scene or template is loaded, and again before drawing.
    std::pair<const char*, const char*> shapeProblem() const;
    /// The mesh to draw and its mesh-to-object matrix (the shape's sizes as a scale of the
    /// renderer's built-in primitive). A null handle when there is nothing to draw.
    MeshHandle resolveMesh(RenderSystem& system, glm::mat4& meshToObject) const;

private:
    MeshHandle mesh_;
    mutable bool reportedBadShape_ = false;
};

}  // namespace engine::render
