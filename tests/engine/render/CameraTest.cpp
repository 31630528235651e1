#include "engine/render/Camera.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

using engine::render::Camera;

namespace {

Camera cameraAtOrigin(glm::ivec2 screen, float fovDegrees) {
    Camera c;
    c.verticalFovDegrees = fovDegrees;
    c.setScreenSize(screen);
    return c;
}

void expectVecNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(Camera, WorldToScreenOfAKnownPointMatchesTheHandComputedPixel) {
    // 90 degrees vertical: tan(45) = 1, so at 2 m ahead the screen spans y in [-2, 2] and,
    // with aspect 2, x in [-4, 4]. (1, 0.5, 2) is a quarter of the half-width right and a
    // quarter of the half-height up: pixel (100 + 25, 50 + 12.5).
    const Camera c = cameraAtOrigin({200, 100}, 90.0f);
    expectVecNear(c.worldToScreenPoint({1.0f, 0.5f, 2.0f}), {125.0f, 62.5f, 2.0f}, 1e-3f);
    expectVecNear(c.worldToScreenPoint({0.0f, 0.0f, 5.0f}), {100.0f, 50.0f, 5.0f}, 1e-3f);
    // Bottom-left origin: a point low and to the left lands near pixel (0, 0).
    expectVecNear(c.worldToScreenPoint({-4.0f, -2.0f, 2.0f}), {0.0f, 0.0f, 2.0f}, 1e-3f);
}

TEST(Camera, PointBehindTheCameraHasNegativeDepth) {
    const Camera c = cameraAtOrigin({200, 100}, 60.0f);
    EXPECT_NEAR(c.worldToScreenPoint({0.0f, 0.0f, -3.0f}).z, -3.0f, 1e-4f);
}

TEST(Camera, LookingStraightDownPutsTheTargetInTheCentreAtItsDistance) {
    Camera c = cameraAtOrigin({640, 480}, 60.0f);
    c.position = {3.0f, 10.0f, -2.0f};
    c.lookAt({3.0f, 0.0f, -2.0f});
    expectVecNear(c.forward(), {0.0f, -1.0f, 0.0f}, 1e-5f);
    expectVecNear(c.worldToScreenPoint({3.0f, 0.0f, -2.0f}), {320.0f, 240.0f, 10.0f}, 1e-3f);
}

TEST(Camera, ScreenRayThroughTheCentrePointsAlongForward) {
    struct Case {
        glm::vec3 position, target;
        glm::ivec2 screen;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 1}, {1920, 1080}},
        {{0, 8, -10}, {0, 0, 0}, {1080, 1920}},
        {{5, 2, 5}, {-1, 1, 3}, {333, 777}},
    };
    for (const Case& k : cases) {
        Camera c = cameraAtOrigin(k.screen, 55.0f);
        c.nearClip = 0.5f;
        c.position = k.position;
        c.lookAt(k.target);
        const auto ray = c.screenPointToRay(glm::vec2(k.screen) * 0.5f);
        const glm::vec3 forward = glm::normalize(k.target - k.position);
        expectVecNear(ray.direction, forward, 1e-5f);
        expectVecNear(ray.origin, k.position + forward * 0.5f, 1e-4f);
    }
}

TEST(Camera, ScreenRayAndWorldToScreenAreInverses) {
    Camera c = cameraAtOrigin({1080, 1920}, 40.0f);
    c.position = {1.0f, 6.0f, -7.0f};
    c.lookAt({0.0f, 0.5f, 0.0f});
    for (const glm::vec2 pixel : {glm::vec2(0, 0), glm::vec2(1080, 1920), glm::vec2(100, 1500), glm::vec2(900, 20)}) {
        const glm::vec3 world = c.screenPointToRay(pixel).pointAt(12.0f);
        const glm::vec3 back = c.worldToScreenPoint(world);
        EXPECT_NEAR(back.x, pixel.x, 1e-2f);
        EXPECT_NEAR(back.y, pixel.y, 1e-2f);
    }
}

TEST(Camera, ProjectionMatricesAgreeWithWorldToScreen) {
    // The GL matrices and the CPU math must put a point on the same pixel (a mirrored view
    // matrix would flip x here).
    Camera c = cameraAtOrigin({800, 600}, 50.0f);
    c.position = {-2.0f, 3.0f, -6.0f};
    c.lookAt({1.0f, 0.0f, 2.0f});
    for (const glm::vec3 world : {glm::vec3(1, 0, 2), glm::vec3(3, 1, 4), glm::vec3(-1, 2, 1)}) {
        const glm::vec4 clip = c.viewProjectionMatrix() * glm::vec4(world, 1.0f);
        const glm::vec2 pixel = (glm::vec2(clip) / clip.w * 0.5f + 0.5f) * glm::vec2(800, 600);
        const glm::vec3 expected = c.worldToScreenPoint(world);
        EXPECT_NEAR(pixel.x, expected.x, 1e-2f);
        EXPECT_NEAR(pixel.y, expected.y, 1e-2f);
        EXPECT_GT(clip.w, 0.0f);
    }
    // +X is to the right of a camera with identity rotation.
    const Camera front = cameraAtOrigin({800, 600}, 50.0f);
    EXPECT_GT(front.worldToScreenPoint({1.0f, 0.0f, 5.0f}).x, 400.0f);
}

TEST(Camera, VerticalFieldOfViewIsKeptInPortraitAndLandscape) {
    struct Case {
        glm::ivec2 screen;
        float aspect;
    };
    for (const Case k : {Case{{1920, 1080}, 1920.0f / 1080.0f}, Case{{1080, 1920}, 1080.0f / 1920.0f}}) {
        const Camera c = cameraAtOrigin(k.screen, 60.0f);
        EXPECT_NEAR(c.aspect(), k.aspect, 1e-6f);
        const float t = std::tan(glm::radians(30.0f));
        // Top edge of the view at 10 m is always the top pixel row...
        EXPECT_NEAR(c.worldToScreenPoint({0.0f, 10.0f * t, 10.0f}).y, static_cast<float>(k.screen.y), 1e-2f);
        // ...while the side edge moves with the aspect.
        EXPECT_NEAR(c.worldToScreenPoint({10.0f * t * k.aspect, 0.0f, 10.0f}).x, static_cast<float>(k.screen.x), 1e-2f);
        const glm::mat4 p = c.projectionMatrix();
        EXPECT_NEAR(p[1][1] / p[0][0], k.aspect, 1e-5f);
    }
}

TEST(Camera, NonPositiveScreenSizeStaysFinite) {
    Camera c = cameraAtOrigin({0, -5}, 60.0f);
    EXPECT_EQ(c.screenSize(), glm::ivec2(1, 1));
    const glm::vec3 p = c.worldToScreenPoint({0.0f, 0.0f, 1.0f});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_TRUE(std::isfinite(c.screenPointToRay({0.5f, 0.5f}).direction.x));
}
