#pragma once
// Screen-edge markers pointing at fighters that are off screen. Before its first frame it makes
// one marker (from enemyMarkerPrefab, under the HUD screen) per fighter standing at that moment
// (the session's players); fighters added later get none. Every frame marker i
// follows fighter i of the list; a marker past the end of the list is deactivated.
//
// Placement, in screen pixels (origin bottom-left): a fighter on screen has its marker hidden;
// otherwise the line from the player's screen point P to the fighter's T is cut with the border
// inset 50 px (left or right side by T's half of the screen first, then bottom or top), the
// marker is put there and turned by the angle from the screen's right to P->T (degrees,
// counter-clockwise). The marker's arrow points along its local right. UI rectangles are drawn
// unrotated, so the turn is also shown by moving the marker's children that are pinned to one
// point of it (an arrow tip at its right edge) round its centre by the same angle.

#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"

namespace engine {
class SceneObject;
}
namespace GameFramework::EC {
class Entity;
}

class EnemyDrawer : public engine::Component {
public:
    /// Pixels between the screen edge and the markers' border.
    static constexpr float kBorderInset = 50.0f;

    std::shared_ptr<const engine::Template> enemyMarkerPrefab;  ///< one marker; set in the scene
    std::vector<engine::Ref<engine::SceneObject>> markerList;  ///< the markers it made, in fighter order

    struct MarkerPlacement {
        glm::vec2 point;     ///< pixels, bottom-left origin
        float angleDegrees;  ///< from the screen's right to P->T, counter-clockwise positive
    };
    /// Where the marker for a fighter at screen point `target` goes, seen from the player at
    /// `player`, on a screen of `screenSize` pixels; none when the marker is hidden.
    static std::optional<MarkerPlacement> PlaceMarker(glm::vec2 target, glm::vec2 player, glm::vec2 screenSize);

    void onStart() override;
    void onFrame() override;

private:
    void FollowFighter(engine::SceneObject& marker, const GameFramework::EC::Entity& fighter,
                       const glm::vec3& playerPosition);
    void TurnPinnedChildren(engine::SceneObject& marker, float angleDegrees) const;

    /// The template's anchor of each child of a marker that is pinned to one point (NaN: not pinned).
    std::vector<glm::vec2> pinnedChildAnchors;};
