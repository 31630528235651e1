// Renders a test scene offscreen and writes it as PNG:
//   render-demo [out.png] [width height]
// Uses SDL_VIDEODRIVER=offscreen unless the caller chose a driver. Exit code 1 when no GL
// context could be made or the file could not be written.

#include "engine/core/Log.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Window.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

using namespace engine::render;

namespace {

// The matrix is translation times rotation times scale, so a vertex is scaled along the model's
// own axes, then turned about Y, then moved. The position is therefore never scaled or rotated.
glm::mat4 pose(glm::vec3 position, float yawDegrees = 0.0f, glm::vec3 scale = glm::vec3(1.0f)) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), position);
    m = glm::rotate(m, glm::radians(yawDegrees), glm::vec3(0.0f, 1.0f, 0.0f));
    return glm::scale(m, scale);
}

MaterialInstance colored(glm::vec3 rgb) {
    MaterialInstance m;
    m.baseColor = glm::vec4(rgb, 1.0f);
    return m;
}

}  // namespace

// Opens a hidden window, fills one render list with the scene and HUD, draws it once and saves the
// picture. The size arguments count only when both are given; with a width alone, the default 720
// by 1280 is used.
int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : "render-demo.png";
    const int width = argc > 3 ? std::atoi(argv[2]) : 720;
    const int height = argc > 3 ? std::atoi(argv[3]) : 1280;
    // The final 0 keeps a value already in the environment. This must run before the window is
    // created, since SDL reads the variable when its video part starts.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);

    WindowDesc desc;
    desc.title = "render-demo";
    desc.width = width;
    desc.height = height;
    desc.hidden = true;
    auto window = Window::create(desc);
    if (!window) return 1;
    auto renderer = GlRenderer::create(*window);
    if (!renderer) return 1;

    // Layout uses the size the renderer reports rather than the requested one, so the HUD follows
    // the real surface.
    const glm::vec2 screen = glm::vec2(renderer->screenSize());
    // The shorter side sets the scale, so turning the screen does not change it: 1080 by 1920
    // gives 1.5, and a 24 unit margin becomes 36 pixels.
    const float ui = std::min(screen.x, screen.y) / 720.0f;  // UI scale: 1 on a 720 px wide phone

    // The meshes below take these materials by address, so they must stay alive until the list has
    // been rendered.
    MaterialInstance floor = colored({0.55f, 0.78f, 0.45f});
    MaterialInstance red = colored({0.93f, 0.3f, 0.27f});
    MaterialInstance blue = colored({0.25f, 0.5f, 0.95f});
    MaterialInstance yellow = colored({0.98f, 0.8f, 0.2f});
    MaterialInstance purple = colored({0.62f, 0.38f, 0.88f});
    MaterialInstance orange = colored({0.98f, 0.55f, 0.2f});
    MaterialInstance hatGauge = colored({0.2f, 0.85f, 0.9f});
    hatGauge.setFloat("_Offset", 0.6f);
    MaterialInstance glass = colored({0.7f, 0.9f, 1.0f});
    // The helper sets alpha to 1, so the see-through value has to be set after it.
    glass.baseColor.a = 0.45f;
    glass.transparent = true;
    MaterialInstance glowing = colored({1.0f, 0.45f, 0.7f});
    glowing.enableKeyword("GLOW_ON");

    RenderList list;
    RenderSettings& s = list.settings;
    s.camera.position = {0.0f, 7.5f, -9.0f};
    s.camera.lookAt({0.0f, 0.6f, 0.5f});
    // A tall screen sees less sideways for the same vertical angle. At 720 by 1280, 60 degrees
    // gives about 36 across, where 45 would give only about 26.
    s.camera.verticalFovDegrees = screen.y > screen.x ? 60.0f : 45.0f;

    list.addMesh(renderer->primitive(PrimitiveShape::Plane), pose({0, 0, 0}, 0, {4.0f, 1, 4.0f}), &floor, false);
    // Two fighters: capsule body with a sphere head and a cone / cylinder hat.
    list.addMesh(renderer->primitive(PrimitiveShape::Capsule), pose({-1.6f, 1.0f, 0.5f}), &red);
    // The hat shares x and z with the body below it. The same -1.6 and 0.5 are repeated in the
    // arc's start, the floor ring and the name tag, so moving this fighter means changing them
    // all.
    list.addMesh(renderer->primitive(PrimitiveShape::Cone), pose({-1.6f, 2.45f, 0.5f}, 0, {1.1f, 0.9f, 1.1f}), &yellow, false);
    list.addMesh(renderer->primitive(PrimitiveShape::Capsule), pose({1.7f, 1.6f, 1.2f}), &blue);  // jumping
    list.addMesh(renderer->primitive(PrimitiveShape::Cylinder), pose({1.7f, 2.95f, 1.2f}, 0, {0.9f, 0.3f, 0.9f}), &hatGauge, false);
    list.addMesh(renderer->primitive(PrimitiveShape::Box), pose({0.2f, 0.5f, 3.2f}, 30.0f), &purple);
    list.addMesh(renderer->primitive(PrimitiveShape::Sphere), pose({-0.3f, 0.45f, -1.6f}, 0, glm::vec3(0.9f)), &orange);
    list.addMesh(renderer->primitive(PrimitiveShape::Sphere), pose({2.6f, 0.6f, -1.0f}, 0, glm::vec3(1.2f)), &glowing);
    list.addMesh(renderer->primitive(PrimitiveShape::Box), pose({-3.0f, 0.75f, 3.0f}, -20.0f, {1.2f, 1.5f, 1.2f}), &glass);

    // A thrown hat's arc.
    std::vector<glm::vec3> arc;
    for (int i = 0; i <= 24; ++i) {
        const float t = static_cast<float>(i) / 24.0f;
        // Runs from (-1.6, 2.0, 0.5) at t = 0 to (1.7, 0.6, 1.2) at t = 1, the x and z of the blue
        // fighter. The t(1 - t) term vanishes at both ends and lifts the middle: at t = 0.5 the
        // height is 2.0 + 1.2 - 0.7 = 2.5. The inclusive loop gives 25 points, so the end is
        // reached.
        arc.push_back({-1.6f + 3.3f * t, 2.0f + 3.0f * t * (1.0f - t) * 1.6f - 1.4f * t, 0.5f + 0.7f * t});
    }
    list.addLineStrip(arc, 0.08f, {1.0f, 1.0f, 1.0f, 0.9f});

    // Sparkles around the glowing ball and a ring on the floor.
    for (int i = 0; i < 28; ++i) {
        // Each step turns about 137.5 degrees, so neighbours do not line up. The radius swings
        // between 0.55 and 1.25 by a sine of the index, not a random number, which keeps the
        // picture the same on each run.
        const float a = static_cast<float>(i) * 2.3999f;
        const float r = 0.9f + 0.35f * std::sin(static_cast<float>(i) * 1.7f);
        ParticleQuad p;
        p.position = {2.6f + r * std::cos(a), 0.6f + 0.9f * std::sin(a * 0.7f) + 0.6f, -1.0f + r * std::sin(a)};
        p.size = 0.16f + 0.06f * static_cast<float>(i % 3);
        p.color = i % 2 ? glm::vec4(1.0f, 0.95f, 0.4f, 0.9f) : glm::vec4(1.0f, 0.55f, 0.8f, 0.85f);
        list.addParticle(p);
    }
    ParticleQuad ring;
    // Lifted slightly off the floor at height 0 so the two surfaces do not compete at equal depth.
    ring.position = {-1.6f, 0.02f, 0.5f};
    ring.size = 2.2f;
    ring.cameraFacing = false;
    ring.color = {1.0f, 1.0f, 1.0f, 0.25f};
    list.addParticle(ring);

    // HUD: top bar with level and score, a health bar with a name, a radial cooldown button.
    const float pad = 24.0f * ui;
    const float barH = 96.0f * ui;
    // Screen y grows upwards and the position is the lower left corner. At 720 by 1280 the bar
    // covers y 1160 to 1256 and is 672 wide.
    list.addUiQuad({{pad, screen.y - pad - barH}, {screen.x - 2 * pad, barH}, {0.1f, 0.12f, 0.2f, 0.6f}, {}, {0, 0, 1, 1},
                    FillMode::None, 1.0f, 22.0f * ui});
    TextRun title;
    title.position = {pad * 2, screen.y - pad - barH * 0.5f};
    title.pixelSize = 44.0f * ui;
    title.anchor = TextAnchor::Middle;
    title.bold = true;
    list.addText("Level 3", title);
    // Copying the title keeps its size, anchor and height, so both texts sit on the bar's middle
    // line.
    TextRun score = title;
    score.position.x = screen.x - pad * 2;
    score.align = TextAlign::Right;
    score.bold = false;
    score.color = {1.0f, 0.87f, 0.3f, 1.0f};
    list.addText("Score 1250", score);

    // Name tag and health bar above the red fighter, placed through the camera.
    Camera cam = s.camera;
    // The copy needs the screen size to turn a world point into pixels. Take it after the camera
    // settings above, or the tag would be placed for another view.
    cam.setScreenSize(renderer->screenSize());
    const glm::vec3 tag = cam.worldToScreenPoint({-1.6f, 3.2f, 0.5f});
    const glm::vec2 barSize = glm::vec2(150.0f, 18.0f) * ui;
    const glm::vec2 barPos = glm::vec2(tag.x - barSize.x * 0.5f, tag.y);
    // The backdrop starts 3 units lower and further left and is 6 larger, which leaves an even 3
    // unit border around the bar.
    list.addUiQuad({barPos - 3.0f * ui, barSize + 6.0f * ui, {0, 0, 0, 0.55f}, {}, {0, 0, 1, 1}, FillMode::None, 1, 8 * ui});
    list.addUiQuad({barPos, barSize, {0.3f, 0.9f, 0.35f, 1}, {}, {0, 0, 1, 1}, FillMode::Horizontal, 0.7f, 6 * ui});
    TextRun name;
    name.position = {tag.x, barPos.y + barSize.y + 8.0f * ui};
    name.pixelSize = 30.0f * ui;
    name.align = TextAlign::Center;
    name.anchor = TextAnchor::Bottom;
    name.bold = true;
    list.addText("Player", name);

    const float button = 150.0f * ui;
    const glm::vec2 bpos(screen.x - pad - button, pad * 2);
    list.addUiQuad({bpos, {button, button}, {0.1f, 0.12f, 0.2f, 0.55f}, {}, {0, 0, 1, 1}, FillMode::None, 1, button * 0.5f});
    // Inset by 10 on each side, so a 150 unit button holds a 130 unit dial with the same centre.
    list.addUiQuad({bpos + 10.0f * ui, glm::vec2(button - 20.0f * ui), {1.0f, 0.5f, 0.3f, 0.95f}, {}, {0, 0, 1, 1},
                    FillMode::Radial, 0.65f, button * 0.5f});
    TextRun hint;
    hint.position = {bpos.x + button * 0.5f, bpos.y + button * 0.5f};
    hint.pixelSize = 34.0f * ui;
    hint.align = TextAlign::Center;
    hint.anchor = TextAnchor::Middle;
    hint.bold = true;
    list.addText("Throw", hint);

    TextRun info;
    info.position = {pad * 2, pad * 2};
    info.pixelSize = 26.0f * ui;
    info.color = {1, 1, 1, 0.9f};
    list.addText("Lit shapes, blob shadows,\nline, particles, UI and text", info);

    renderer->render(list);
    // The picture is taken before the swap, because the back buffer's contents are undefined
    // afterwards.
    const bool ok = renderer->screenshot(out);
    window->swapBuffers();
    if (ok) engine::log::info("Wrote " + out);
    return ok ? 0 : 1;
}
