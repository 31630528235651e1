#pragma once
// Hides the target's active children and shows a merged object in their place.

#include <memory>
#include <vector>

#include "GameFramework/Effectors/BaseEffectorProperty.h"
#include "engine/core/Template.h"

namespace GameFramework::Effectors {

class Merger : public BaseEffectorProperty {
public:
    /// The merge happens only when one of these carries the effector object's name.
    std::vector<engine::Ref<engine::SceneObject>> objectsAllowedToBeMerged;
    std::shared_ptr<const engine::Template> finalMergedObject;

    void OnModifyProperty() override;
};

}  // namespace GameFramework::Effectors
