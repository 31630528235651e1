/*
 * Turns the mound to a random yaw, keeping its pitch and roll, and schedules its removal; a
 * negative destroyTime counts as zero.
 */
#include "Arena/DirtMound.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

void DirtMound::onCreate() {
    glm::vec3 euler = transform().eulerAngles();
    euler.y = engine::random().range(0.0f, 360.0f);  // degrees, through the world's seeded generator
    transform().setEulerAngles(euler);
    world().destroy(&sceneObject(), std::max(destroyTime, 0.0f));
}
