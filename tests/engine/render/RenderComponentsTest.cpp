// The rendering components and RenderSystem, headless (NullRenderer counts what it is given).

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/BlobShadowCaster.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/LightSettings.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderContributor.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include <string>
#include <vector>

using namespace engine;
using namespace engine::render;

namespace {

// Default tolerance for compared vectors; results that pass through a projection or a matrix chain
// are given a wider 1e-3.
constexpr float kEps = 1e-4f;

// A failure is reported at the line in this helper, not at the caller's, so loops that use it need
// a SCOPED_TRACE to show which case failed.
void expectNear(const glm::vec3& actual, const glm::vec3& expected, float eps = kEps) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
    EXPECT_NEAR(actual.z, expected.z, eps);
}

// Gives each test a fresh world with a headless render system of 200 by 100 pixels, a size the
// camera test's numbers depend on. The world must stay declared before the reference, whose
// initialiser uses it.
struct RenderComponents : ::testing::Test {
    World world;
    RenderSystem& rendering = world.getOrAddSystem<RenderSystem>(glm::ivec2{200, 100});

    // Adds an object with one mesh renderer, at the root when no parent is given. The world owns
    // both, so the returned reference is good only until the object is destroyed.
    MeshRenderer& meshAt(const char* name, glm::vec3 position, Transform* parent = nullptr) {
        SceneObject& o = world.createObject(name, parent);
        o.transform().setPosition(position);
        return *o.addComponent<MeshRenderer>();
    }
};

/// Records what it saw of the list each time it is asked.
struct RecordingContributor : RenderContributor {
    // May stay null; contributors that share one journal show the order they were called in.
    std::vector<std::string>* journal = nullptr;
    std::string name;
    int calls = 0;
    size_t meshesSeen = 0;
    glm::vec3 cameraPosition{0.0f};
    // Takes its readings before adding its own quad, so they describe the list as it was handed
    // over. The quad then shows up in the frame's stats as proof that additions made here are
    // rendered.
    void contribute(RenderList& list, const Camera& camera) override {
        ++calls;
        meshesSeen = list.meshes().size();
        cameraPosition = camera.position;
        if (journal) journal->push_back(name);
        UiQuad quad;
        quad.size = {10, 10};
        list.addUiQuad(quad);
    }
};

}  // namespace

// A renderer is drawn when it is enabled, its own object is active and so is its parent; a line
// also needs at least two points. Each object here but "shown" and "line" breaks exactly one of
// these conditions.
TEST_F(RenderComponents, DrawsExactlyTheEnabledRenderersOfActiveObjects) {
    MeshRenderer& shown = meshAt("shown", {0, 0, 0});
    MeshRenderer& switchedOff = meshAt("switchedOff", {1, 0, 0});
    switchedOff.setEnabled(false);
    MeshRenderer& onInactive = meshAt("onInactive", {2, 0, 0});
    onInactive.sceneObject().setActive(false);
    SceneObject& parent = world.createObject("parent");
    meshAt("underInactiveParent", {3, 0, 0}, &parent.transform());
    parent.setActive(false);
    SceneObject& lineObject = world.createObject("line");
    auto* line = lineObject.addComponent<LineRenderer>();
    line->points = {{0, 0, 0}, {0, 1, 0}};
    auto* tooShort = world.createObject("dot").addComponent<LineRenderer>();
    tooShort->points = {{0, 0, 0}};

    world.tick(0.02f);
    EXPECT_EQ(rendering.lastFrameStats().meshes, 1u);
    EXPECT_EQ(rendering.lastFrameStats().lineStrips, 1u);
    ASSERT_EQ(rendering.lastFrameList().meshes().size(), 1u);
    // The list points at the renderer's own material instead of copying it, so the address tells
    // which renderer was drawn. It also means the pointer is good only while that renderer lives.
    EXPECT_EQ(rendering.lastFrameList().meshes()[0].material, &shown.material);

    switchedOff.setEnabled(true);
    parent.setActive(true);
    line->setEnabled(false);
    world.tick(0.02f);
    // "shown", "switchedOff" and "underInactiveParent" are drawn now; "onInactive" was left as it
    // was.
    EXPECT_EQ(rendering.lastFrameStats().meshes, 3u);
    EXPECT_EQ(rendering.lastFrameStats().lineStrips, 0u);

    world.destroy(&shown.sceneObject());
    world.tick(0.02f);  // destroyed at the end of this frame, drawn in it
    world.tick(0.02f);
    EXPECT_EQ(rendering.lastFrameStats().meshes, 2u);
    // Three mesh renderers still exist, but the one on the inactive object is not in this
    // collection: it holds those that can be drawn, not all that were created.
    EXPECT_EQ(rendering.meshRenderers().size(), 2u);
    // Each tick renders exactly one frame, and there were four.
    EXPECT_EQ(rendering.renderer().framesRendered(), 4u);
}

TEST_F(RenderComponents, ContributorsAreCalledOncePerFrameAfterTheWorldInRegistrationOrder) {
    meshAt("a", {0, 0, 0});
    meshAt("b", {1, 0, 0});
    SceneObject& cameraObject = world.createObject("camera");
    cameraObject.transform().setPosition({0, 2, -5});
    cameraObject.addComponent<CameraComponent>();
    std::vector<std::string> journal;
    RecordingContributor first, second;
    first.journal = second.journal = &journal;
    first.name = "first";
    second.name = "second";
    rendering.addContributor(first);
    rendering.addContributor(second);
    // Adding a contributor twice must not call it twice; the journal below would otherwise show a
    // third entry in each frame.
    rendering.addContributor(first);  // ignored: already there

    world.tick(0.02f);
    world.tick(0.02f);
    EXPECT_EQ(journal, (std::vector<std::string>{"first", "second", "first", "second"}));
    EXPECT_EQ(first.meshesSeen, 2u) << "the world's meshes are in the list before contributors run";
    // Contributors receive the camera already filled from the scene's camera component, so they
    // can place things relative to the view.
    expectNear(first.cameraPosition, {0, 2, -5});
    EXPECT_EQ(rendering.lastFrameStats().uiQuads, 2u);
    // Two meshes from the world and one quad from each contributor.
    EXPECT_EQ(rendering.itemsDrawnLastFrame(), 4u);

    rendering.removeContributor(first);
    world.tick(0.02f);
    // The first stays at its two calls from before the removal, while the second goes on to three.
    EXPECT_EQ(first.calls, 2);
    EXPECT_EQ(second.calls, 3);
    EXPECT_EQ(rendering.contributorCount(), 1u);
}

// Removal has to work while the render system is going through its contributors, since a
// contributor may drop another or be the cause of its destruction. It takes effect at once, not
// from the next frame.
TEST_F(RenderComponents, AContributorRemovedDuringTheFrameIsNotCalledLaterInIt) {
    RecordingContributor victim;
    struct Remover : RenderContributor {
        RenderSystem* system;
        RenderContributor* target;
        void contribute(RenderList&, const Camera&) override { system->removeContributor(*target); }
    } remover;
    remover.system = &rendering;
    remover.target = &victim;
    // The remover must be registered first: with the order swapped, the victim would already have
    // been called when its removal came.
    rendering.addContributor(remover);
    rendering.addContributor(victim);
    world.tick(0.02f);
    // The second frame removes a target that is already gone, which must change nothing.
    world.tick(0.02f);
    EXPECT_EQ(victim.calls, 0);
    EXPECT_EQ(rendering.contributorCount(), 1u);
}

// With no rotation the camera looks along +Z, with +X to the right and +Y up. Screen points have
// their origin at the bottom left, and their z is the depth in front of the camera.
TEST_F(RenderComponents, CameraComponentMapsAKnownPointToTheScreenAndBack) {
    SceneObject& cameraObject = world.createObject("camera");
    cameraObject.transform().setPosition({1, 2, 3});
    auto* camera = cameraObject.addComponent<CameraComponent>();
    camera->fieldOfView = 90.0f;  // tan(45°) = 1: at 10 m ahead the screen spans ±10 m up, ±20 m across
    EXPECT_EQ(camera->screenSize(), glm::ivec2(200, 100)) << "headless: the renderer's size";

    // The offset (10, 5, 10) lies at depth 10, where half the view is 20 wide and 10 high. So x is
    // 100 + 100 * 10 / 20 = 150 and y is 50 + 50 * 5 / 10 = 75.
    const glm::vec3 screen = camera->worldToScreenPoint(glm::vec3(1, 2, 3) + glm::vec3(10, 5, 10));
    expectNear(screen, {100.0f + 100.0f * 10.0f / 20.0f, 50.0f + 50.0f * 5.0f / 10.0f, 10.0f}, 1e-3f);

    // Feeding the same pixel back must give the direction of the offset used above, with its
    // length lost.
    const Ray ray = camera->screenPointToRay({150.0f, 75.0f});
    expectNear(ray.direction, glm::normalize(glm::vec3(10, 5, 10)));

    // Turned a quarter to the right, the camera sees +X straight ahead.
    cameraObject.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    // This point is 10 ahead of the camera at (1, 2, 3) along +X, so it lands in the centre of the
    // 200 by 100 screen.
    expectNear(camera->worldToScreenPoint({11, 2, 3}), {100, 50, 10}, 1e-3f);

    // An explicit size replaces the renderer's own, and the aspect follows it: 640 / 480 instead
    // of 2.
    camera->setScreenSize({640, 480});
    EXPECT_FLOAT_EQ(camera->aspect(), 640.0f / 480.0f);
    // The component's values reach the frame settings only when a frame is rendered, so a tick is
    // needed before they are read.
    world.tick(0.02f);
    const Camera& frame = rendering.lastFrameList().settings.camera;
    expectNear(frame.position, {1, 2, 3});
    EXPECT_FLOAT_EQ(frame.verticalFovDegrees, 90.0f);
}

// The choice is made again on each call, so tags, enabled flags and active flags take effect at
// once, without a tick.
TEST_F(RenderComponents, MainCameraIsTheTaggedOneElseTheFirstEnabled) {
    auto* first = world.createObject("first").addComponent<CameraComponent>();
    auto* tagged = world.createObject("tagged").addComponent<CameraComponent>();
    EXPECT_EQ(CameraComponent::main(world), first);
    tagged->sceneObject().setTag("MainCamera");
    EXPECT_EQ(CameraComponent::main(world), tagged);
    EXPECT_EQ(CameraComponent::main(), tagged) << "the current world";
    // The tag gives no claim to a disabled camera; the search falls back to an untagged one that
    // is enabled.
    tagged->setEnabled(false);
    EXPECT_EQ(CameraComponent::main(world), first);
    // Now one camera is disabled and the other sits on an inactive object, so there is none and
    // callers must be ready for null.
    first->sceneObject().setActive(false);
    EXPECT_EQ(CameraComponent::main(world), nullptr);
}

// Bounds are worked out in two ways that must agree: from the shape's fields, and from the mesh
// really drawn with its correcting matrix. If they drifted apart, code relying on bounds would
// misjudge what is on screen.
TEST_F(RenderComponents, ShapeMeshesAsDrawnMatchTheirBounds) {
    struct Case {
        const char* name;
        PrimitiveShape shape;
        glm::vec3 boxSize;
        float radius, height;
        glm::vec2 planeSize;
        glm::vec3 halfExtent;  // in object space
    };
    // Each shape reads only its own size fields and ignores the rest. A height of 0 selects the
    // default: the capsule of radius 0.5 becomes 2 high, so its half extent is 1, and the cone
    // becomes 1 high with a half extent of 0.5.
    const Case cases[] = {
        {"box", PrimitiveShape::Box, {2, 1, 0.5f}, 0.5f, 0, {10, 10}, {1, 0.5f, 0.25f}},
        {"sphere", PrimitiveShape::Sphere, {1, 1, 1}, 0.3f, 0, {10, 10}, {0.3f, 0.3f, 0.3f}},
        {"default capsule", PrimitiveShape::Capsule, {1, 1, 1}, 0.5f, 0, {10, 10}, {0.5f, 1.0f, 0.5f}},
        {"scaled capsule", PrimitiveShape::Capsule, {1, 1, 1}, 0.25f, 1.0f, {10, 10}, {0.25f, 0.5f, 0.25f}},
        {"slim capsule", PrimitiveShape::Capsule, {1, 1, 1}, 0.25f, 1.8f, {10, 10}, {0.25f, 0.9f, 0.25f}},
        {"cylinder", PrimitiveShape::Cylinder, {1, 1, 1}, 0.2f, 3.0f, {10, 10}, {0.2f, 1.5f, 0.2f}},
        {"cone", PrimitiveShape::Cone, {1, 1, 1}, 0.4f, 0.0f, {10, 10}, {0.4f, 0.5f, 0.4f}},
        {"plane", PrimitiveShape::Plane, {1, 1, 1}, 0.5f, 0, {4, 6}, {2, 0, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshRenderer& r = meshAt(c.name, {1, 2, 3});
        r.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
        r.shape = c.shape;
        r.boxSize = c.boxSize;
        r.radius = c.radius;
        r.height = c.height;
        r.planeSize = c.planeSize;
        const Bounds local = r.localBounds();
        expectNear(local.max, c.halfExtent);
        // A quarter turn about Y swaps the X and Z extents.
        const Bounds world = r.bounds();
        // For the box, the half extent (1, 0.5, 0.25) turns into (0.25, 0.5, 1), so the maximum
        // corner is (1.25, 2.5, 4).
        expectNear(world.max, glm::vec3(1, 2, 3) + glm::vec3(c.halfExtent.z, c.halfExtent.y, c.halfExtent.x), 1e-3f);

        glm::mat4 meshToObject(1.0f);
        // Besides the handle, this fills in the matrix that brings the mesh to the size asked for.
        // Using the handle without it could draw the wrong size.
        const MeshHandle mesh = r.resolveMesh(rendering, meshToObject);
        ASSERT_FALSE(mesh.isNull());
        // The mesh matrix stands on the right so that it is applied first, in object space, before
        // the object's rotation and position.
        const Bounds drawn = transformBounds(rendering.renderer().meshBounds(mesh), r.transform().localToWorldMatrix() * meshToObject);
        expectNear(drawn.min, world.min, 1e-3f);
        expectNear(drawn.max, world.max, 1e-3f);
    }
}

// The shape is tried again in both frames, but the message must come once, or a single bad object
// would flood the log at frame rate.
TEST_F(RenderComponents, AShapeThatCannotBeBuiltIsLoggedOnceAndNotDrawn) {
    LogCapture log;
    MeshRenderer& r = meshAt("flat", {0, 0, 0});
    r.shape = PrimitiveShape::Sphere;
    r.radius = 0.0f;
    world.tick(0.02f);
    world.tick(0.02f);
    EXPECT_EQ(rendering.lastFrameStats().meshes, 0u);
    EXPECT_EQ(log.count(LogLevel::Error, "MeshRenderer on /flat: radius must be > 0; drawing nothing"), 1);
    // With nothing to draw, the bounds shrink to the object's position, here the origin.
    expectNear(r.bounds().min, {0, 0, 0});
}

TEST_F(RenderComponents, ShapeSizesThatCannotBeDrawnAreRefusedWhenTheDataLoadsNamingFileObjectAndField) {
    // Component names in data can be resolved only after this. The registry is shared by the whole
    // process and several tests register the same types, so repeating it has to be harmless.
    registerRenderTypes(TypeRegistry::instance());
    const struct {
        const char* fields;
        const char* error;
    } cases[] = {
        {R"("shape": "sphere", "radius": 0)", "props.json: /Ball:MeshRenderer.radius: radius must be > 0"},
        {R"("shape": "capsule", "radius": -1)", "props.json: /Ball:MeshRenderer.radius: radius must be > 0"},
        {R"("shape": "box", "boxSize": [1, 0, 1])", "props.json: /Ball:MeshRenderer.boxSize: boxSize must be > 0 on every axis"},
        {R"("shape": "plane", "planeSize": [-1, 2])", "props.json: /Ball:MeshRenderer.planeSize: planeSize must be > 0 on both axes"},
    };
    for (const auto& c : cases) {
        // A new capture for each case keeps an earlier case's message from satisfying a later
        // check; two of the messages are identical.
        LogCapture log;
        const std::string json = std::string(R"({"name": "Ball", "components": [{"type": "MeshRenderer", )") + c.fields + "}]}";
        // One bad field refuses the whole template, so nothing half loaded reaches a world.
        EXPECT_EQ(Template::fromText(json, "props.json"), nullptr) << c.fields;
        EXPECT_TRUE(log.contains(LogLevel::Error, c.error)) << ::testing::PrintToString(log.texts(LogLevel::Error));
    }
}

// Each renderer holds its material by value, so changes through one cannot show on another. The
// same holds after a swap, which copies the source's state at that moment.
TEST_F(RenderComponents, MaterialChangesStayWithTheirRenderer) {
    MeshRenderer& a = meshAt("a", {0, 0, 0});
    MeshRenderer& b = meshAt("b", {1, 0, 0});
    a.setColor({1, 0, 0, 1});
    a.setFloat("_Offset", 0.25f);
    a.setKeyword("GLOW_ON", true);
    EXPECT_EQ(b.material.baseColor, glm::vec4(1.0f));
    EXPECT_FALSE(b.material.hasFloat("_Offset"));
    EXPECT_FALSE(b.material.isKeywordEnabled("GLOW_ON"));

    b.swapMaterial(a.material);
    a.setKeyword("GLOW_ON", false);
    EXPECT_TRUE(b.material.isKeywordEnabled("GLOW_ON")) << "the swap copies; later changes to the source stay there";
    EXPECT_FLOAT_EQ(b.material.getFloat("_Offset"), 0.25f);

    world.tick(0.02f);
    const auto& meshes = rendering.lastFrameList().meshes();
    ASSERT_EQ(meshes.size(), 2u);
    // Meshes appear in the list in the order their objects were created, and each entry points at
    // its own renderer's material, even though the two were equal after the swap.
    EXPECT_EQ(meshes[0].material, &a.material);
    EXPECT_EQ(meshes[1].material, &b.material);
}

TEST_F(RenderComponents, ACodeMeshIsDrawnInsteadOfTheShape) {
    MeshRenderer& r = meshAt("custom", {0, 5, 0});
    // The renderer component keeps only the handle; whoever creates the mesh also destroys it, as
    // this test does below.
    const MeshHandle tall = rendering.renderer().createMesh(mesh::box({1, 4, 1}));
    r.setMesh(tall);
    world.tick(0.02f);
    ASSERT_EQ(rendering.lastFrameList().meshes().size(), 1u);
    EXPECT_EQ(rendering.lastFrameList().meshes()[0].mesh, tall);
    // The box is 4 high around y = 5, so its top is at 7; the bounds come from the custom mesh,
    // not from the shape fields.
    expectNear(r.bounds().max, {0.5f, 7, 0.5f});
    // The component is not told about this and still holds the old handle, which the next frame
    // has to cope with.
    rendering.renderer().destroyMesh(tall);
    world.tick(0.02f);
    EXPECT_EQ(rendering.lastFrameStats().meshes, 0u) << "a stale handle draws nothing";
}

TEST_F(RenderComponents, LocalSpaceLinesFollowTheirObject) {
    SceneObject& o = world.createObject("rope");
    o.transform().setPosition({10, 0, 0});
    auto* line = o.addComponent<LineRenderer>();
    line->points = {{0, 0, 0}, {0, 0, 2}};
    // From here the points are relative to the object, so its position and rotation are applied
    // when the frame's list is filled; the stored points stay as they are.
    line->useWorldSpace = false;
    o.transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    world.tick(0.02f);
    const auto& points = rendering.lastFrameList().linePoints();
    ASSERT_EQ(points.size(), 2u);
    expectNear(points[0], {10, 0, 0});
    // The quarter turn about Y takes (0, 0, 2) to (2, 0, 0), and the object's position adds 10 to
    // x.
    expectNear(points[1], {12, 0, 0});

    LogCapture log;
    // Valid indices are 0 and 1. Setting a point does not lengthen the line; a bad index is logged
    // with the object's path.
    line->setPoint(2, {0, 0, 0});
    EXPECT_TRUE(log.contains(LogLevel::Error, "LineRenderer on /rope: point 2 is out of range (the line has 2)"));
}

TEST_F(RenderComponents, LightSettingsAndTheCameraFillTheFrameSettings) {
    auto* light = world.createObject("lighting").addComponent<LightSettings>();
    light->direction = {0, -2, 0};
    light->intensity = 0.5f;
    light->skyAmbient = {0.1f, 0.2f, 0.3f};
    auto* camera = world.createObject("camera").addComponent<CameraComponent>();
    camera->clearColor = {0, 0, 0, 1};
    world.tick(0.02f);
    const RenderSettings& s = rendering.lastFrameList().settings;
    // The component accepts a direction of any length above zero, and the frame gets it
    // normalised: (0, -2, 0) becomes (0, -1, 0).
    expectNear(s.light.direction, {0, -1, 0});
    EXPECT_FLOAT_EQ(s.light.intensity, 0.5f);
    expectNear(s.skyAmbient, {0.1f, 0.2f, 0.3f});
    EXPECT_EQ(s.clearColor, glm::vec4(0, 0, 0, 1));

    light->setEnabled(false);
    world.tick(0.02f);
    // Frame settings start again from the base values each frame, so a light that is switched off
    // leaves nothing behind from the frame before.
    EXPECT_FLOAT_EQ(rendering.lastFrameList().settings.light.intensity, rendering.baseSettings().light.intensity);
}

// Goes the whole way from JSON text to a rendered frame: register types, parse a template,
// instantiate it, then tick. The text uses both colour notations, a hex string and a list of
// numbers.
TEST(RenderTypes, ComponentsLoadFromData) {
    registerRenderTypes(TypeRegistry::instance());
    World world;
    // Created without a size or window, which is enough for counting what is drawn.
    auto& rendering = world.getOrAddSystem<RenderSystem>();
    auto tmpl = Template::fromText(R"({"name": "Stage", "children": [
        {"name": "Hat", "components": [{"type": "MeshRenderer", "shape": "cone", "radius": 0.3, "height": 0.6,
            "castShadow": false,
            "material": {"color": "#FF8000", "emissive": [0.1, 0, 0], "transparent": true,
                         "floats": {"_Offset": 0.5}, "keywords": ["GLOW_ON"]}}]},
        {"name": "Aim", "components": [{"type": "LineRenderer", "points": [[0, 0, 0], [0, 0, 3]], "width": 0.05,
            "useWorldSpace": false, "color": [1, 1, 0, 1]}]},
        {"name": "Camera", "tag": "MainCamera", "components": [{"type": "CameraComponent", "fieldOfView": 40,
            "nearClip": 0.5, "farClip": 80, "clearColor": "#000000"}]},
        {"name": "Light", "components": [{"type": "LightSettings", "direction": [0, -1, 0], "intensity": 0.7}]}]})",
                                   "stage.json");
    ASSERT_TRUE(tmpl);
    SceneObject* stage = world.instantiate(*tmpl);
    ASSERT_TRUE(stage);
    auto* hat = stage->transform().find("Hat")->sceneObject().getComponent<MeshRenderer>();
    ASSERT_TRUE(hat);
    EXPECT_EQ(hat->shape, PrimitiveShape::Cone);
    EXPECT_FLOAT_EQ(hat->height, 0.6f);
    EXPECT_FALSE(hat->castShadow);
    // The green part of #FF8000 is 0x80, or 128 of 255, about 0.502; the value is scaled only,
    // with no gamma conversion.
    EXPECT_NEAR(hat->material.baseColor.g, 128.0f / 255.0f, 1e-3f);
    EXPECT_TRUE(hat->material.transparent);
    EXPECT_FLOAT_EQ(hat->material.getFloat("_Offset"), 0.5f);
    EXPECT_TRUE(hat->material.isKeywordEnabled("GLOW_ON"));
    auto* aim = stage->transform().find("Aim")->sceneObject().getComponent<LineRenderer>();
    ASSERT_TRUE(aim);
    EXPECT_EQ(aim->pointCount(), 2);
    EXPECT_FALSE(aim->useWorldSpace);
    // Found through the tag given in the data, so tags must be applied when the template is
    // instantiated.
    CameraComponent* camera = CameraComponent::main(world);
    ASSERT_TRUE(camera);
    EXPECT_EQ(camera->sceneObject().name(), "Camera");
    EXPECT_FLOAT_EQ(camera->farClip, 80.0f);

    world.tick(0.02f);
    EXPECT_EQ(rendering.lastFrameStats().meshes, 1u);
    EXPECT_EQ(rendering.lastFrameStats().lineStrips, 1u);
    // Shows that the loaded light component took part in the frame, not only that its field was
    // parsed.
    EXPECT_FLOAT_EQ(rendering.lastFrameList().settings.light.intensity, 0.7f);
}

TEST(RenderTypes, BrokenDataNamesTheFieldAndIsRefused) {
    registerRenderTypes(TypeRegistry::instance());
    World world;
    struct Case {
        const char* component;
        const char* error;
    };
    // Each message gives the file, the object's path with the component, the field down to its
    // nested key, and then the reason. Unknown keys are errors too, so a misspelling such as
    // "colour" is not silently ignored.
    const Case cases[] = {
        {R"({"type": "MeshRenderer", "shape": "torus"})",
         "bad.json: /A:MeshRenderer.shape: \"torus\" is not a PrimitiveShape (one of: box, sphere, capsule, cylinder, cone, plane)"},
        {R"({"type": "MeshRenderer", "material": {"colour": [1, 0, 0, 1]}})",
         "bad.json: /A:MeshRenderer.material.colour: unknown material key (expected color, emissive, transparent, floats, keywords)"},
        {R"({"type": "MeshRenderer", "material": {"floats": {"_Offset": "half"}}})",
         "bad.json: /A:MeshRenderer.material.floats._Offset: expected a number, found string"},
        {R"({"type": "MeshRenderer", "material": {"keywords": "GLOW_ON"}})",
         "bad.json: /A:MeshRenderer.material.keywords: expected a list, found string"},
        {R"({"type": "MeshRenderer", "material": 3})", "bad.json: /A:MeshRenderer.material: expected a material object, found number"},
        {R"({"type": "CameraComponent", "fov": 60})", "bad.json: /A:CameraComponent.fov: unknown field of CameraComponent"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // The fragment is wrapped in an object named A, which is where the /A in the expected
        // paths comes from.
        const std::string text = std::string(R"({"name": "A", "components": [)") + c.component + "]}";
        EXPECT_EQ(Template::fromText(text, "bad.json"), nullptr) << c.component;
        // The expected text may be anywhere among the logged errors; the first line is printed on
        // failure to show what was reported instead.
        EXPECT_TRUE(log.contains(LogLevel::Error, c.error))
            << c.component << "\nfirst error: " << (log.lines().empty() ? "" : log.lines().front().text);
    }
}
