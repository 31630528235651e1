#pragma once
// Populates the target with copies laid out on rings around it; only ever adds. The copies are
// of objectToSpawn or, with keepSpawnedAndTargetObjectSame, clones of the target itself: each
// clone is the target as it was before this multiplication (its children included, the clones
// made so far left out, so the copies do not nest ever deeper), independent of it from then on.

#include <memory>

#include "GameFramework/Effectors/BaseEffectorProperty.h"
#include "GameFramework/Effectors/EffectorType.h"
#include "engine/core/Template.h"

namespace GameFramework::Effectors {

class Multiplier : public BaseEffectorProperty {
public:
    EffectorType effectorType = EffectorType::PositiveEffect;
    bool keepSpawnedAndTargetObjectSame = false;
    std::shared_ptr<const engine::Template> objectToSpawn;
    bool isMultiplier = false;
    int multiplierNumber = 5;
    int additiveNumber = 10;
    float radiusOfFirstCircle = 5.0f;         ///< metres, > 0
    float distanceBetweenCircles = 2.0f;      ///< metres between rings
    float positionAdjustmentDistance = 0.5f;  ///< metres searched for a navigation-mesh point
    bool useNavMesh = true;

    /// The wanted child count N for `children` current children.
    int WantedCount(int children) const;

    void OnModifyProperty() override;
};

}  // namespace GameFramework::Effectors
