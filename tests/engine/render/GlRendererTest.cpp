// GL renderer tests on a real GLES 3 context. They create the context with SDL's offscreen
// driver (EGL on Mesa llvmpipe, no display) unless SDL_VIDEODRIVER is already set, and skip
// with a message where no context can be made.
//
// Reference images live in reference/; HAT_UPDATE_REFERENCES=1 rewrites them from this run.

#include "engine/core/Log.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImageFile.h"
#include "engine/render/Window.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cstdlib>
#include <filesystem>

using namespace engine;
using namespace engine::render;

namespace {

// Several tests place quads and text at fixed pixels of this 160 x 120 frame, and the reference
// images have its size, so changing it means revising both.
constexpr int kWidth = 160;
constexpr int kHeight = 120;

// The factors apply to a point from right to left: scale in the mesh's own axes, then yaw about y,
// then the move. The scale therefore never stretches the position.
glm::mat4 at(glm::vec3 position, glm::vec3 scale = glm::vec3(1.0f), float yawDegrees = 0.0f) {
    return glm::scale(glm::rotate(glm::translate(glm::mat4(1.0f), position), glm::radians(yawDegrees), {0, 1, 0}),
                      scale);
}

UiQuad quad(glm::vec2 position, glm::vec2 size, glm::vec4 color, FillMode fill = FillMode::None, float amount = 1.0f) {
    UiQuad q;
    q.position = position;
    q.size = size;
    q.color = color;
    q.fill = fill;
    q.fillAmount = amount;
    return q;
}

MaterialInstance colour(float r, float g, float b) {
    MaterialInstance m;
    m.baseColor = {r, g, b, 1.0f};
    return m;
}

/// Pixel with the bottom-left origin used by the renderer's screen space.
glm::ivec4 pixel(const Image& img, int x, int yFromBottom) {
    // Rows are stored top first, so y is flipped: in a frame 120 high, y = 5 is row 114, and with
    // x = 5 the byte offset is (114 * 160 + 5) * 4 = 72980. Nothing is clamped; the caller must
    // pass a point inside the image.
    const size_t i = (static_cast<size_t>(img.height - 1 - yFromBottom) * img.width + x) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
}

// The defaults describe a total mismatch, which is what compare() returns for images of different
// sizes.
struct ImageDifference {
    double fraction = 1.0;  ///< of pixels with some channel beyond the tolerance
    int largest = 255;      ///< largest channel difference seen
};

// Takes byte offsets, not pixel numbers, and compares red, green and blue; alpha is left out.
int channelDifference(const Image& a, size_t i, const Image& b, size_t j) {
    int worst = 0;
    for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(int(a.rgba[i + c]) - int(b.rgba[j + c])));
    return worst;
}

/// A pixel of `a` differs when no pixel of `b` within one pixel of it is within `tolerance`:
/// software rasterisers disagree on which pixels an edge covers (their fill rules and
/// sub-pixel precision differ), so silhouettes may move by a pixel; colours and lighting may not.
ImageDifference compare(const Image& a, const Image& b, int tolerance) {
    // The default result has a fraction of 1.0, so a wrong size fails any threshold below that.
    if (a.width != b.width || a.height != b.height) return {};
    ImageDifference d{0.0, 0};
    size_t differing = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const size_t i = (static_cast<size_t>(y) * a.width + x) * 4;
            int nearest = 255;
            // The search stops after the first row of neighbours that holds a match, so for a
            // matching pixel the value kept may be larger than the true minimum. It is exact for a
            // differing pixel, whose whole neighbourhood has been searched.
            for (int dy = -1; dy <= 1 && nearest > tolerance; ++dy)
                for (int dx = -1; dx <= 1; ++dx) {
                    const int nx = x + dx, ny = y + dy;
                    // At the border the neighbourhood shrinks to the pixels that exist in b.
                    if (nx < 0 || ny < 0 || nx >= b.width || ny >= b.height) continue;
                    nearest = std::min(nearest, channelDifference(a, i, b, (static_cast<size_t>(ny) * b.width + nx) * 4));
                }
            d.largest = std::max(d.largest, nearest);
            if (nearest > tolerance) ++differing;
        }
    d.fraction = static_cast<double>(differing) / static_cast<double>(a.rgba.size() / 4);
    return d;
}

/// Software GL drivers differ in the last bits of rasterisation and filtering: allow edges a
/// pixel's shift (see compare), a few stray pixels, and small colour drift everywhere.
void expectMatchesReference(const Image& actual, const std::string& name) {
    const std::string path = std::string(HAT_TEST_DATA_DIR) + "/reference/" + name + ".png";
    // Being set is enough, whatever the value. In this mode nothing is compared, so the test
    // passes with whatever was drawn.
    if (std::getenv("HAT_UPDATE_REFERENCES")) {
        ASSERT_TRUE(writePng(path, actual));
        std::cout << "updated reference " << path << "\n";
        return;
    }
    const std::string actualPath = std::filesystem::absolute(name + ".actual.png").string();
    if (!std::filesystem::exists(path)) {
        // The frame goes to the working directory, not next to the references, so a failing run
        // leaves those untouched.
        writePng(actualPath, actual);
        FAIL() << "no reference image " << path << "; this run's frame is " << actualPath
               << " (rerun with HAT_UPDATE_REFERENCES=1 to accept it)";
    }
    LogCapture quiet;
    const Image reference = readPng(path);
    // A fatal assertion returns from this helper, not from the test that called it; callers that
    // go on to clean up still do so.
    ASSERT_FALSE(reference.empty()) << path;
    const ImageDifference d = compare(actual, reference, 24);
    // One percent of the 160 x 120 frame is 192 pixels.
    if (d.fraction > 0.01) {
        writePng(actualPath, actual);
        FAIL() << name << ": " << d.fraction * 100.0 << "% of pixels differ by more than 24 (largest " << d.largest
               << "); frame written to " << actualPath;
    }
}

// One window and one GL context serve the whole suite, while the render list is reset before each
// test. Textures and meshes a test creates outlive it unless it destroys them.
class GlRendererTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // The final 0 keeps a driver chosen by the caller. It has to be set before the window is
        // created, since SDL picks its video driver when video starts.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        WindowDesc desc;
        desc.title = "render tests";
        desc.width = kWidth;
        desc.height = kHeight;
        desc.hidden = true;
        desc.resizable = false;
        desc.vsync = false;
        // Ownership passes to the raw static pointers until TearDownTestSuite deletes them. If
        // either step fails the renderer stays null, and SetUp skips on that.
        window_ = Window::create(desc).release();
        if (window_) renderer_ = GlRenderer::create(*window_).release();
    }
    static void TearDownTestSuite() {
        // The renderer goes first because it was created on the window and its GL objects belong
        // to the window's context.
        delete renderer_;
        delete window_;
        renderer_ = nullptr;
        window_ = nullptr;
    }
    void SetUp() override {
        // SetUpTestSuite has given the variable a value by now, so getenv does not put a null
        // pointer into the stream.
        if (!renderer_) GTEST_SKIP() << "no OpenGL ES 3 context (SDL_VIDEODRIVER=" << std::getenv("SDL_VIDEODRIVER")
                                     << "); GL tests need Mesa's EGL or a display";
        list.clear();
        list.settings = RenderSettings{};
        // The shared view: 4 up and 6 back, looking along +z and down at a point just above the
        // origin. Tests that need another view replace it after this.
        list.settings.camera.position = {0.0f, 4.0f, -6.0f};
        list.settings.camera.lookAt({0.0f, 0.5f, 0.0f});
        list.settings.camera.verticalFovDegrees = 50.0f;
    }
    // Reads the pixels before the swap, because the back buffer's contents are undefined once it
    // has been swapped.
    Image frame() {
        renderer_->render(list);
        Image img = renderer_->readFramebuffer();
        window_->swapBuffers();
        return img;
    }
    // A copy of the list's camera with the real drawable size set, so that worldToScreenPoint
    // gives pixels of the frame just read. Call it after the test has placed its camera.
    Camera camera() const {
        Camera c = list.settings.camera;
        c.setScreenSize(renderer_->screenSize());
        return c;
    }

    static Window* window_;
    static GlRenderer* renderer_;
    RenderList list;
};

Window* GlRendererTest::window_ = nullptr;
GlRenderer* GlRendererTest::renderer_ = nullptr;

}  // namespace

TEST_F(GlRendererTest, LitShapesWithShadowsLineAndParticlesMatchTheReference) {
    MaterialInstance floor = colour(0.55f, 0.78f, 0.45f), red = colour(0.93f, 0.3f, 0.27f),
                     blue = colour(0.25f, 0.5f, 0.95f), yellow = colour(0.98f, 0.8f, 0.2f);
    // The last argument keeps the floor from casting a shadow on itself.
    list.addMesh(renderer_->primitive(PrimitiveShape::Plane), glm::mat4(1.0f), &floor, false);
    list.addMesh(renderer_->primitive(PrimitiveShape::Capsule), at({-1.5f, 1.0f, 0.5f}), &red);
    list.addMesh(renderer_->primitive(PrimitiveShape::Sphere), at({0.2f, 1.2f, -0.5f}), &blue);
    list.addMesh(renderer_->primitive(PrimitiveShape::Box), at({1.6f, 0.5f, 0.8f}, glm::vec3(1.0f), 30.0f), &yellow);
    list.addMesh(renderer_->primitive(PrimitiveShape::Cone), at({-1.5f, 2.3f, 0.5f}, glm::vec3(0.8f)), &yellow, false);
    const glm::vec3 arc[] = {{-1.5f, 2.0f, 0.5f}, {-0.5f, 2.8f, 0.7f}, {0.6f, 2.6f, 0.8f}, {1.6f, 1.2f, 0.8f}};
    list.addLineStrip(arc, 0.08f, {1, 1, 1, 1});
    // Steps of 0.785 radians, about 45 degrees, put eight particles on a circle of radius 0.9
    // around the blue sphere's centre.
    for (int i = 0; i < 8; ++i)
        list.addParticle({{0.2f + 0.9f * std::cos(i * 0.785f), 1.2f + 0.9f * std::sin(i * 0.785f), -0.5f}, 0.25f,
                          {1.0f, 0.9f, 0.3f, 0.9f}});
    const Image img = frame();
    // Capsule, sphere and box cast; the floor and the cone were added with false.
    EXPECT_EQ(renderer_->lastFrameStats().blobShadows, 3u);
    expectMatchesReference(img, "lit_shapes");
}

TEST_F(GlRendererTest, TextMatchesTheReference) {
    list.settings.clearColor = {0.12f, 0.14f, 0.22f, 1.0f};
    TextRun title;
    // x = 80 is the middle of the frame, and y = 118 leaves 2 pixels above the title.
    title.position = {80.0f, 118.0f};
    title.pixelSize = 26.0f;
    title.align = TextAlign::Center;
    title.anchor = TextAnchor::Top;
    title.bold = true;
    list.addText("Hat Arena", title);
    TextRun left;
    left.position = {4.0f, 70.0f};
    left.pixelSize = 14.0f;
    left.color = {1.0f, 0.85f, 0.3f, 1.0f};
    list.addText("Score 1250\nLevel 3", left);
    TextRun right = left;
    // Ends 4 pixels from the right edge, mirroring the left text's margin.
    right.position = {156.0f, 6.0f};
    right.align = TextAlign::Right;
    right.anchor = TextAnchor::Bottom;
    right.color = {0.5f, 0.9f, 1.0f, 1.0f};
    list.addText("Caf\xC3\xA9 right", right);
    const Image img = frame();
    // Runs are counted per addText call, so the two-line score is one run.
    EXPECT_EQ(renderer_->lastFrameStats().textRuns, 3u);
    expectMatchesReference(img, "text");
}

TEST_F(GlRendererTest, UiQuadsMatchTheReference) {
    list.settings.clearColor = {0.9f, 0.9f, 0.92f, 1.0f};
    // Four RGBA texels: red and white in the first row, white and blue in the second.
    const uint8_t checker[16] = {255, 60, 60, 255, 255, 255, 255, 255, 255, 255, 255, 255, 60, 60, 255, 255};
    const TextureHandle tex = renderer_->createTexture(2, 2, checker);
    list.addUiQuad({{6, 70}, {148, 44}, {0.15f, 0.18f, 0.3f, 0.85f}, {}, {0, 0, 1, 1}, FillMode::None, 1, 12});
    list.addUiQuad({{14, 84}, {100, 16}, {0.3f, 0.9f, 0.35f, 1}, {}, {0, 0, 1, 1}, FillMode::Horizontal, 0.6f, 6});
    list.addUiQuad({{10, 8}, {50, 50}, {1.0f, 0.5f, 0.25f, 1}, {}, {0, 0, 1, 1}, FillMode::Radial, 0.7f, 25});
    list.addUiQuad({{70, 8}, {20, 50}, {0.35f, 0.5f, 1.0f, 1}, {}, {0, 0, 1, 1}, FillMode::Vertical, 0.4f, 0});
    list.addUiQuad({{100, 8}, {50, 50}, {1, 1, 1, 1}, tex, {0, 0, 1, 1}, FillMode::None, 1, 0});
    // Overlaps the textured quad from x = 120 to 150 and sticks out beyond it, so the blend shows
    // over both the texture and the background. It depends on being added last.
    list.addUiQuad({{120, 30}, {36, 36}, {1, 0.2f, 0.6f, 0.5f}, {}, {0, 0, 1, 1}, FillMode::None, 1, 0});  // half see-through
    expectMatchesReference(frame(), "ui_quads");
    // Destroyed after the frame is drawn, since the list refers to it until then.
    renderer_->destroyTexture(tex);
}

TEST_F(GlRendererTest, UiRectsUseBottomLeftPixelsAndFillsCutTheRightPart) {
    list.settings.clearColor = {0, 0, 0, 1};
    list.addUiQuad(quad({0, 0}, {40, 20}, {1, 0, 0, 1}));  // bottom-left corner
    // A quarter of 80 pixels is 20, so green covers x from 60 to 80.
    list.addUiQuad(quad({60, 60}, {80, 20}, {0, 1, 0, 1}, FillMode::Horizontal, 0.25f));
    // Centred on (70, 100): of the points read below, (75, 105) lies up and right, (65, 105) up
    // and left, (75, 95) down and right.
    list.addUiQuad(quad({60, 90}, {20, 20}, {0, 0, 1, 1}, FillMode::Radial, 0.25f));
    const Image img = frame();
    EXPECT_EQ(pixel(img, 5, 5), glm::ivec4(255, 0, 0, 255));
    // A frame turned upside down would show the red corner here.
    EXPECT_EQ(pixel(img, 5, kHeight - 5), glm::ivec4(0, 0, 0, 255));
    EXPECT_EQ(pixel(img, 65, 70).g, 255);   // inside the first quarter
    EXPECT_EQ(pixel(img, 100, 70).g, 0);    // past the fill
    EXPECT_EQ(pixel(img, 75, 105).b, 255);  // radial quarter: from 12 to 3 o'clock
    EXPECT_EQ(pixel(img, 65, 105).b, 0);
    EXPECT_EQ(pixel(img, 75, 95).b, 0);
}

TEST_F(GlRendererTest, WorldToScreenPointLandsOnTheRasterisedObject) {
    list.settings.clearColor = {0, 0, 0, 1};
    MaterialInstance glowing;
    // With a black base colour the brightness comes from the emissive part, so the check does not
    // hang on the light direction.
    glowing.baseColor = {0, 0, 0, 1};
    glowing.emissive = {1, 1, 1};
    const glm::vec3 centre(1.2f, 1.5f, 0.7f);
    list.addMesh(renderer_->primitive(PrimitiveShape::Sphere), at(centre, glm::vec3(0.3f)), &glowing, false);
    const Image img = frame();
    const glm::vec3 screen = camera().worldToScreenPoint(centre);
    // A point behind the camera also projects to some pixel, so the depth is checked before the
    // pixel is trusted.
    ASSERT_GT(screen.z, 0.0f);
    const glm::ivec4 hit = pixel(img, static_cast<int>(screen.x), static_cast<int>(screen.y));
    EXPECT_GT(hit.r, 200) << "sphere not at " << screen.x << ", " << screen.y;
    // Mirrored across the centre there is nothing.
    EXPECT_LT(pixel(img, kWidth - 1 - static_cast<int>(screen.x), static_cast<int>(screen.y)).r, 20);
}

TEST_F(GlRendererTest, BlobShadowDarkensTheFloorUnderACasterAndFadesWithHeight) {
    MaterialInstance floor = colour(0.8f, 0.8f, 0.8f), hidden;
    hidden.baseColor = {0, 0, 0, 0};
    hidden.transparent = true;  // casts its shadow without covering the floor
    list.settings.camera.position = {0.0f, 10.0f, 0.0f};
    list.settings.camera.lookAt({0.0f, 0.0f, 0.0f});
    list.addMesh(renderer_->primitive(PrimitiveShape::Plane), glm::mat4(1.0f), &floor, false);
    // The box bottoms are at 0.5 - 0.5 = 0 and 2.5 - 0.5 = 2, so one stands on the floor and the
    // other hovers 2 above it.
    list.addMesh(renderer_->primitive(PrimitiveShape::Box), at({-2.0f, 0.5f, 0.0f}), &hidden);
    list.addMesh(renderer_->primitive(PrimitiveShape::Box), at({2.0f, 2.5f, 0.0f}), &hidden);
    const Image img = frame();
    const auto brightnessAt = [&](glm::vec3 world) {
        const glm::vec3 s = camera().worldToScreenPoint(world);
        // The floor is grey, so one channel is enough to stand for brightness.
        return pixel(img, static_cast<int>(s.x), static_cast<int>(s.y)).g;
    };
    // Off to the side of both boxes, this gives the unshadowed floor to compare with.
    const int bare = brightnessAt({0.0f, 0.0f, 2.5f});
    const int underLow = brightnessAt({-2.0f, 0.0f, 0.0f});
    const int underHigh = brightnessAt({2.0f, 0.0f, 0.0f});
    EXPECT_LT(underLow, bare * 0.7);
    EXPECT_LT(underLow, underHigh);
    EXPECT_LT(underHigh, bare);
}

TEST_F(GlRendererTest, ScreenshotWritesAPngOfTheDrawableSize) {
    list.addMesh(renderer_->primitive(PrimitiveShape::Box), at({0, 0.5f, 0}), nullptr);
    // Calls render directly instead of frame(), which would swap the buffers before the screenshot
    // could read them.
    renderer_->render(list);
    const std::string path = std::filesystem::absolute("screenshot_test.png").string();
    ASSERT_TRUE(renderer_->screenshot(path));
    window_->swapBuffers();
    const Image img = readPng(path);
    EXPECT_EQ(img.width, kWidth);
    EXPECT_EQ(img.height, kHeight);
    std::filesystem::remove(path);
}

TEST_F(GlRendererTest, StaleMeshesAndMissingTexturesAreSkipped) {
    const MeshHandle temp = renderer_->createMesh(mesh::cone());
    ASSERT_TRUE(renderer_->isValid(temp));
    // The handle value is kept on purpose: using it after this must be noticed as stale, both by
    // isValid and while drawing.
    renderer_->destroyMesh(temp);
    EXPECT_FALSE(renderer_->isValid(temp));
    list.settings.clearColor = {0, 0, 0, 1};
    list.addMesh(temp, glm::mat4(1.0f), nullptr);
    UiQuad unknownTexture = quad({0, 0}, {10, 10}, {1, 1, 0, 1});
    unknownTexture.texture = TextureHandle{7, 3};  // never created: drawn as plain colour
    list.addUiQuad(unknownTexture);
    const Image img = frame();
    EXPECT_EQ(renderer_->lastFrameStats().skippedMeshes, 1u);
    // A skipped mesh is not counted among the meshes as well.
    EXPECT_EQ(renderer_->lastFrameStats().meshes, 0u);
    EXPECT_EQ(pixel(img, 5, 5), glm::ivec4(255, 255, 0, 255));
    // The middle of the view, where the camera looks, still has the clear colour.
    EXPECT_EQ(pixel(img, 80, 60), glm::ivec4(0, 0, 0, 255));
}

TEST_F(GlRendererTest, MeshesSharingAMeshDrawInOneInstancedCallAndUnseenOnesAreCulled) {
    const MeshHandle box = renderer_->primitive(PrimitiveShape::Box);
    const MeshHandle sphere = renderer_->primitive(PrimitiveShape::Sphere);
    MaterialInstance red = colour(0.9f, 0.2f, 0.2f), blue = colour(0.2f, 0.3f, 0.9f), glass = colour(0.5f, 0.9f, 0.9f);
    glass.transparent = true;
    // 25 fighters of a box body and a sphere head, alternating materials, all in view.
    for (int i = 0; i < 25; ++i) {
        // A 5 x 5 grid: i % 5 is the column and the integer division i / 5 the row. For i = 7 that
        // is column 2, row 1, so x = 0 and z = -0.2.
        const glm::vec3 p(-2.0f + 1.0f * float(i % 5), 0.3f, -1.0f + 0.8f * float(i / 5));
        // Odd fighters are red and even ones blue, yet the box bodies must still share one batch:
        // a material change alone does not split it.
        list.addMesh(box, at(p, glm::vec3(0.3f)), i % 2 ? &red : &blue);
        list.addMesh(sphere, at(p + glm::vec3(0.0f, 0.4f, 0.0f), glm::vec3(0.2f)), &red);
    }
    list.addMesh(box, at({0.0f, 0.5f, -20.0f}), &red);    // behind the camera
    list.addMesh(box, at({60.0f, 0.5f, 0.0f}), &blue);    // far off to the side
    list.addMesh(sphere, at({0.5f, 1.0f, 0.0f}), &glass);  // transparent: its own draw
    list.addMesh(sphere, at({-0.5f, 1.0f, 0.0f}), &glass);
    const Image img = frame();
    const RenderStats& s = renderer_->lastFrameStats();
    // 25 bodies, 25 heads, 2 out of view and 2 of glass make 54, so culled meshes are included in
    // this count.
    EXPECT_EQ(s.meshes, 54u);
    EXPECT_EQ(s.culledMeshes, 2u);
    EXPECT_EQ(s.meshBatches, 4u);  // boxes, spheres, and the two transparent spheres
    EXPECT_EQ(s.drawCalls, 5u);    // and the blob shadows
    // Both materials of the shared box mesh reach the screen: red and blue bodies side by side.
    const auto redBody = camera().worldToScreenPoint({-1.0f, 0.3f, -1.0f});   // i = 1
    const auto blueBody = camera().worldToScreenPoint({-2.0f, 0.3f, -1.0f});  // i = 0
    // Both bodies stand in the row nearest the camera, so no other fighter hides them.
    const glm::ivec4 r = pixel(img, int(redBody.x), int(redBody.y)), b = pixel(img, int(blueBody.x), int(blueBody.y));
    EXPECT_GT(r.r, r.b);
    EXPECT_GT(b.b, b.r);
}
