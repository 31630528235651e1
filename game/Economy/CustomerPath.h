#pragma once
// The way a walk-in customer goes from one point to another: along the navigation mesh's path
// over the area "Walkable" when the world has a mesh that connects both ends, otherwise in a
// straight line. The path starts and ends exactly at the asked points; its height runs linearly
// from the start's to the end's along the way, so a customer's feet stay where its template
// puts them whatever height the mesh surface was baked at.

#include <vector>

#include <glm/vec3.hpp>

namespace engine {
class World;
}

class CustomerPath {
public:
    /// Plans from `from` to `to` in `world`, reusing this path's corner storage.
    void Plan(engine::World& world, const glm::vec3& from, const glm::vec3& to);

    /// Metres along the path.
    float Length() const { return length; }
    /// The point at `fraction` (clamped to 0..1) of the length; `heading` gets the direction of
    /// the segment it lies on (horizontal, unit length, zero for a path of no length).
    glm::vec3 PointAt(float fraction, glm::vec3& heading) const;
    /// Corners from the start to the end (two for a straight walk).
    const std::vector<glm::vec3>& Corners() const { return corners; }

private:
    void Straight(const glm::vec3& from, const glm::vec3& to);
    void Measure();

    std::vector<glm::vec3> corners;
    std::vector<float> cumulative;  ///< metres along the path at each corner
    float length = 0.0f;
};
