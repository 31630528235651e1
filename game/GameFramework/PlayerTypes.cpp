/*
 * Describes the player controllers, checkpoints and bonus sections to the type registry, so that
 * designer data can fill their fields and call their methods by name. PlayerController comes
 * first, and the derived controllers name it as their base. The bonus section enumerations and
 * record come before the component whose fields are built from them.
 */
#include "GameFramework/PlayerTypes.h"

#include "GameFramework/BonusSection.h"
#include "GameFramework/Checkpoint.h"
#include "GameFramework/EC/Presentation/AnimationComponent.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Fighting/FightingComponent1.h"
#include "GameFramework/IdleArcadeController.h"
#include "GameFramework/POI/PointOfInterest.h"
#include "GameFramework/PlayerController.h"
#include "engine/core/Template.h"
#include "engine/core/TypeRegistry.h"

namespace GameFramework {

void RegisterPlayerTypes(engine::TypeRegistry& r) {
    // The strings are the names that data uses, so renaming a C++ member must leave its string as
    // it is. visualFunds is left out because onCreate and onStart derive it from funds.
    r.component<PlayerController>("PlayerController")
        .fullName("GameFramework.PlayerController")
        .field("entity", &PlayerController::entity)
        .field("funds", &PlayerController::funds)
        .field("defaultFunds", &PlayerController::defaultFunds)
        .field("serializeFunds", &PlayerController::serializeFunds)
        .field("playHapticsOnFundsChange", &PlayerController::playHapticsOnFundsChange)
        .method("AddFunds", &PlayerController::AddFunds)
        .method("DeductFunds", &PlayerController::DeductFunds);
    // The second argument names the base entry, so only the fields this controller adds are
    // listed.
    r.component<IdleArcadeController>("IdleArcadeController", "PlayerController")
        .fullName("GameFramework.IdleArcadeController")
        .field("animationComponent", &IdleArcadeController::animationComponent)
        .field("fightingComponent", &IdleArcadeController::fightingComponent)
        .field("stack", &IdleArcadeController::stack);
    // The next two controllers add no members of their own; they are registered so that data can
    // create them under their own names.
    r.component<SimulationController>("SimulationController", "PlayerController")
        .fullName("GameFramework.SimulationController");
    r.component<RunnerController>("RunnerController", "PlayerController").fullName("GameFramework.RunnerController");

    // The methods are registered so that hooks set up in data can reach them by name.
    r.component<Checkpoint>("Checkpoint")
        .fullName("GameFramework.Checkpoint")
        .field("checkpointRespawnTransform", &Checkpoint::checkpointRespawnTransform)
        .field("connectedPOI", &Checkpoint::connectedPOI)
        .field("onRespawn", &Checkpoint::onRespawn)
        .method("ActivateCheckpoint", &Checkpoint::ActivateCheckpoint)
        .method("Activate", &Checkpoint::Activate)
        .method("DeactivateCheckpoint", &Checkpoint::DeactivateCheckpoint);

    // In these three enumerations the text is the name used in data and the number is the
    // enumerator's value. Reordering the C++ enumerators without changing the numbers here would
    // make the two disagree.
    r.enumeration<BonusSectionOrder>("BonusSectionOrder", {{"Sequential", 0}, {"Random", 1}});
    r.enumeration<BonusSectionType>(
        "BonusSectionType",
        {{"RewardMultiplierBoard", 0}, {"SeparateChallenge", 1}, {"ThreeKeysAndAChest", 2}, {"GradualUnlockable", 3}});
    r.enumeration<BonusSectionPlacement>("BonusSectionPlacement",
                                         {{"EndOfEveryLevel", 0}, {"AfterCertainNumberOfLevels", 1}});
    // Describes one entry of informationOnBonusSections. It is a plain record, with no full name
    // or methods, because it lives inside the component.
    r.record<BonusSectionInformation>("BonusSectionInformation")
        .field("typeOfBonusSection", &BonusSectionInformation::typeOfBonusSection)
        .field("placementOfBonusSection", &BonusSectionInformation::placementOfBonusSection)
        .field("durationBetweenLevels", &BonusSectionInformation::durationBetweenLevels);
    r.component<BonusSection>("BonusSection")
        .fullName("GameFramework.BonusSection")
        .field("orderOfApperanceOfBonusSections", &BonusSection::orderOfApperanceOfBonusSections)
        .field("informationOnBonusSections", &BonusSection::informationOnBonusSections)
        .field("rewardMultiplierBoard", &BonusSection::rewardMultiplierBoard)
        .field("rewardMultiplierBoardTransform", &BonusSection::rewardMultiplierBoardTransform)
        .field("turnOffSequentialWarning", &BonusSection::turnOffSequentialWarning)
        .method("CheckSections", &BonusSection::CheckSections);
}

}  // namespace GameFramework
