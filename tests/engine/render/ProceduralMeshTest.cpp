/*
 * Builds the procedural shapes and checks their geometry on the CPU, with no renderer needed.
 * Validation comes first, since the later checks index straight into positions and normals. Sizes
 * are then read from the computed bounds, and each triangle's winding is compared with its stored
 * normals. The remaining tests cover odd sizes and segment counts, the text returned for each kind
 * of broken mesh, and normals rebuilt from triangles.
 */
#include "engine/render/ProceduralMesh.h"

#include <gtest/gtest.h>

using namespace engine::render;

TEST(ProceduralMesh, EveryPrimitiveIsWellFormedFacesOutwardAndHasItsDefaultSize) {
    struct Case {
        PrimitiveShape shape;
        glm::vec3 size;
    };
    const Case cases[] = {
        {PrimitiveShape::Box, {1, 1, 1}},      {PrimitiveShape::Sphere, {1, 1, 1}},
        {PrimitiveShape::Capsule, {1, 2, 1}},  {PrimitiveShape::Cylinder, {1, 2, 1}},
        {PrimitiveShape::Cone, {1, 1, 1}},     {PrimitiveShape::Plane, {10, 0, 10}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(primitiveShapeName(k.shape));
        const MeshData m = mesh::primitive(k.shape);
        EXPECT_STREQ(m.validate(), "");
        const Bounds b = m.computeBounds();
        EXPECT_NEAR(b.size().x, k.size.x, 1e-4f);
        EXPECT_NEAR(b.size().y, k.size.y, 1e-4f);
        EXPECT_NEAR(b.size().z, k.size.z, 1e-4f);
        // The outward test below measures from the origin, so it holds only for a shape centred
        // there.
        EXPECT_NEAR(glm::length(b.centre()), 0.0f, 1e-4f);
        for (const glm::vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1.0f, 1e-4f);
        // Winding and normals agree for every triangle, and normals point away from the centre
        // (all these shapes are convex), so back-face culling never hides a front.
        int inward = 0, degenerate = 0;
        for (size_t i = 0; i < m.indices.size(); i += 3) {
            const glm::vec3 a = m.positions[m.indices[i]], b2 = m.positions[m.indices[i + 1]],
                            c = m.positions[m.indices[i + 2]];
            const glm::vec3 face = glm::cross(b2 - a, c - a);
            if (glm::length(face) < 1e-9f) {
                ++degenerate;
                continue;
            }
            const glm::vec3 n = m.normals[m.indices[i]] + m.normals[m.indices[i + 1]] + m.normals[m.indices[i + 2]];
            if (glm::dot(face, n) <= 0.0f) ++inward;
            // The plane passes through the origin, so its triangle centres lie in its own surface
            // and this product would be 0, which counts as inward.
            if (k.shape != PrimitiveShape::Plane && glm::dot(face, (a + b2 + c) / 3.0f) <= 0.0f) ++inward;
        }
        EXPECT_EQ(inward, 0);
        EXPECT_EQ(degenerate, 0);
    }
}

TEST(ProceduralMesh, SizesAndDegenerateSegmentCountsStillGiveValidMeshes) {
    EXPECT_STREQ(mesh::sphere(2.0f, 0, -3).validate(), "");
    EXPECT_STREQ(mesh::cylinder(0.5f, 1.0f, 1).validate(), "");
    EXPECT_NEAR(mesh::sphere(2.0f, 0, -3).computeBounds().size().y, 4.0f, 1e-4f);
    // A capsule shorter than its diameter becomes a sphere, never inside out.
    EXPECT_NEAR(mesh::capsule(0.5f, 0.2f).computeBounds().size().y, 1.0f, 1e-4f);
    EXPECT_NEAR(mesh::box({2, -4, 6}).computeBounds().size().y, 4.0f, 1e-4f);
    // 4 by 4 cells, each of two triangles with 3 indices, make 96.
    EXPECT_EQ(mesh::plane(1, 1, 4).indices.size(), 4u * 4u * 6u);
}

TEST(MeshData, ValidateNamesWhatIsWrong) {
    MeshData m = mesh::box();
    // Three indices are added, not one, to keep the count a multiple of 3; otherwise the bad count
    // could be reported instead of the range.
    m.indices.push_back(999);
    m.indices.push_back(0);
    m.indices.push_back(1);
    EXPECT_STREQ(m.validate(), "mesh index out of range");
    m = mesh::box();
    m.normals.pop_back();
    EXPECT_STREQ(m.validate(), "mesh normal count differs from vertex count");
    m = mesh::box();
    m.indices.pop_back();
    EXPECT_STREQ(m.validate(), "mesh index count is not a positive multiple of 3");
    EXPECT_STREQ(MeshData{}.validate(), "mesh has no vertices");
}

TEST(MeshData, RecalculatedNormalsOfAPlaneFaceUp) {
    MeshData m = mesh::plane(2, 2, 3);
    // With the stored normals dropped, the result can come only from positions and triangle
    // winding.
    m.normals.clear();
    m.recalculateNormals();
    for (const glm::vec3& n : m.normals) EXPECT_NEAR(n.y, 1.0f, 1e-5f);
}
