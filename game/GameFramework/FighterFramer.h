#pragma once
// Keeps every standing fighter in the view: the object this component sits on moves to the centre
// of the fighters the match still has (FightingRoster), and the virtual camera that follows and
// looks at it backs off along its follow offset until they all fit, with room for the HUD.
//
// The camera's follow offset keeps its direction; only its length changes, within
// [minDistance, maxDistance]. Past maxDistance the fighters far from the centre may leave the
// view: a match never spreads that wide on the shipped arenas, and a camera that drew back any
// further would make the fighters too small to read on a phone.
//
// Fitting, for a view with vertical field of view v and aspect a (the rendering camera's, so a
// landscape window frames wider than a portrait one): a fighter at (x, y) across the view and z
// along it, seen from distance d, fits when |x| <= (d + z) * tan(h/2) * viewFill and likewise
// for y with v, where h is the horizontal field of view. Each fighter gives the smallest d that
// fits it; the camera takes the largest. Position and distance ease towards their goals with
// `smoothTime` (scaled time: a paused game keeps its view). With no standing fighter the object
// stays where it is.
//
// Data: { "type": "FighterFramer", "virtualCamera": "/Cameras/Overview", "view": "/Main Camera",
//         "minDistance": 9, "maxDistance": 18, "viewFill": 0.6 }

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class TypeRegistry;
}
namespace engine::camera {
class VirtualCamera;
}
namespace engine::render {
class CameraComponent;
}
namespace GameFramework::EC {
class Entity;
}

namespace GameFramework {

class FighterFramer : public engine::Component {
public:
    engine::Ref<engine::camera::VirtualCamera> virtualCamera;  ///< follows and looks at this object
    engine::Ref<engine::render::CameraComponent> view;         ///< the rendering camera (aspect)
    float minDistance = 9.0f;   ///< metres from the centre, > 0
    float maxDistance = 18.0f;  ///< metres, >= minDistance
    float viewFill = 0.6f;      ///< share of each half of the view the fighters may use, (0, 1]
    float headHeight = 1.8f;    ///< metres above a fighter's origin that must be in view too
    float smoothTime = 0.35f;   ///< seconds to close about two thirds of the way; 0 snaps

    void onStart() override;
    void onAfterFrame() override;

    /// The follow-offset length that fits every fighter in `fighters` around `centre` (clamped).
    float FittingDistance(const std::vector<glm::vec3>& fighters, glm::vec3 centre) const;

private:
    glm::vec3 direction_{0.0f, 0.789f, -0.614f};  // unit, from the centre towards the camera
    std::vector<EC::Entity*> standing_;             // scratch, reserved once
    std::vector<glm::vec3> points_;                 // scratch, reserved once
};

/// Registers FighterFramer for designer data, with the checks on its distances and fill.
void registerFighterFramerTypes(engine::TypeRegistry& registry);

}  // namespace GameFramework
