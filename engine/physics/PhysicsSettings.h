#pragma once
// Project physics settings as a component of a start-up scene object:
//   { "type": "PhysicsSettings", "gravity": [0, -9.81, 0],
//     "ignoredLayerPairs": [["Fighter", "Pickup"], ["Projectile", "Projectile"]] }
// Applied to the world's PhysicsSystem when enabled. Pairs not listed collide (the UI layer
// collides with nothing by default).

#include <vector>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/LoadContext.h"
#include "engine/physics/LayerMask.h"

namespace engine {

class PhysicsSystem;

/// Two layers by index (names in data).
struct LayerPair {
    int a = -1;
    int b = -1;
};
/// Reads ["LayerA", "LayerB"]; an unknown name is an error naming it.
bool readField(const Json& j, LayerPair& value, LoadContext& ctx);

namespace physics {
/// Reads a list of layer names (["Floor", "Fighter"]) or a bit mask integer; an unknown name
/// is an error naming it.
bool readField(const Json& j, LayerMask& value, LoadContext& ctx);
}  // namespace physics

class PhysicsSettings : public Component {
public:
    glm::vec3 gravity{0.0f, -9.81f, 0.0f};  // m/s²
    bool triggersDetectTriggers = false;
    std::vector<LayerPair> ignoredLayerPairs;

    void apply(PhysicsSystem& system) const;
    void onEnable() override;
};

}  // namespace engine
