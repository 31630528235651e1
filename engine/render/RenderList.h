#pragma once
// One frame's worth of things to draw, filled by the caller and handed to Renderer::render.
// clear() keeps every buffer's capacity, so a list reused frame after frame stops allocating
// once it has seen its largest frame.
//
// Lifetime: a MeshDraw's material pointer must stay valid until render() returns; the list
// copies everything else (points, text) into its own storage.
//
// Screen-space items (UI quads, text) use pixels with the origin at the bottom-left, y up, the
// same convention as Camera::worldToScreenPoint. They are drawn after the 3D scene, in the order
// they were added (a quad added after a text covers it).

#include "engine/render/Camera.h"
#include "engine/render/MaterialInstance.h"
#include "engine/render/RenderHandles.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine::render {

struct MeshDraw {
    MeshHandle mesh;
    glm::mat4 model{1.0f};                     ///< mesh space to world
    const MaterialInstance* material = nullptr;  ///< null draws plain white
    bool castShadow = true;                    ///< blob shadow on the floor plane under it
};

struct LineStrip {
    uint32_t firstPoint = 0;  ///< into RenderList::linePoints()
    uint32_t pointCount = 0;
    float width = 0.1f;       ///< metres; the ribbon turns to face the camera
    glm::vec4 color{1.0f};
};

struct ParticleQuad {
    glm::vec3 position{0.0f};  ///< world, metres (centre)
    float size = 0.1f;         ///< metres, full width
    glm::vec4 color{1.0f};
    float rotation = 0.0f;     ///< radians about the view axis (or the floor normal when flat)
    bool cameraFacing = true;  ///< false: lies flat in the XZ plane (rings, splats)
    bool round = true;         ///< soft disc; false: a square
};

/// An extra blob shadow (for things the renderer cannot size itself).
struct BlobShadow {
    glm::vec3 centre{0.0f};  ///< on the floor, metres
    float radius = 0.5f;     ///< metres
    float strength = 1.0f;   ///< 0..1 darkness multiplier
};

enum class FillMode : uint8_t {
    None,        ///< whole quad
    Horizontal,  ///< left to right
    Vertical,    ///< bottom to top
    Radial,      ///< clockwise from 12 o'clock
};

struct UiQuad {
    glm::vec2 position{0.0f};  ///< bottom-left corner, pixels
    glm::vec2 size{0.0f};      ///< pixels
    glm::vec4 color{1.0f};     ///< multiplies the texture; alpha 0..1
    TextureHandle texture;     ///< null: plain colour
    glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  ///< u0, v0, u1, v1 (v0 = bottom row)
    FillMode fill = FillMode::None;
    float fillAmount = 1.0f;    ///< 0..1 of the quad shown
    float cornerRadius = 0.0f;  ///< pixels, rounded corners
};

enum class TextAlign : uint8_t { Left, Center, Right };
enum class TextAnchor : uint8_t {
    Baseline,  ///< position.y is the first line's baseline
    Top,       ///< position.y is the top of the text block
    Middle,    ///< position.y is the vertical centre of the block
    Bottom,    ///< position.y is the bottom of the block (last line's descent)
};

struct TextRun {
    uint32_t firstChar = 0;  ///< into RenderList::textChars(), UTF-8
    uint32_t length = 0;     ///< bytes
    glm::vec2 position{0.0f};  ///< pixels; the alignment point
    float pixelSize = 16.0f;   ///< line height in pixels (ascent - descent)
    glm::vec4 color{1.0f};
    TextAlign align = TextAlign::Left;
    TextAnchor anchor = TextAnchor::Baseline;
    bool bold = false;
};

struct DirectionalLight {
    glm::vec3 direction = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.6f));  ///< the way light travels
    glm::vec3 color{1.0f, 0.97f, 0.92f};
    float intensity = 0.85f;
};

struct RenderSettings {
    Camera camera;
    DirectionalLight light;
    glm::vec3 skyAmbient{0.42f, 0.45f, 0.52f};     ///< ambient on upward-facing surfaces
    glm::vec3 groundAmbient{0.25f, 0.22f, 0.2f};   ///< ambient on downward-facing surfaces
    float rimStrength = 0.25f;                     ///< 0..1, light around silhouettes
    glm::vec4 clearColor{0.53f, 0.75f, 0.92f, 1.0f};
    float floorHeight = 0.0f;        ///< world y of the plane blob shadows fall on, metres
    float shadowStrength = 0.6f;     ///< 0..1 darkness at a blob's centre
    float shadowFadeHeight = 4.0f;   ///< metres above the floor where a blob has faded out
};

class RenderList {
public:
    RenderSettings settings;

    void clear();

    void addMesh(const MeshDraw& draw) { meshes_.push_back(draw); }
    void addMesh(MeshHandle mesh, const glm::mat4& model, const MaterialInstance* material,
                 bool castShadow = true) {
        meshes_.push_back({mesh, model, material, castShadow});
    }
    /// Fewer than 2 points draws nothing (kept out of the list).
    void addLineStrip(std::span<const glm::vec3> points, float width, const glm::vec4& color);
    void addParticle(const ParticleQuad& particle) { particles_.push_back(particle); }
    /// Room for `count` particles in all: a contributor that knows its most keeps frames from growing.
    void reserveParticles(std::size_t count) { particles_.reserve(count); }
    void addBlobShadow(const BlobShadow& shadow) { shadows_.push_back(shadow); }
    void addUiQuad(const UiQuad& quad);
    /// Copies `text`; `run.firstChar` / `run.length` are set here.
    void addText(std::string_view text, TextRun run);

    struct UiCommand {
        enum Kind : uint8_t { Quad, Text } kind;
        uint32_t index;  ///< into uiQuads() or texts()
    };

    const std::vector<MeshDraw>& meshes() const { return meshes_; }
    const std::vector<LineStrip>& lines() const { return lines_; }
    const std::vector<glm::vec3>& linePoints() const { return linePoints_; }
    const std::vector<ParticleQuad>& particles() const { return particles_; }
    const std::vector<BlobShadow>& blobShadows() const { return shadows_; }
    const std::vector<UiQuad>& uiQuads() const { return uiQuads_; }
    const std::vector<TextRun>& texts() const { return texts_; }
    std::string_view text(const TextRun& run) const {
        return std::string_view(textChars_).substr(run.firstChar, run.length);
    }
    /// UI quads and texts in the order they were added.
    const std::vector<UiCommand>& uiOrder() const { return uiOrder_; }

private:
    std::vector<MeshDraw> meshes_;
    std::vector<LineStrip> lines_;
    std::vector<glm::vec3> linePoints_;
    std::vector<ParticleQuad> particles_;
    std::vector<BlobShadow> shadows_;
    std::vector<UiQuad> uiQuads_;
    std::vector<TextRun> texts_;
    std::string textChars_;
    std::vector<UiCommand> uiOrder_;
};

}  // namespace engine::render
