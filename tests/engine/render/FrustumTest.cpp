#include "engine/render/Camera.h"
#include "engine/render/Frustum.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

using namespace engine::render;

TEST(Frustum, KeepsWhatTouchesTheViewAndDropsWhatLiesWhollyOutside) {
    Camera camera;
    camera.position = {0.0f, 0.0f, 0.0f};  // looking along +z
    camera.verticalFovDegrees = 90.0f;
    camera.nearClip = 0.5f;
    camera.farClip = 100.0f;
    camera.setScreenSize({100, 100});
    const Frustum frustum(camera.viewProjectionMatrix());
    struct Case {
        glm::vec3 centre;
        float radius;
        bool kept;
    };
    const Case cases[] = {
        {{0, 0, 10}, 1.0f, true},      // straight ahead
        {{0, 0, -10}, 1.0f, false},    // behind
        {{0, 0, -0.3f}, 1.0f, true},   // behind but reaching past the near plane
        {{0, 0, 102}, 1.0f, false},    // beyond the far plane
        {{0, 0, 100.5f}, 1.0f, true},  // straddling it
        {{12, 0, 10}, 1.0f, false},    // beside the 45-degree side plane
        {{10.5f, 0, 10}, 1.0f, true},  // its sphere crosses the side plane
        {{0, -12, 10}, 1.0f, false},   // below
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frustum.intersectsSphere(c.centre, c.radius), c.kept)
            << c.centre.x << ", " << c.centre.y << ", " << c.centre.z;
    }
    // Mesh bounds take the model's largest scale: a unit box stretched 30 times along x.
    const Bounds unit{glm::vec3(-0.5f), glm::vec3(0.5f)};
    const glm::mat4 stretched = glm::scale(glm::translate(glm::mat4(1.0f), {20, 0, 10}), {30, 1, 1});
    EXPECT_TRUE(frustum.intersectsBounds(unit, stretched));
    EXPECT_FALSE(frustum.intersectsBounds(unit, glm::translate(glm::mat4(1.0f), {20, 0, 10})));
}
