/*
 * Feeds hand-built render lists to the headless renderer and reads back its counters, so frame
 * logic can be tested without a GPU. Meshes are created first and named by handle in a list;
 * render() then turns the list into the last frame's stats and adds them to a running total. Null
 * and stale handles in a list are counted as skipped, while unusable mesh or texture data is
 * refused at creation with a log entry and a null handle.
 */
#include "engine/core/Log.h"
#include "engine/render/NullRenderer.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

using namespace engine;
using namespace engine::render;

TEST(NullRenderer, CountsWhatEachFrameWasGiven) {
    NullRenderer r;
    MaterialInstance red;
    RenderList list;
    const MeshHandle box = r.primitive(PrimitiveShape::Box);
    list.addMesh(box, glm::translate(glm::mat4(1.0f), {0, 0.5f, 0}), &red);
    list.addMesh(box, glm::translate(glm::mat4(1.0f), {0, 10.0f, 0}), &red);  // too high for a shadow
    list.addMesh(r.primitive(PrimitiveShape::Plane), glm::mat4(1.0f), nullptr, false);
    const glm::vec3 pts[] = {{0, 0, 0}, {1, 1, 1}};
    list.addLineStrip(pts, 0.1f, glm::vec4(1.0f));
    list.addParticle({});
    list.addParticle({});
    list.addUiQuad({});
    list.addText("Hi there", {});
    r.render(list);
    const RenderStats& s = r.lastFrameStats();
    // Two boxes and a plane make 3 meshes, but only the low box gets a blob shadow: the other is
    // too high and the plane was added with shadows off.
    EXPECT_EQ(s.meshes, 3u);
    EXPECT_EQ(s.blobShadows, 1u);
    EXPECT_EQ(s.lineStrips, 1u);
    EXPECT_EQ(s.particles, 2u);
    EXPECT_EQ(s.uiQuads, 1u);
    EXPECT_EQ(s.textRuns, 1u);
    EXPECT_EQ(s.glyphs, 7u);  // the space draws nothing
    // render() leaves the list intact, so it can be given again; the total then holds 2 + 2
    // particles.
    r.render(list);
    EXPECT_EQ(r.framesRendered(), 2u);
    EXPECT_EQ(r.totalStats().particles, 4u);
}

TEST(NullRenderer, PrimitivesAreUploadedOnceAndDestroyedMeshesAreSkipped) {
    NullRenderer r;
    EXPECT_EQ(r.primitive(PrimitiveShape::Sphere), r.primitive(PrimitiveShape::Sphere));
    EXPECT_EQ(r.liveMeshCount(), 1u);
    EXPECT_NEAR(r.meshBounds(r.primitive(PrimitiveShape::Capsule)).size().y, 2.0f, 1e-4f);

    const MeshHandle mine = r.createMesh(mesh::cone());
    r.destroyMesh(mine);
    r.destroyMesh(mine);  // stale: ignored
    const MeshHandle reused = r.createMesh(mesh::box());
    EXPECT_EQ(reused.index, mine.index);
    // The slot is shared but its generation has moved on, so the old handle cannot reach the new
    // box and its bounds come back empty.
    EXPECT_FALSE(r.isValid(mine));
    EXPECT_EQ(r.meshBounds(mine).size(), glm::vec3(0.0f));

    RenderList list;
    list.addMesh(mine, glm::mat4(1.0f), nullptr);
    list.addMesh(MeshHandle{}, glm::mat4(1.0f), nullptr);
    list.addMesh(reused, glm::mat4(1.0f), nullptr);
    r.render(list);
    EXPECT_EQ(r.lastFrameStats().meshes, 1u);
    EXPECT_EQ(r.lastFrameStats().skippedMeshes, 2u);
}

TEST(NullRenderer, BadMeshesTexturesAndScreenshotsAreLoggedAndRefused) {
    LogCapture capture;
    NullRenderer r;
    MeshData broken = mesh::box();
    // A box has far fewer than 1000 vertices, and one bad index is enough to refuse the whole
    // mesh.
    broken.indices[4] = 1000;
    EXPECT_TRUE(r.createMesh(broken).isNull());
    EXPECT_TRUE(capture.contains(LogLevel::Error, "Cannot create mesh: mesh index out of range"));
    EXPECT_TRUE(r.createTexture(0, 4, nullptr).isNull());
    EXPECT_TRUE(capture.contains(LogLevel::Error, "Cannot create texture: size 0x4 without pixels"));
    EXPECT_FALSE(r.screenshot("frame.png"));
    EXPECT_TRUE(capture.contains(LogLevel::Warning, "Screenshot frame.png not written: the headless renderer has no pixels"));
}

TEST(NullRenderer, MeasuresTextLikeEveryRenderer) {
    NullRenderer r;
    FontLibrary fonts;
    EXPECT_EQ(r.measureText("Score 1250", 30.0f), fonts.measure("Score 1250", 30.0f));
    EXPECT_GT(r.measureText("Score", 30.0f, true).x, r.measureText("Score", 30.0f).x);  // bold is wider
}

TEST(NullRenderer, CountsTextWithoutBakingAFontAtlas) {
    NullRenderer r;
    RenderList list;
    list.addText("Tap to start", {});
    list.addText("Level 3", {});
    r.render(list);
    // Spaces are left out: "Tap to start" gives 10 glyphs and "Level 3" gives 6.
    EXPECT_EQ(r.lastFrameStats().glyphs, 16u);
    for (bool bold : {false, true}) {
        if (Font* face = r.fonts().face(bold)) {
            EXPECT_EQ(face->bakedAtlasCount(), 0u);
        }
    }
}

TEST(NullRenderer, CountsTheBatchesAndCullsLikeAWindow) {
    NullRenderer r;
    MaterialInstance solid, glass;
    glass.transparent = true;
    RenderList list;
    list.settings.camera.position = {0.0f, 4.0f, -6.0f};
    list.settings.camera.lookAt({0.0f, 0.5f, 0.0f});
    const MeshHandle box = r.primitive(PrimitiveShape::Box);
    for (int i = 0; i < 10; ++i) list.addMesh(box, glm::translate(glm::mat4(1.0f), {0.3f * float(i), 0.5f, 0}), &solid);
    list.addMesh(r.primitive(PrimitiveShape::Sphere), glm::mat4(1.0f), &glass);
    list.addMesh(r.primitive(PrimitiveShape::Sphere), glm::mat4(1.0f), &glass);
    list.addMesh(box, glm::translate(glm::mat4(1.0f), {0.0f, 0.5f, -30.0f}), &solid);  // behind the camera
    r.render(list);
    // 10 boxes, 2 spheres and the box behind the camera: a culled mesh still counts as a mesh.
    EXPECT_EQ(r.lastFrameStats().meshes, 13u);
    EXPECT_EQ(r.lastFrameStats().culledMeshes, 1u);
    // Ten boxes sharing a mesh and a material fit in one batch; the transparent spheres share
    // theirs too but take one each, giving 1 + 2.
    EXPECT_EQ(r.lastFrameStats().meshBatches, 3u);
    EXPECT_EQ(r.lastFrameStats().drawCalls, 0u);
}
