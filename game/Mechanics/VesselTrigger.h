#pragma once
// The glass's trigger volume: it reports what arrives to the drink steps. An "Ice Cube" that
// belongs to the ice step is taken once (its input switched off, the step told, the next cube's
// input switched on); a "Garnish" resolves the garnish step. Every arrival but a cube already
// taken fires onTriggerEnt.
//
// Only the ice step's own cubes count: a cube of another glass, or any "Ice Cube" while no ice
// step is set, is reported and left alone, so it can neither be parented into this glass nor
// counted. After the last cube of the list there is no next cube to switch on.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"
#include "engine/core/SceneObject.h"
#include "Mechanics/PutGarnish.h"
#include "Mechanics/PutIce.h"

namespace Mechanics {

class VesselTrigger : public engine::Component {
public:
    static constexpr const char* kIceCubeTag = "Ice Cube";
    static constexpr const char* kGarnishTag = "Garnish";

    engine::Ref<PutIce> pi;
    engine::Ref<PutGarnish> pg;
    engine::EventHook<> onTriggerEnt;

    void onTriggerEnter(engine::Collider& other) override;

    const std::vector<engine::Ref<engine::SceneObject>>& CubesPresent() const { return cubesPresent; }
    bool IsPresent(const engine::SceneObject& cube) const;

private:
    void TakeIceCube(engine::SceneObject& cube);
    bool IsOwnIceCube(const engine::SceneObject& cube) const;

    std::vector<engine::Ref<engine::SceneObject>> cubesPresent;
};

}  // namespace Mechanics
