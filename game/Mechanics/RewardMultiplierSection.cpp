/*
 * Sums the step times of the trigger's enter and stay calls for the player and ends the game as
 * won at the threshold.
 */
#include "Mechanics/RewardMultiplierSection.h"

#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "GameFramework/GameManager.h"

namespace Mechanics {

void RewardMultiplierSection::onTriggerEnter(engine::Collider& other) { Accumulate(other); }
void RewardMultiplierSection::onTriggerStay(engine::Collider& other) { Accumulate(other); }

void RewardMultiplierSection::Accumulate(engine::Collider& other) {
    if (other.sceneObject().tag() != "Player") return;
    lapsedTimeOnSelf += world().time().deltaTime;
    // With a threshold of 1 second and steps of 0.25, the fourth counted call gets past this line.
    if (lapsedTimeOnSelf < thresholdStayTimeForCompletion) return;
    GameFramework::GameManager::EndGame(true);
    lapsedTimeOnSelf = 0.0f;
}

}  // namespace Mechanics
