#pragma once
// A ribbon through a list of points, turned to face the camera (aim lines, trails, rope).
//
// Data: { "type": "LineRenderer", "points": [[0, 0, 0], [0, 1, 2]], "useWorldSpace": false,
//         "width": 0.05, "color": "#FFFFFF" }

#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <span>
#include <vector>

namespace engine::render {

class LineRenderer : public Component {
public:
    std::vector<glm::vec3> points;  ///< metres; fewer than 2 draws nothing
    bool useWorldSpace = true;      ///< false: points are in this object's space and move with it
    float width = 0.1f;             ///< metres, > 0
    glm::vec4 color{1.0f};          ///< linear RGBA, 0..1

    void onEnable() override;
    void onDisable() override;

    void setPoints(std::span<const glm::vec3> newPoints) { points.assign(newPoints.begin(), newPoints.end()); }
    /// Moves one point; an index outside the list is logged and ignored.
    void setPoint(int index, const glm::vec3& point);
    int pointCount() const { return static_cast<int>(points.size()); }
};

}  // namespace engine::render
