// A tiny scene of components drawn through a real GLES 3 context (SDL's offscreen driver unless
// SDL_VIDEODRIVER is set), written to PNG and read back. Skips where no context can be made.

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/ImageFile.h"
#include "engine/render/LightSettings.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Window.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace engine;
using namespace engine::render;

namespace {
// Image rows are stored from the top down, so the row is flipped to let callers count y from the
// bottom as on screen. In a 64 by 48 image, pixel (1, 1) is in row 46 and starts at byte (46 * 64
// + 1) * 4 = 11780. The coordinates are not range checked.
glm::ivec4 pixelAt(const Image& img, int x, int yFromBottom) {
    const size_t i = (static_cast<size_t>(img.height - 1 - yFromBottom) * img.width + x) * 4;
    return {img.rgba[i], img.rgba[i + 1], img.rgba[i + 2], img.rgba[i + 3]};
}
}  // namespace

TEST(RenderComponentsGl, ASceneOfComponentsRendersToPng) {
    // The last argument 0 keeps a driver already chosen in the environment; offscreen is only the
    // fallback.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    WindowDesc desc;
    desc.title = "render components";
    desc.width = 64;
    desc.height = 48;
    desc.hidden = true;
    desc.resizable = false;
    desc.vsync = false;
    desc.msaaSamples = 0;
    std::unique_ptr<Window> window;
    {
        LogCapture quiet;  // no context here is a skip, not an error
        window = Window::create(desc);
    }
    if (!window) GTEST_SKIP() << "no OpenGL ES 3 window (SDL_VIDEODRIVER=" << std::getenv("SDL_VIDEODRIVER") << ")";

    const std::string path = (std::filesystem::temp_directory_path() / "hat_render_components.png").string();
    {
        // The render system works on the window it is given, so the world lives in this inner
        // scope and is torn down while the window still exists.
        World world;
        RenderSystem* rendering = nullptr;
        {
            LogCapture quiet;
            rendering = &world.getOrAddSystem<RenderSystem>(*window);
        }
        if (!rendering->hasWindow()) GTEST_SKIP() << "the window's context cannot run the GL renderer";

        SceneObject& cameraObject = world.createObject("camera");
        cameraObject.setTag("MainCamera");
        cameraObject.transform().setPosition({0, 0, -5});
        auto* camera = cameraObject.addComponent<CameraComponent>();
        camera->clearColor = {0, 0, 1, 1};
        camera->fieldOfView = 40.0f;
        auto* light = world.createObject("light").addComponent<LightSettings>();
        light->direction = {0, 0, 1};  // straight from the camera's side: the box face is fully lit
        auto* box = world.createObject("box").addComponent<MeshRenderer>();
        box->setColor({1, 0, 0, 1});
        box->castShadow = false;

        world.tick(0.02f);
        EXPECT_EQ(rendering->lastFrameStats().meshes, 1u);
        // The picture is read before present(), because a back buffer's contents are not defined
        // after a swap.
        ASSERT_TRUE(rendering->screenshot(path));
        rendering->present();
    }

    const Image img = readPng(path);
    // The file is removed before the checks, so a failed one leaves nothing in the temp directory.
    std::filesystem::remove(path);
    ASSERT_EQ(img.width, 64);
    ASSERT_EQ(img.height, 48);
    // At 5 units and a 40 degree vertical field of view, the 48 rows span about 3.6 units at the
    // box's centre, so the box fills the middle but stays clear of the corner. The limits are
    // loose to leave room for shading.
    const glm::ivec4 centre = pixelAt(img, 32, 24);
    EXPECT_GT(centre.r, 150) << "the red box covers the middle";
    EXPECT_LT(centre.g, 80);
    EXPECT_LT(centre.b, 80);
    const glm::ivec4 corner = pixelAt(img, 1, 1);
    EXPECT_LT(corner.r, 30) << "the clear colour shows around it";
    EXPECT_GT(corner.b, 220);
}
