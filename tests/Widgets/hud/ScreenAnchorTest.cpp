// A name label pinned over a fighter: its rect follows where the main camera sees the fighter
// (in canvas units), it hides while that point is behind the camera, and a missing target
// leaves it where it was.

#include <gtest/gtest.h>

#include "Widgets/ScreenAnchor.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/render/CameraComponent.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"
#include "tests/GameFramework/input/InputTestWorld.h"

namespace {

// Each test builds a fresh LabelScene from this JSON, moves or retargets something, steps frames,
// and then reads the label back. Position checks compare the rect's anchoredPosition with a
// projection worked out separately through the main camera. The rect is anchored at the canvas's
// (0, 0) corner, so both count from the same origin. The ScreenAnchor names no target here, yet
// the tests expect it to follow Fighter, its ancestor.
constexpr const char* kScene = R"({"name": "Scene", "children": [
    {"name": "Camera", "tag": "MainCamera", "position": [0, 5, -10], "rotation": [20, 0, 0],
     "components": [{"type": "CameraComponent", "fieldOfView": 50}]},
    {"name": "Fighter", "position": [1, 0, 2], "children": [
        {"name": "Label", "components": [{"type": "Canvas", "referenceResolution": [1080, 1920]}], "children": [
            {"name": "Name", "components": [
                {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0.5, 0], "sizeDelta": [400, 60]},
                {"type": "UiText", "text": "BonkBot", "raycastTarget": false},
                {"type": "ScreenAnchor", "worldOffset": [0, 2, 0]}]}]}]}]})";

struct LabelScene {
    inputtest::InputWorld w{glm::ivec2{540, 960}};
    engine::SceneObject* fighter = nullptr;
    engine::SceneObject* name = nullptr;

    LabelScene() {
        // Same size as the InputWorld, so projected pixels and canvas layout refer to one screen.
        w.world.getOrAddSystem<engine::render::RenderSystem>(glm::ivec2{540, 960});
        w.build(kScene);
        fighter = w.world.findByName("Fighter");
        name = w.world.findByName("Name");
        // The anchor needs a frame to place the label before a test reads it.
        w.frame();
    }
    // Uses the fighter's current position, so step a frame after moving it before comparing. The
    // (0, 2, 0) must match worldOffset in kScene.
    glm::vec2 expected() {
        auto* camera = engine::render::CameraComponent::main(w.world);
        const glm::vec3 p = camera->worldToScreenPoint(fighter->transform().position() + glm::vec3(0, 2, 0));
        // For example, the screen centre (270, 480) px becomes (540, 960) units.
        return glm::vec2(p.x, p.y) / 0.5f;  // 540 px under a 1080-unit canvas
    }
    glm::vec2 at() { return name->getComponent<engine::ui::UiRect>()->anchoredPosition; }
};

TEST(ScreenAnchor, TheLabelSitsWhereTheCameraSeesThePointAboveItsFighterAndFollowsIt) {
    LabelScene s;
    ASSERT_NE(s.name, nullptr);
    EXPECT_NEAR(s.at().x, s.expected().x, 1e-3f);
    EXPECT_NEAR(s.at().y, s.expected().y, 1e-3f);
    const glm::vec2 before = s.at();
    // The camera sits at x = 0 without yaw, so going from x = 1 to -2 crosses the screen's middle.
    s.fighter->transform().setPosition({-2, 0, 4});
    s.w.frame();
    EXPECT_NEAR(s.at().x, s.expected().x, 1e-3f);
    EXPECT_NEAR(s.at().y, s.expected().y, 1e-3f);
    EXPECT_LT(s.at().x, before.x) << "moved left on screen with its fighter";
    EXPECT_TRUE(s.name->getComponent<engine::ui::UiText>()->enabled());
}

TEST(ScreenAnchor, BehindTheCameraTheLabelHidesAndInFrontItShowsAgain) {
    LabelScene s;
    // The camera is at z = -10 facing +z, which puts z = -20 behind it and z = 3 in front.
    s.fighter->transform().setPosition({0, 0, -20});
    s.w.frame();
    EXPECT_FALSE(s.name->getComponent<engine::ui::UiText>()->enabled());
    s.fighter->transform().setPosition({0, 0, 3});
    s.w.frame();
    EXPECT_TRUE(s.name->getComponent<engine::ui::UiText>()->enabled());
}

TEST(ScreenAnchor, AGoneTargetLeavesTheLabelWhereItWas) {
    LabelScene s;
    engine::SceneObject& other = s.w.world.createObject("Other");
    auto* anchor = s.name->getComponent<ScreenAnchor>();
    anchor->target = &other;
    // Runs while Other still exists, so the pinned position comes from it and not from Fighter.
    s.w.frame();
    const glm::vec2 pinned = s.at();
    s.w.world.destroy(&other);
    s.w.frames(2);
    // Compared exactly, because the position must stay untouched rather than be recomputed.
    EXPECT_EQ(s.at(), pinned);
}

}  // namespace
