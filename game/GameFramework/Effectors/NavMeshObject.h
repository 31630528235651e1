#pragma once
// Walks an object forward: on the navigation mesh through its agent, or without one by keeping
// it positionAdjustmentDistance short of whatever lies ahead.

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class NavMeshAgent;
}

namespace GameFramework::Effectors {

class NavMeshObject : public engine::Component {
public:
    float positionAdjustmentDistance = 0.5f;  ///< metres
    bool useNavMesh = true;
    engine::Ref<engine::NavMeshAgent> navMeshAgent;  ///< found on this object before the first frame

    void onStart() override;
    void onFrame() override;
};

}  // namespace GameFramework::Effectors
