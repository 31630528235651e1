#pragma once
// A trigger volume in a level that reacts to whatever enters, stays in (every physics step) or
// leaves it: it tells onPOIActivated, then runs each of its infos in list order (see POIInfo).
// The scene object needs a trigger collider.

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "GameFramework/POI/POIInfo.h"

namespace engine {
class Collider;
class SceneObject;
}  // namespace engine

namespace GameFramework::POI {

class PointOfInterest : public engine::Component {
public:
    using OnPOIActivated = engine::Delegate<>;

    std::vector<POIInfo> pointOfInterestInfos;
    OnPOIActivated onPOIActivated;

    std::vector<POIInfo>& PointOfInterestInfos() { return pointOfInterestInfos; }

    void HandlePOI(engine::SceneObject* target, TriggerType triggerType);
    /// Bound in data to particle hits: the CallEvent infos only.
    void HandlePOIParticle();

    void onCreate() override;
    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;
    void onTriggerExit(engine::Collider& other) override;
};

}  // namespace GameFramework::POI
