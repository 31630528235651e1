/*
 * Draws a RenderList with OpenGL ES 3 and can read the result back as an image. create() builds
 * the shader programs and shared buffers; createMesh() and createTexture() then upload resources,
 * which callers hold as index-and-generation handles. render() culls and sorts, packs vertex and
 * instance data into scratch vectors, uploads them and draws opaque meshes, blob shadows,
 * transparent meshes, lines with particles, then UI. The passes share GL state, so each relies on
 * the depth, blend and culling settings left by the one before. GL calls need the window's context
 * current, and only create() and the destructor make it so.
 */
#include "engine/render/GlRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/BlobShadowCaster.h"
#include "engine/render/Frustum.h"
#include "engine/render/GlShaders.h"
#include "engine/render/HandlePool.h"
#include "engine/render/Window.h"

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <utility>

namespace engine::render {

namespace {

// Returns 0 on failure, after logging the driver's message under `name`; the 1024-byte buffer cuts
// off longer messages. On success the caller owns the shader and must delete it.
GLuint compileShader(GLenum type, const char* source, const char* name) {
    const GLuint shader = glCreateShader(type);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetShaderInfoLog(shader, sizeof info, nullptr, info);
        log::error(std::string("Shader ") + name + " did not compile: " + info);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Compiles both stages before checking either, so errors in both are logged in one run. Returns 0
// on failure with nothing left allocated; otherwise the caller owns the program.
GLuint linkProgram(const char* vertex, const char* fragment, const char* name) {
    const GLuint vs = compileShader(GL_VERTEX_SHADER, vertex, name);
    const GLuint fs = compileShader(GL_FRAGMENT_SHADER, fragment, name);
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return 0;
    }
    const GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it: GL frees it together with the program, so the
    // program is the one object left to track.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char info[1024] = {};
        glGetProgramInfoLog(program, sizeof info, nullptr, info);
        log::error(std::string("Shader program ") + name + " did not link: " + info);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

/// Float attributes of an interleaved buffer: {location, component count}, in order.
void setupAttributes(std::initializer_list<std::pair<GLuint, GLint>> layout) {
    // The stride must be known before the first pointer is set, hence two passes. For {0, 3}, {1,
    // 2}, {2, 1} it is 6 floats, or 24 bytes, with byte offsets 0, 12 and 20.
    GLint stride = 0;
    for (const auto& a : layout) stride += a.second;
    size_t offset = 0;
    for (const auto& [location, count] : layout) {
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, count, GL_FLOAT, GL_FALSE, stride * static_cast<GLsizei>(sizeof(float)),
                              reinterpret_cast<const void*>(offset * sizeof(float)));
        offset += static_cast<size_t>(count);
    }
}

// A vertex array tied to one buffer that is refilled each frame. There is no destructor: the owner
// calls destroy() while the GL context is current.
struct DynamicBuffer {
    GLuint vao = 0;
    GLuint vbo = 0;
    // Each attribute pointer remembers the buffer bound when it was set, so the buffer is bound
    // before setupAttributes(). Later uploads go to the same buffer name and need no new setup.
    void create(std::initializer_list<std::pair<GLuint, GLint>> layout) {
        glGenVertexArrays(1, &vao);
        glGenBuffers(1, &vbo);
        glBindVertexArray(vao);
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        setupAttributes(layout);
        glBindVertexArray(0);
    }
    // Sizes the buffer to exactly fit `data`, so it can grow or shrink from frame to frame. Leaves
    // the vertex array unbound; the caller binds it before drawing.
    void upload(const std::vector<float>& data) const {
        glBindBuffer(GL_ARRAY_BUFFER, vbo);
        // Orphan, then fill: the driver need not wait for last frame's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data());
    }
    // Clearing the names makes a second call do nothing.
    void destroy() {
        if (vbo) glDeleteBuffers(1, &vbo);
        if (vao) glDeleteVertexArrays(1, &vao);
        vao = vbo = 0;
    }
};

// The per-vertex sizes here must equal the sum of the matching attribute layout and the number of
// floats pushed per vertex; they also turn a float count into a vertex count for the draw calls.
constexpr int kLitFloatsPerVertex = 10;      // position 3, normal 3, colour 4
// Per instance: model 16, normal matrix 9, base colour 4, emissive and rim 4, gauge 4.
constexpr int kInstanceFloats = 37;
constexpr GLuint kFirstInstanceLocation = 3;
// One vertex attribute holds at most four floats, so a matrix takes one location for each column.
struct InstanceAttribute {
    GLuint location;
    GLint components;
    int offset;  // floats into the instance
};
// Offsets follow the order in which appendInstance() pushes its floats. The last entry ends at 33
// + 4 = 37, which must stay equal to kInstanceFloats.
constexpr InstanceAttribute kInstanceAttributes[] = {
    {3, 4, 0}, {4, 4, 4}, {5, 4, 8}, {6, 4, 12},  // model matrix columns
    {7, 3, 16}, {8, 3, 19}, {9, 3, 22},           // normal matrix columns
    {10, 4, 25}, {11, 4, 29}, {12, 4, 33},        // base colour, emissive + rim, gauge
};
constexpr int kShadowFloatsPerVertex = 6;    // position 3, disc 2, strength 1
constexpr int kUnlitFloatsPerVertex = 10;    // position 3, shape 3, colour 4
constexpr int kUiFloatsPerVertex = 16;       // position 2, uv 2, colour 4, local 2, half 2, params 4

void push(std::vector<float>& out, std::initializer_list<float> values) { out.insert(out.end(), values); }

}  // namespace

// GL object names, the pools behind the handles, and the per-frame scratch. Nothing here frees GL
// objects by itself; the GlRenderer destructor does that.
struct GlRenderer::Impl {
    Window* window = nullptr;

    GLuint litProgram = 0, shadowProgram = 0, unlitProgram = 0, uiProgram = 0;
    struct {
        GLint viewProj, toLight, lightColor, skyAmbient, groundAmbient, cameraPos;
    } lit{};
    // -1 is GL's location for a uniform that does not exist, and setting it is silently ignored.
    GLint shadowViewProj = -1, shadowColor = -1, unlitViewProj = -1, uiScreen = -1, uiTexture = -1;

    // The bounds stay on the CPU for culling, blob shadows and the gauge's height range. A
    // destroyed mesh's entry is reset to zeros.
    struct GpuMesh {
        GLuint vao = 0, vbo = 0, ibo = 0;
        GLsizei indexCount = 0;
        Bounds bounds;
    };
    // The pool decides which slots are live; `meshes` is indexed by the same slot index and grows
    // to the pool's capacity. Check the handle with isValid() before indexing, as a slot can be
    // reused.
    HandlePool meshPool;
    std::vector<GpuMesh> meshes;
    HandlePool texturePool;
    // Indexed by texturePool slot; 0 marks a slot whose texture was destroyed.
    std::vector<GLuint> textures;
    // One white texel, bound for UI quads whose texture handle is null or no longer live.
    GLuint whiteTexture = 0;
    // Searched linearly, once per text run. Entries stay until the renderer is destroyed.
    std::vector<std::pair<uint32_t, GLuint>> atlasTextures;  // FontAtlas::id -> texture

    DynamicBuffer shadowBuffer, unlitBuffer, uiBuffer;
    // Single-sample target for readFramebuffer(), rebuilt when the screen size differs from
    // readSize.
    GLuint readFbo = 0, readColor = 0;
    glm::ivec2 readSize{0, 0};

    // Scratch, reused every frame.
    std::vector<float> shadowVerts, unlitVerts, uiVerts;
    // Used twice in a frame: first for transparent mesh draws, then, once those are drawn, for
    // particles.
    std::vector<uint32_t> order;
    std::vector<uint32_t> opaque;  // visible opaque draws, grouped by mesh
    // View depth by particle index, not by position in `order`, so sorting `order` leaves the keys
    // in place.
    std::vector<float> orderKeys;
    std::vector<float> instances;  // kInstanceFloats per visible mesh draw
    // Shared by all mesh vertex arrays, so it has to exist before the first createMesh().
    GLuint instanceVbo = 0;
    std::vector<GlyphQuad> glyphs;
    // A run of neighbouring UI vertices that sample the same texture; `first` and `count` are in
    // vertices, not floats.
    struct UiBatch {
        GLuint texture;
        GLint first;
        GLsizei count;
    };
    std::vector<UiBatch> uiBatches;

    RenderStats stats;
    uint64_t frames = 0;

    bool isValid(MeshHandle m) const { return meshPool.isLive(m.index, m.generation); }

    // Uploads an atlas the first time its id is seen and returns the cached texture afterwards.
    // Later changes to an atlas with the same id would not reach the GPU.
    GLuint atlasTexture(const FontAtlas& atlas) {
        for (const auto& [id, tex] : atlasTextures)
            if (id == atlas.id) return tex;
        GLuint tex = 0;
        glGenTextures(1, &tex);
        glBindTexture(GL_TEXTURE_2D, tex);
        // Rows are `width` single bytes with no padding. GL's default alignment of 4 would read a
        // 510-wide row as 512 bytes and skew the image, so it is lowered here and put back after
        // the upload.
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        // Row 0 goes in first and lands at v = 0, which is what GlyphQuad's coordinates expect, so
        // there is no flip as in createTexture().
        glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlas.width, atlas.height, 0, GL_RED, GL_UNSIGNED_BYTE,
                     atlas.pixels.data());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        atlasTextures.emplace_back(atlas.id, tex);
        return tex;
    }

    /// Points the bound mesh's instance attributes at instance `first` of the instance buffer
    /// (the API has no base instance, so each batch moves the attribute offsets instead).
    void pointInstances(size_t first) const {
        // glVertexAttribPointer captures the buffer bound at the time of the call, so the instance
        // buffer must be bound first.
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        const GLsizei stride = kInstanceFloats * static_cast<GLsizei>(sizeof(float));
        for (const InstanceAttribute& a : kInstanceAttributes) {
            // For first = 2 and the base colour at offset 25 this is (2 * 37 + 25) * 4 = 396
            // bytes.
            const size_t offset = (first * kInstanceFloats + static_cast<size_t>(a.offset)) * sizeof(float);
            glVertexAttribPointer(a.location, a.components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
        }
    }

    // Packs one draw into kInstanceFloats floats. It indexes `meshes` without a check, so the
    // handle must already have passed isValid(). The order of the pushes must match
    // kInstanceAttributes.
    void appendInstance(const MeshDraw& draw, const RenderSettings& s) {
        const GpuMesh& m = meshes[draw.mesh.index];
        static const MaterialInstance kWhite;
        const MaterialInstance& mat = draw.material ? *draw.material : kWhite;
        // The inverse transpose keeps normals perpendicular to their surface when the model scales
        // its axes unevenly.
        const glm::mat3 normalMatrix = glm::inverseTranspose(glm::mat3(draw.model));
        // Glow adds a quarter of the base colour to the emissive part, so a channel of 0.8 adds
        // 0.2, and raises the rim by a flat 0.8 whatever the rim settings are.
        const bool glow = mat.isKeywordEnabled("GLOW_ON");
        const glm::vec3 emissive = mat.emissive + (glow ? glm::vec3(mat.baseColor) * 0.25f : glm::vec3(0.0f));
        const float rim = s.rimStrength * mat.getFloat("_RimPower", 1.0f) + (glow ? 0.8f : 0.0f);
        glm::vec4 gauge(0.0f);
        // x = 1 switches the gauge on, y is its level held to 0..1, and z and w are the mesh's
        // lowest and highest y in mesh space. Materials without the property leave all four at
        // zero.
        if (mat.hasFloat("_Offset"))
            gauge = {1.0f, std::clamp(mat.getFloat("_Offset"), 0.0f, 1.0f), m.bounds.min.y, m.bounds.max.y};
        const float* model = glm::value_ptr(draw.model);
        const float* normal = glm::value_ptr(normalMatrix);
        instances.insert(instances.end(), model, model + 16);
        instances.insert(instances.end(), normal, normal + 9);
        push(instances, {mat.baseColor.r, mat.baseColor.g, mat.baseColor.b, mat.baseColor.a, emissive.r, emissive.g,
                         emissive.b, rim, gauge.x, gauge.y, gauge.z, gauge.w});
    }

    /// One instanced draw of `count` copies of `mesh`, from instance `first` on.
    void drawInstances(MeshHandle mesh, size_t first, size_t count, RenderStats& stats) const {
        const GpuMesh& m = meshes[mesh.index];
        // Attribute pointers belong to the bound vertex array, so it is bound before
        // pointInstances(). The program and its uniforms are the caller's job.
        glBindVertexArray(m.vao);
        pointInstances(first);
        glDrawElementsInstanced(GL_TRIANGLES, m.indexCount, GL_UNSIGNED_INT, nullptr, static_cast<GLsizei>(count));
        ++stats.meshBatches;
        ++stats.drawCalls;
    }

    // Appends two triangles lying flat in the XZ plane, 2 * radius on a side. The disc coordinates
    // run from -1 to 1 across the square, so the blob's edge is at distance 1 from the centre.
    void addShadowQuad(const BlobShadow& b) {
        // Lifted a centimetre so it never fights the floor's depth.
        const float y = b.centre.y + 0.01f, r = b.radius;
        const float x0 = b.centre.x - r, x1 = b.centre.x + r, z0 = b.centre.z - r, z1 = b.centre.z + r;
        const float st = std::clamp(b.strength, 0.0f, 1.0f);
        const float quad[6][5] = {{x0, z0, -1, -1, 0}, {x1, z1, 1, 1, 0}, {x1, z0, 1, -1, 0},
                                  {x0, z0, -1, -1, 0}, {x0, z1, -1, 1, 0}, {x1, z1, 1, 1, 0}};
        for (const auto& v : quad) push(shadowVerts, {v[0], y, v[1], v[2], v[3], st});
    }

    // Turns a strip of n points into n - 1 quads that face the camera, 6 * (n - 1) vertices in
    // all. A strip of one point or none adds nothing, and a negative width counts as zero.
    void addLineRibbon(const RenderList& list, const LineStrip& strip, const glm::vec3& cameraPos) {
        const glm::vec3* p = list.linePoints().data() + strip.firstPoint;
        const uint32_t n = strip.pointCount;
        const float half = std::max(strip.width, 0.0f) * 0.5f;
        const glm::vec4& c = strip.color;
        // Used when the very first point has no usable direction; after that the last good side
        // carries on.
        glm::vec3 prevSide(0.0f, 1.0f, 0.0f);
        glm::vec3 lastL(0.0f), lastR(0.0f);
        for (uint32_t i = 0; i < n; ++i) {
            // Neighbours are clamped at the ends. With three points the tangents run 0 to 1, 0 to
            // 2 and 1 to 2; the middle one spans both segments, so they share one edge at the
            // joint and leave no gap.
            const glm::vec3 a = p[i == 0 ? 0 : i - 1], b = p[i + 1 < n ? i + 1 : n - 1];
            glm::vec3 tangent = b - a;
            // Perpendicular to both the line and the view direction, so the ribbon shows its full
            // width to the camera. It shrinks to zero when the line points at the camera or the
            // neighbouring points coincide.
            glm::vec3 side = glm::cross(tangent, cameraPos - p[i]);
            const float len = glm::length(side);
            side = len > 1e-8f ? side / len : prevSide;  // degenerate: looking along the line
            prevSide = side;
            const glm::vec3 l = p[i] - side * half, r = p[i] + side * half;
            if (i > 0) {
                // The fourth value is -1 on the left edge and 1 on the right, giving the position
                // across the ribbon's width.
                const float quad[6][4] = {{lastL.x, lastL.y, lastL.z, -1}, {r.x, r.y, r.z, 1},
                                          {lastR.x, lastR.y, lastR.z, 1},  {lastL.x, lastL.y, lastL.z, -1},
                                          {l.x, l.y, l.z, -1},              {r.x, r.y, r.z, 1}};
                // The three shape floats are (0, across, 0). The last one tells the kinds apart in
                // the shared buffer: 0 for lines, 1 for round particles, 2 for other particles.
                for (const auto& v : quad) push(unlitVerts, {v[0], v[1], v[2], 0.0f, v[3], 0.0f, c.r, c.g, c.b, c.a});
            }
            lastL = l;
            lastR = r;
        }
    }

    // Appends one square of side `size`. Camera-facing particles are spanned by the camera's right
    // and up vectors; the others lie flat in the world's XZ plane.
    void addParticle(const ParticleQuad& q, const Camera& camera) {
        glm::vec3 ax, ay;
        if (q.cameraFacing) {
            ax = camera.right();
            ay = camera.up();
        } else {
            ax = {1.0f, 0.0f, 0.0f};
            ay = {0.0f, 0.0f, 1.0f};
        }
        const float cr = std::cos(q.rotation), sr = std::sin(q.rotation), h = q.size * 0.5f;
        // u and v are the two axes turned by `rotation` and scaled to half the size. At 0 they are
        // ax * h and ay * h; at a quarter turn they become ay * h and -ax * h.
        const glm::vec3 u = (ax * cr + ay * sr) * h, v = (ay * cr - ax * sr) * h;
        const float shape = q.round ? 1.0f : 2.0f;
        const glm::vec3 corners[4] = {q.position - u - v, q.position + u - v, q.position + u + v, q.position - u + v};
        const float uv[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
        // Two triangles that share the diagonal from corner 0 to corner 2.
        for (int k : {0, 1, 2, 0, 2, 3}) {
            const glm::vec3& p = corners[k];
            push(unlitVerts, {p.x, p.y, p.z, uv[k][0], uv[k][1], shape, q.color.r, q.color.g, q.color.b, q.color.a});
        }
    }

    // Appends one rectangle, for a UI quad or a glyph, and counts it in the current batch. Fill,
    // radius and size are repeated on all six vertices, so quads with different styles can share a
    // draw call.
    void addUiQuadVerts(glm::vec2 p0, glm::vec2 p1, glm::vec2 uv0, glm::vec2 uv1, const glm::vec4& c,
                        float textureMode, float fillMode, float fillAmount, float radius, GLuint texture) {
        // The absolute value keeps the half size positive even when p1 lies left of or below p0.
        const glm::vec2 centre = (p0 + p1) * 0.5f, half = glm::abs(p1 - p0) * 0.5f;
        const glm::vec2 pos[4] = {p0, {p1.x, p0.y}, p1, {p0.x, p1.y}};
        const glm::vec2 uvs[4] = {uv0, {uv1.x, uv0.y}, uv1, {uv0.x, uv1.y}};
        // Only neighbours are merged, because a later quad must still cover an earlier one.
        // Textures A, A, B, A give three batches of 12, 6 and 6 vertices; joining the last A to
        // the first would draw it beneath B.
        if (uiBatches.empty() || uiBatches.back().texture != texture) {
            const GLint first = static_cast<GLint>(uiVerts.size() / kUiFloatsPerVertex);
            uiBatches.push_back({texture, first, 0});
        }
        for (int k : {0, 1, 2, 0, 2, 3}) {
            // Pixels from the quad's centre, so the corners sit at plus or minus `half`.
            const glm::vec2 local = pos[k] - centre;
            push(uiVerts, {pos[k].x, pos[k].y, uvs[k].x, uvs[k].y, c.r, c.g, c.b, c.a, local.x, local.y, half.x,
                           half.y, textureMode, fillMode, fillAmount, radius});
        }
        uiBatches.back().count += 6;
    }
};

GlRenderer::GlRenderer() : impl_(std::make_unique<Impl>()) {}

// Returns null after logging when the context or a shader does not fit. The renderer keeps a plain
// pointer to `window` and uses it in its destructor, so the window must outlive it.
std::unique_ptr<GlRenderer> GlRenderer::create(Window& window) {
    window.makeCurrent();
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // An ES context's version string starts with "OpenGL ES" and its number; 11 characters cover
    // the prefix up to the major version, so any 3.x passes.
    if (!version || std::strncmp(version, "OpenGL ES 3", 11) != 0) {
        log::error(std::string("Cannot start the GL renderer: context is not OpenGL ES 3 (") +
                   (version ? version : "no version") + ")");
        return nullptr;
    }
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    Impl& g = *r->impl_;
    // Set before the first step that can fail: the destructor cleans up only when it has a window,
    // so the early returns below free whatever was already made.
    g.window = &window;
    g.litProgram = linkProgram(shaders::kLitVertex, shaders::kLitFragment, "lit");
    g.shadowProgram = linkProgram(shaders::kShadowVertex, shaders::kShadowFragment, "shadow");
    g.unlitProgram = linkProgram(shaders::kUnlitVertex, shaders::kUnlitFragment, "unlit");
    g.uiProgram = linkProgram(shaders::kUiVertex, shaders::kUiFragment, "ui");
    if (!g.litProgram || !g.shadowProgram || !g.unlitProgram || !g.uiProgram) return nullptr;

    const auto u = [](GLuint program, const char* name) { return glGetUniformLocation(program, name); };
    g.lit = {u(g.litProgram, "uViewProj"),   u(g.litProgram, "uToLight"),       u(g.litProgram, "uLightColor"),
             u(g.litProgram, "uSkyAmbient"), u(g.litProgram, "uGroundAmbient"), u(g.litProgram, "uCameraPos")};
    glGenBuffers(1, &g.instanceVbo);
    g.shadowViewProj = u(g.shadowProgram, "uViewProj");
    g.shadowColor = u(g.shadowProgram, "uShadowColor");
    g.unlitViewProj = u(g.unlitProgram, "uViewProj");
    g.uiScreen = u(g.uiProgram, "uScreen");
    g.uiTexture = u(g.uiProgram, "uTexture");

    // These layouts add up to the floats-per-vertex constants: 3 + 2 + 1 = 6, 3 + 3 + 4 = 10 and 2
    // + 2 + 4 + 2 + 2 + 4 = 16.
    g.shadowBuffer.create({{0, 3}, {1, 2}, {2, 1}});
    g.unlitBuffer.create({{0, 3}, {1, 3}, {2, 4}});
    g.uiBuffer.create({{0, 2}, {1, 2}, {2, 4}, {3, 2}, {4, 2}, {5, 4}});

    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &g.whiteTexture);
    glBindTexture(GL_TEXTURE_2D, g.whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    // GL's default minifying filter expects mipmaps. With a single level the texture would be
    // incomplete and sample as black, so a filter without mipmaps is set here and on the other
    // textures.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    // GL holds an error until it is read, so one check at the end covers all the setup calls
    // above.
    if (const GLenum err = glGetError(); err != GL_NO_ERROR) {
        log::error("Cannot start the GL renderer: GL error " + std::to_string(err) + " during setup");
        return nullptr;
    }
    log::info(std::string("GL renderer on ") + version + ", " +
              reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return r;
}

// Frees what is still alive, including meshes and textures the caller never destroyed. Slots
// already emptied hold zeros and are skipped.
GlRenderer::~GlRenderer() {
    if (!impl_ || !impl_->window) return;
    Impl& g = *impl_;
    // Object names mean something only in their own context, so it must be current before the
    // deletes.
    g.window->makeCurrent();
    for (uint32_t i = 0; i < g.meshes.size(); ++i) {
        Impl::GpuMesh& m = g.meshes[i];
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
    }
    for (GLuint t : g.textures)
        if (t) glDeleteTextures(1, &t);
    for (const auto& [id, t] : g.atlasTextures) glDeleteTextures(1, &t);
    if (g.whiteTexture) glDeleteTextures(1, &g.whiteTexture);
    g.shadowBuffer.destroy();
    g.unlitBuffer.destroy();
    g.uiBuffer.destroy();
    if (g.instanceVbo) glDeleteBuffers(1, &g.instanceVbo);
    if (g.readFbo) glDeleteFramebuffers(1, &g.readFbo);
    if (g.readColor) glDeleteRenderbuffers(1, &g.readColor);
    for (GLuint p : {g.litProgram, g.shadowProgram, g.unlitProgram, g.uiProgram})
        if (p) glDeleteProgram(p);
}

// Interleaves the mesh into one static buffer and records its whole vertex setup in a vertex
// array. Invalid data is logged and yields a default handle, with no GL object created.
MeshHandle GlRenderer::createMesh(const MeshData& data) {
    // validate() reports success as an empty string, so a non-zero first character means a
    // problem.
    if (const char* problem = data.validate(); *problem) {
        log::error(std::string("Cannot create mesh: ") + problem);
        return {};
    }
    Impl& g = *impl_;
    std::vector<float> verts;
    verts.reserve(data.positions.size() * kLitFloatsPerVertex);
    for (size_t i = 0; i < data.positions.size(); ++i) {
        const glm::vec3& p = data.positions[i];
        const glm::vec3& n = data.normals[i];
        // Meshes without colours get white.
        const glm::vec4 c = data.colors.empty() ? glm::vec4(1.0f) : data.colors[i];
        push(verts, {p.x, p.y, p.z, n.x, n.y, n.z, c.r, c.g, c.b, c.a});
    }
    Impl::GpuMesh m;
    m.indexCount = static_cast<GLsizei>(data.indices.size());
    m.bounds = data.computeBounds();
    glGenVertexArrays(1, &m.vao);
    glGenBuffers(1, &m.vbo);
    glGenBuffers(1, &m.ibo);
    glBindVertexArray(m.vao);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(verts.size() * sizeof(float)), verts.data(), GL_STATIC_DRAW);
    setupAttributes({{0, 3}, {1, 3}, {2, 4}});
    glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
    // Divisor 1 makes these attributes advance once per instance instead of once per vertex. The
    // vertex array keeps this, so later draws only have to move the pointers.
    for (const InstanceAttribute& a : kInstanceAttributes) {
        glEnableVertexAttribArray(a.location);
        glVertexAttribDivisor(a.location, 1);
    }
    g.pointInstances(0);
    // The index buffer binding is stored in the vertex array, so it is made while that array is
    // bound, and the array is unbound before other code can replace the binding.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.indices.size() * sizeof(uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);

    const HandlePool::Slot slot = g.meshPool.allocate();
    // The vector follows the pool's capacity, so the new slot's index is in range whether the slot
    // is fresh or reused.
    if (g.meshes.size() < g.meshPool.capacity()) g.meshes.resize(g.meshPool.capacity());
    g.meshes[slot.index] = m;
    return {slot.index, slot.generation};
}

// A handle the pool will not release, such as one already destroyed, is ignored. The assert on
// primitives applies only to builds with asserts on.
void GlRenderer::destroyMesh(MeshHandle mesh) {
    assert(!isPrimitive(mesh) && "built-in primitive meshes are shared; do not destroy them");
    Impl& g = *impl_;
    if (!g.meshPool.release(mesh.index, mesh.generation)) return;
    Impl::GpuMesh& m = g.meshes[mesh.index];
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
    m = {};
}

bool GlRenderer::isValid(MeshHandle mesh) const { return impl_->isValid(mesh); }

// A handle that is not live gives default bounds rather than an error.
Bounds GlRenderer::meshBounds(MeshHandle mesh) const {
    return impl_->isValid(mesh) ? impl_->meshes[mesh.index].bounds : Bounds{};
}

// Expects width * height * 4 bytes, top row first, and copies them before returning. Bad arguments
// are logged and give a default handle.
TextureHandle GlRenderer::createTexture(int width, int height, const uint8_t* rgba) {
    if (width <= 0 || height <= 0 || !rgba) {
        log::error("Cannot create texture: size " + std::to_string(width) + "x" + std::to_string(height) +
                   (rgba ? "" : " without pixels"));
        return {};
    }
    Impl& g = *impl_;
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    // Rows arrive top first, but GL puts the first uploaded row at t = 0 and UiQuad::uvRect has
    // v = 0 at the bottom: upload bottom-up.
    std::vector<uint8_t> flipped(static_cast<size_t>(width) * height * 4);
    const size_t row = static_cast<size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(flipped.data() + static_cast<size_t>(y) * row, rgba + static_cast<size_t>(height - 1 - y) * row, row);
    // Rows of four-byte pixels fit the default unpack alignment for any width, which is why
    // atlasTexture() has to restore that setting.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, flipped.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    const HandlePool::Slot slot = g.texturePool.allocate();
    if (g.textures.size() < g.texturePool.capacity()) g.textures.resize(g.texturePool.capacity(), 0);
    g.textures[slot.index] = tex;
    return {slot.index, slot.generation};
}

// The slot is set to 0 so that the destructor does not delete the texture again.
void GlRenderer::destroyTexture(TextureHandle texture) {
    Impl& g = *impl_;
    if (!g.texturePool.release(texture.index, texture.generation)) return;
    glDeleteTextures(1, &g.textures[texture.index]);
    g.textures[texture.index] = 0;
}

glm::ivec2 GlRenderer::screenSize() const { return impl_->window->drawableSize(); }

const RenderStats& GlRenderer::lastFrameStats() const { return impl_->stats; }

uint64_t GlRenderer::framesRendered() const { return impl_->frames; }

// Draws one whole frame into the window's framebuffer without swapping buffers. It sets the state
// it needs at the start, because the UI pass of the frame before left depth testing and culling
// off.
void GlRenderer::render(const RenderList& list) {
    Impl& g = *impl_;
    const RenderSettings& s = list.settings;
    // Counted locally and stored at the end, so lastFrameStats() describes a finished frame.
    RenderStats stats;
    // A window may report a zero size; at least 1 x 1 keeps the viewport and the aspect ratio
    // valid. The camera is copied because the list is const.
    const glm::ivec2 size = glm::max(screenSize(), glm::ivec2(1));
    Camera camera = s.camera;
    camera.setScreenSize(size);
    const glm::mat4 viewProj = camera.viewProjectionMatrix();

    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, size.x, size.y);
    // glClear obeys the depth mask: with writes off, the old depth values would survive the clear.
    glDepthMask(GL_TRUE);
    glClearColor(s.clearColor.r, s.clearColor.g, s.clearColor.b, s.clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Meshes wind counter-clockwise seen from outside in our left-handed world; the view
    // matrix mirrors Z, so on screen their front faces run clockwise.
    glFrontFace(GL_CW);
    glDisable(GL_BLEND);
    // Straight alpha for colour; destination alpha stays 1 so screenshots come out opaque.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    // Opaque meshes.
    glUseProgram(g.litProgram);
    glUniformMatrix4fv(g.lit.viewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
    // Normalising a zero vector would give NaN, so a missing direction becomes straight down and
    // toLight becomes (0, 1, 0).
    const glm::vec3 toLight = -glm::normalize(glm::length(s.light.direction) > 0.0f ? s.light.direction
                                                                                     : glm::vec3(0.0f, -1.0f, 0.0f));
    const glm::vec3 lightColor = s.light.color * s.light.intensity;
    glUniform3fv(g.lit.toLight, 1, glm::value_ptr(toLight));
    glUniform3fv(g.lit.lightColor, 1, glm::value_ptr(lightColor));
    glUniform3fv(g.lit.skyAmbient, 1, glm::value_ptr(s.skyAmbient));
    glUniform3fv(g.lit.groundAmbient, 1, glm::value_ptr(s.groundAmbient));
    glUniform3fv(g.lit.cameraPos, 1, glm::value_ptr(camera.position));
    g.order.clear();
    g.opaque.clear();
    g.shadowVerts.clear();
    const Frustum frustum(viewProj);
    for (uint32_t i = 0; i < list.meshes().size(); ++i) {
        const MeshDraw& draw = list.meshes()[i];
        // A handle can outlive its mesh; such a draw is counted and left out. After this check the
        // later passes can index `meshes` directly.
        if (!g.isValid(draw.mesh)) {
            ++stats.skippedMeshes;
            continue;
        }
        // Counts each live draw, including those culled below.
        ++stats.meshes;
        const Bounds& bounds = g.meshes[draw.mesh.index].bounds;
        // Shadows are kept for what the camera cannot see: a caster just off screen still
        // darkens the floor in view.
        if (draw.castShadow)
            if (auto blob = blobShadowFor(bounds, draw.model, s)) {
                g.addShadowQuad(*blob);
                ++stats.blobShadows;
            }
        if (!frustum.intersectsBounds(bounds, draw.model)) {
            ++stats.culledMeshes;
            continue;
        }
        (draw.material && draw.material->transparent ? g.order : g.opaque).push_back(i);
    }
    // Opaque draws of one mesh become one instanced draw; the order within a mesh is the
    // submission order, so a frame draws the same way every time.
    std::sort(g.opaque.begin(), g.opaque.end(), [&](uint32_t a, uint32_t b) {
        // Comparing the index is enough: only live handles get this far, and a slot has one live
        // generation at a time. Draws of meshes 5, 2, 5 sort to submission indices 1, 0, 2 and
        // make two batches.
        const uint32_t ma = list.meshes()[a].mesh.index, mb = list.meshes()[b].mesh.index;
        return ma != mb ? ma < mb : a < b;
    });
    const glm::vec3 fwd = camera.forward();
    std::sort(g.order.begin(), g.order.end(), [&](uint32_t a, uint32_t b) {
        // Depth is the model's origin measured along the view direction. Large or crossing
        // transparent meshes are therefore ordered by origin, not by surface.
        const float da = glm::dot(glm::vec3(list.meshes()[a].model[3]) - camera.position, fwd);
        const float db = glm::dot(glm::vec3(list.meshes()[b].model[3]) - camera.position, fwd);
        return da > db;
    });
    // All instances go up in one upload, opaque first. The k-th transparent draw is thus instance
    // opaque.size() + k, which the transparent pass relies on.
    g.instances.clear();
    for (uint32_t i : g.opaque) g.appendInstance(list.meshes()[i], s);
    for (uint32_t i : g.order) g.appendInstance(list.meshes()[i], s);
    if (!g.instances.empty()) {
        glBindBuffer(GL_ARRAY_BUFFER, g.instanceVbo);
        // Orphan, then fill: the driver need not wait for last frame's draws.
        const auto bytes = static_cast<GLsizeiptr>(g.instances.size() * sizeof(float));
        glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, g.instances.data());
    }
    // Walks the sorted list in runs of one mesh. Mesh indices 2, 2, 5 give a draw of two instances
    // from 0 and a draw of one from 2.
    for (size_t first = 0; first < g.opaque.size();) {
        const MeshHandle mesh = list.meshes()[g.opaque[first]].mesh;
        size_t end = first + 1;
        while (end < g.opaque.size() && list.meshes()[g.opaque[end]].mesh.index == mesh.index) ++end;
        g.drawInstances(mesh, first, end - first, stats);
        first = end;
    }

    // Blob shadows over the opaque floor; depth-tested so they hide behind things.
    for (const BlobShadow& b : list.blobShadows()) {
        // These join the quads already made for mesh casters, so all blob shadows go out in one
        // draw call.
        g.addShadowQuad(b);
        ++stats.blobShadows;
    }
    // From here on surfaces blend and stop writing depth: they are still hidden by opaque meshes
    // but do not block one another. Depth writes come back on at the end of the frame.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    if (!g.shadowVerts.empty()) {
        glUseProgram(g.shadowProgram);
        glUniformMatrix4fv(g.shadowViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniform4f(g.shadowColor, 0.05f, 0.04f, 0.1f, std::clamp(s.shadowStrength, 0.0f, 1.0f));
        g.shadowBuffer.upload(g.shadowVerts);
        glBindVertexArray(g.shadowBuffer.vao);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(g.shadowVerts.size() / kShadowFloatsPerVertex));
        ++stats.drawCalls;
    }

    // Transparent meshes, far to near, one draw each.
    if (!g.order.empty()) {
        // Uniforms are stored in the program, so the values set for the opaque pass still hold.
        glUseProgram(g.litProgram);
        // One draw each, because merging by mesh would break the far-to-near order.
        for (size_t k = 0; k < g.order.size(); ++k)
            g.drawInstances(list.meshes()[g.order[k]].mesh, g.opaque.size() + k, 1, stats);
    }

    // Lines, then particles far to near.
    g.unlitVerts.clear();
    for (const LineStrip& strip : list.lines()) g.addLineRibbon(list, strip, camera.position);
    stats.lineStrips = static_cast<uint32_t>(list.lines().size());
    if (!list.particles().empty()) {
        const glm::vec3 fwd = camera.forward();
        // The transparent meshes are already drawn, so their index list can be overwritten.
        g.order.clear();
        g.orderKeys.clear();
        for (uint32_t i = 0; i < list.particles().size(); ++i) {
            g.order.push_back(i);
            g.orderKeys.push_back(glm::dot(list.particles()[i].position - camera.position, fwd));
        }
        std::sort(g.order.begin(), g.order.end(), [&](uint32_t a, uint32_t b) { return g.orderKeys[a] > g.orderKeys[b]; });
        for (uint32_t i : g.order) g.addParticle(list.particles()[i], camera);
        stats.particles = static_cast<uint32_t>(list.particles().size());
    }
    if (!g.unlitVerts.empty()) {
        // Ribbons and flat particles can be seen from either side, and culling would drop those
        // facing away.
        glDisable(GL_CULL_FACE);
        glUseProgram(g.unlitProgram);
        glUniformMatrix4fv(g.unlitViewProj, 1, GL_FALSE, glm::value_ptr(viewProj));
        g.unlitBuffer.upload(g.unlitVerts);
        glBindVertexArray(g.unlitBuffer.vao);
        glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(g.unlitVerts.size() / kUnlitFloatsPerVertex));
        ++stats.drawCalls;
    }

    // UI in submission order.
    g.uiVerts.clear();
    g.uiBatches.clear();
    // Quads and texts are stored apart, and uiOrder() interleaves them, so a panel submitted after
    // a text covers it.
    for (const RenderList::UiCommand& cmd : list.uiOrder()) {
        if (cmd.kind == RenderList::UiCommand::Quad) {
            const UiQuad& q = list.uiQuads()[cmd.index];
            GLuint tex = g.whiteTexture;
            if (!q.texture.isNull()) {
                // A texture destroyed after the quad was submitted falls back to white, leaving
                // the quad in its plain colour.
                if (g.texturePool.isLive(q.texture.index, q.texture.generation)) tex = g.textures[q.texture.index];
            }
            // None is mapped to 0 explicitly, so it does not depend on the enum's own numbering.
            const float fill = q.fill == FillMode::None ? 0.0f : static_cast<float>(q.fill);
            g.addUiQuadVerts(q.position, q.position + q.size, {q.uvRect.x, q.uvRect.y}, {q.uvRect.z, q.uvRect.w},
                             q.color, 0.0f, fill, std::clamp(q.fillAmount, 0.0f, 1.0f), q.cornerRadius, tex);
            ++stats.uiQuads;
        } else {
            const TextRun& run = list.texts()[cmd.index];
            Font* font = fonts_.face(run.bold);
            // Without a font the run is left out and not counted.
            if (!font) continue;
            // layout() appends, so glyphs of the previous run must go first.
            g.glyphs.clear();
            const FontAtlas& atlas =
                font->layout(list.text(run), run.pixelSize, run.position, run.align, run.anchor, g.glyphs);
            // May create and bind a texture in the middle of building the UI. That is harmless
            // because each batch binds its own texture before drawing.
            const GLuint tex = g.atlasTexture(atlas);
            // Texture mode 1 marks glyphs, whose atlas holds coverage in one channel, while
            // ordinary quads pass 0. Fill mode 0 and radius 0 leave the glyph box whole.
            for (const GlyphQuad& q : g.glyphs)
                g.addUiQuadVerts(q.p0, q.p1, q.uv0, q.uv1, run.color, 1.0f, 0.0f, 1.0f, 0.0f, tex);
            ++stats.textRuns;
            stats.glyphs += static_cast<uint32_t>(g.glyphs.size());
        }
    }
    if (!g.uiVerts.empty()) {
        // The UI lies on top of the scene whatever depth the scene left behind.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glUseProgram(g.uiProgram);
        glUniform2f(g.uiScreen, static_cast<float>(size.x), static_cast<float>(size.y));
        glUniform1i(g.uiTexture, 0);
        glActiveTexture(GL_TEXTURE0);
        g.uiBuffer.upload(g.uiVerts);
        glBindVertexArray(g.uiBuffer.vao);
        // All vertices are in one buffer; only the texture and the vertex range change between
        // batches.
        for (const Impl::UiBatch& b : g.uiBatches) {
            glBindTexture(GL_TEXTURE_2D, b.texture);
            glDrawArrays(GL_TRIANGLES, b.first, b.count);
            ++stats.drawCalls;
        }
    }
    glBindVertexArray(0);
    glDepthMask(GL_TRUE);

    g.stats = stats;
    ++g.frames;
    // Hand the frame to the driver now. A window's buffer swap would do it, but an offscreen
    // run has none, and the driver then keeps every frame's commands (and the stream buffers
    // they orphan) queued: memory grew by megabytes a frame.
    glFlush();
}

// Reads back the last frame with the top row first, or returns an empty image after logging an
// error. Call it after render() and before a buffer swap, which may leave the window's contents
// undefined.
Image GlRenderer::readFramebuffer() {
    Impl& g = *impl_;
    if (g.frames == 0) {
        log::error("Cannot read the framebuffer: nothing rendered yet");
        return {};
    }
    const glm::ivec2 size = glm::max(screenSize(), glm::ivec2(1));
    // Resolve through our own single-sample buffer: GLES 3 refuses glReadPixels on a
    // multisampled window surface, and the blit resolves it.
    if (g.readSize != size) {
        if (g.readFbo) glDeleteFramebuffers(1, &g.readFbo);
        if (g.readColor) glDeleteRenderbuffers(1, &g.readColor);
        glGenRenderbuffers(1, &g.readColor);
        glBindRenderbuffer(GL_RENDERBUFFER, g.readColor);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
        glGenFramebuffers(1, &g.readFbo);
        glBindFramebuffer(GL_FRAMEBUFFER, g.readFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, g.readColor);
        g.readSize = size;
    }
    // Reading and drawing use separate bindings here: the window is the source and our buffer the
    // target, which then becomes the source for glReadPixels.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, g.readFbo);
    // Resolving a multisampled source requires identical rectangles on both sides, so the blit
    // never scales.
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, g.readFbo);
    Image image;
    image.width = size.x;
    image.height = size.y;
    std::vector<uint8_t> bottomUp(static_cast<size_t>(size.x) * size.y * 4);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // This reports any GL error raised since the last check, including one left by an earlier
    // call.
    if (const GLenum err = glGetError(); err != GL_NO_ERROR) {
        log::error("Cannot read the framebuffer: GL error " + std::to_string(err));
        return {};
    }
    image.rgba.resize(bottomUp.size());
    const size_t row = static_cast<size_t>(size.x) * 4;
    // GL returns the bottom row first. With three rows, output rows 0, 1, 2 come from 2, 1, 0.
    for (int y = 0; y < size.y; ++y)
        std::memcpy(image.rgba.data() + static_cast<size_t>(y) * row,
                    bottomUp.data() + static_cast<size_t>(size.y - 1 - y) * row, row);
    // Every fourth byte from index 3 is alpha; setting it to 255 makes the image opaque whatever
    // alpha the clear colour or the surface had.
    for (size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
    return image;
}

// Returns false when nothing could be read; otherwise the result is that of writing the PNG.
bool GlRenderer::screenshot(const std::string& path) {
    const Image image = readFramebuffer();
    if (image.empty()) return false;
    return writePng(path, image);
}

}  // namespace engine::render
