#include "engine/render/ProceduralMesh.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace engine::render {

const char* primitiveShapeName(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box: return "Box";
        case PrimitiveShape::Sphere: return "Sphere";
        case PrimitiveShape::Capsule: return "Capsule";
        case PrimitiveShape::Cylinder: return "Cylinder";
        case PrimitiveShape::Cone: return "Cone";
        case PrimitiveShape::Plane: return "Plane";
        case PrimitiveShape::Count: break;
    }
    return "?";
}

namespace mesh {
namespace {

uint32_t addVertex(MeshData& m, const glm::vec3& p, const glm::vec3& n) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

void addTriangle(MeshData& m, uint32_t a, uint32_t b, uint32_t c) {
    m.indices.insert(m.indices.end(), {a, b, c});
}

/// Quad a-b-c-d given counter-clockwise as seen from the side its normal faces.
void addQuad(MeshData& m, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
    addTriangle(m, a, b, c);
    addTriangle(m, a, c, d);
}

/// Rings of a surface of revolution around Y: profile points (radius, y) with their 2D normals
/// (nr, ny), from bottom to top. Consecutive rings are stitched with outward-facing quads.
void addRevolution(MeshData& m, const std::vector<glm::vec4>& profile, int segments) {
    const uint32_t first = static_cast<uint32_t>(m.positions.size());
    const uint32_t ring = static_cast<uint32_t>(segments + 1);  // seam vertex duplicated
    for (const glm::vec4& p : profile) {
        for (int s = 0; s <= segments; ++s) {
            const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(a), sn = std::sin(a);
            addVertex(m, {p.x * c, p.y, p.x * sn}, glm::normalize(glm::vec3(p.z * c, p.w, p.z * sn)));
        }
    }
    for (size_t r = 0; r + 1 < profile.size(); ++r) {
        for (uint32_t s = 0; s < static_cast<uint32_t>(segments); ++s) {
            const uint32_t a = first + static_cast<uint32_t>(r) * ring + s;
            const uint32_t b = a + ring;  // same angle, one ring up
            // The angle grows from +X towards +Z, so "one step around" is clockwise seen from
            // outside; going up first keeps cross(b - a, c - a) pointing outwards.
            if (profile[r].x <= 0.0f) {
                addTriangle(m, a, b, b + 1);  // bottom pole: the ring collapses to a point
            } else if (profile[r + 1].x <= 0.0f) {
                addTriangle(m, a, b, a + 1);  // top pole
            } else {
                addQuad(m, a, b, b + 1, a + 1);
            }
        }
    }
}

/// Flat disc cap at height y facing +Y (up = true) or -Y.
void addCap(MeshData& m, float radius, float y, bool up, int segments) {
    const glm::vec3 n(0.0f, up ? 1.0f : -1.0f, 0.0f);
    const uint32_t centre = addVertex(m, {0.0f, y, 0.0f}, n);
    for (int s = 0; s <= segments; ++s) {
        const float a = glm::two_pi<float>() * static_cast<float>(s) / static_cast<float>(segments);
        addVertex(m, {radius * std::cos(a), y, radius * std::sin(a)}, n);
    }
    for (int s = 0; s < segments; ++s) {
        const uint32_t a = centre + 1 + static_cast<uint32_t>(s);
        if (up)
            addTriangle(m, centre, a + 1, a);
        else
            addTriangle(m, centre, a, a + 1);
    }
}

}  // namespace

MeshData box(const glm::vec3& size) {
    MeshData m;
    const glm::vec3 h = glm::abs(size) * 0.5f;
    // Each face: normal, and two in-plane axes u, v with cross(u, v) == normal.
    const glm::vec3 normals[6] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0}, {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
    for (const glm::vec3& n : normals) {
        const glm::vec3 u = std::abs(n.y) > 0.5f ? glm::vec3(0, 0, n.y) : glm::vec3(-n.z, 0, n.x);
        const glm::vec3 v = glm::cross(n, u);
        const glm::vec3 c = n * h;
        const glm::vec3 du = u * h, dv = v * h;
        const uint32_t a = addVertex(m, c - du - dv, n);
        const uint32_t b = addVertex(m, c + du - dv, n);
        const uint32_t d = addVertex(m, c + du + dv, n);
        const uint32_t e = addVertex(m, c - du + dv, n);
        // cross(u, v) = cross(u, cross(n, u)) = n for unit perpendicular u: counter-clockwise.
        addQuad(m, a, b, d, e);
    }
    return m;
}

MeshData sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    radius = std::abs(radius);
    std::vector<glm::vec4> profile;
    for (int r = 0; r <= rings; ++r) {
        const float phi = glm::pi<float>() * static_cast<float>(r) / static_cast<float>(rings);  // 0 = bottom
        const float s = r == 0 || r == rings ? 0.0f : std::sin(phi);
        const float c = -std::cos(phi);
        profile.push_back({radius * s, radius * c, s, c});
    }
    MeshData m;
    addRevolution(m, profile, segments);
    return m;
}

MeshData capsule(float radius, float height, int segments, int capRings) {
    segments = std::max(segments, 3);
    capRings = std::max(capRings, 2);
    radius = std::abs(radius);
    const float half = std::max(std::abs(height) * 0.5f - radius, 0.0f);  // half the straight part
    std::vector<glm::vec4> profile;
    for (int r = 0; r <= capRings; ++r) {  // bottom hemisphere, pole to equator
        const float phi = glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(capRings);
        const float s = r == 0 ? 0.0f : std::sin(phi), c = -std::cos(phi);
        profile.push_back({radius * s, -half + radius * c, s, c});
    }
    for (int r = 0; r <= capRings; ++r) {  // top hemisphere, equator to pole
        const float phi = glm::half_pi<float>() * static_cast<float>(r) / static_cast<float>(capRings);
        const float s = r == capRings ? 0.0f : std::cos(phi), c = std::sin(phi);
        profile.push_back({radius * s, half + radius * c, s, c});
    }
    MeshData m;
    addRevolution(m, profile, segments);
    return m;
}

MeshData cylinder(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    radius = std::abs(radius);
    const float h = std::abs(height) * 0.5f;
    MeshData m;
    addRevolution(m, {{radius, -h, 1.0f, 0.0f}, {radius, h, 1.0f, 0.0f}}, segments);
    addCap(m, radius, h, true, segments);
    addCap(m, radius, -h, false, segments);
    return m;
}

MeshData cone(float radius, float height, int segments) {
    segments = std::max(segments, 3);
    radius = std::abs(radius);
    const float h = std::abs(height);
    // Side normal: perpendicular to the slant, (h, r) normalised in (radial, y).
    const float len = std::sqrt(h * h + radius * radius);
    const float nr = len > 0.0f ? h / len : 1.0f, ny = len > 0.0f ? radius / len : 0.0f;
    MeshData m;
    addRevolution(m, {{radius, -h * 0.5f, nr, ny}, {0.0f, h * 0.5f, nr, ny}}, segments);
    addCap(m, radius, -h * 0.5f, false, segments);
    return m;
}

MeshData plane(float width, float depth, int subdivisions) {
    subdivisions = std::clamp(subdivisions, 1, 256);
    const float w = std::abs(width), d = std::abs(depth);
    MeshData m;
    const glm::vec3 n(0.0f, 1.0f, 0.0f);
    const int row = subdivisions + 1;
    for (int z = 0; z <= subdivisions; ++z)
        for (int x = 0; x <= subdivisions; ++x) {
            const float fx = static_cast<float>(x) / static_cast<float>(subdivisions) - 0.5f;
            const float fz = static_cast<float>(z) / static_cast<float>(subdivisions) - 0.5f;
            addVertex(m, {fx * w, 0.0f, fz * d}, n);
        }
    for (int z = 0; z < subdivisions; ++z)
        for (int x = 0; x < subdivisions; ++x) {
            const uint32_t a = static_cast<uint32_t>(z * row + x);
            // +X then +Z: cross(X, Z) = -Y, so go +Z first to face up.
            addQuad(m, a, a + static_cast<uint32_t>(row), a + static_cast<uint32_t>(row) + 1, a + 1);
        }
    return m;
}

MeshData primitive(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box: return box();
        case PrimitiveShape::Sphere: return sphere();
        case PrimitiveShape::Capsule: return capsule();
        case PrimitiveShape::Cylinder: return cylinder();
        case PrimitiveShape::Cone: return cone();
        case PrimitiveShape::Plane: return plane();
        case PrimitiveShape::Count: break;
    }
    return box();
}

}  // namespace mesh
}  // namespace engine::render
