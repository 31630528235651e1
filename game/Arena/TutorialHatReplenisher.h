#pragma once
// Puts the practice hat back: 1.5 s after its pickup has been picked, a new pickup from
// tutorialHatPickupPrefab appears at the same pose and becomes the one watched.

#include <memory>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

namespace engine {
class Template;
}
class PropPickup;

class TutorialHatReplenisher : public engine::Component {
public:
    static constexpr float kReplenishDelay = 1.5f;  ///< seconds, scaled time

    std::shared_ptr<const engine::Template> tutorialHatPickupPrefab;
    /// The pickup lying now (set in data to the one placed in the scene).
    engine::Ref<PropPickup> currentHatPickup;

    void onCreate() override;

private:
    void Watch(PropPickup& pickup);
    void OnPicked(PropPickup* pickup);
    engine::Routine Replenish(glm::vec3 position, glm::quat rotation);

    engine::SubscriptionId subscription = 0;
};
