#pragma once
// Small builders for the bodies the physics tests use.

#include "engine/physics/PhysicsWorld.h"

#include <vector>

#include <glm/vec3.hpp>

namespace engine::physics::testing {

inline constexpr float kDt = kDefaultStep;  // seconds

inline BodyDef boxDef(glm::vec3 position, glm::vec3 halfExtents, BodyMotion motion = BodyMotion::Dynamic) {
    BodyDef def;
    def.shapes = {ShapeDef::box(halfExtents)};
    def.motion = motion;
    def.pose.position = position;
    return def;
}

inline BodyDef sphereDef(glm::vec3 position, float radius, BodyMotion motion = BodyMotion::Dynamic) {
    BodyDef def;
    def.shapes = {ShapeDef::sphere(radius)};
    def.motion = motion;
    def.pose.position = position;
    return def;
}

/// A static floor whose top face is at y = 0.
inline BodyId addFloor(PhysicsWorld& world, int layer = 0) {
    BodyDef def = boxDef({0.0f, -0.5f, 0.0f}, {50.0f, 0.5f, 50.0f}, BodyMotion::Static);
    def.layer = layer;
    return world.createBody(def);
}

inline void stepTimes(PhysicsWorld& world, int steps) {
    for (int i = 0; i < steps; ++i) world.step(kDt);
}

/// Events of the last step that involve both bodies (in either order) in the given phase.
inline int countEvents(const PhysicsWorld& world, BodyId x, BodyId y, ContactPhase phase) {
    int count = 0;
    for (const ContactEvent& e : world.contactEvents()) {
        const bool pair = (e.bodyA == x && e.bodyB == y) || (e.bodyA == y && e.bodyB == x);
        if (pair && e.phase == phase) ++count;
    }
    return count;
}

}  // namespace engine::physics::testing
