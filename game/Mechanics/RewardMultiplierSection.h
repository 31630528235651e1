#pragma once
// A bonus board at the end of a level: while the player (tagged "Player") stands in its trigger
// volume the stay time grows by the step time; after `thresholdStayTimeForCompletion` seconds
// the game ends as won and the count starts again at 0.

#include "engine/core/Component.h"
#include "Mechanics/RewardType.h"

namespace Mechanics {

class RewardMultiplierSection : public engine::Component {
public:
    RewardType typeOfReward = RewardType::Coins;
    float thresholdStayTimeForCompletion = 1.0f;  ///< seconds

    void onTriggerEnter(engine::Collider& other) override;
    void onTriggerStay(engine::Collider& other) override;

    float LapsedTimeOnSelf() const { return lapsedTimeOnSelf; }

private:
    void Accumulate(engine::Collider& other);

    float lapsedTimeOnSelf = 0.0f;  ///< seconds
};

}  // namespace Mechanics
