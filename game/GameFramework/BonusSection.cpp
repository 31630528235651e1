/*
 * Picks and runs bonus content for a level number. CheckSections filters the designer's list
 * through Qualifies and passes the chosen entries to RunSection, which acts on the section type
 * alone and does not test the placement again. Calling RunSection directly therefore skips the
 * level rule. Missing references are logged and end that section without affecting the others.
 */
#include "GameFramework/BonusSection.h"

#include <string>

#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/UI/UIManager.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace GameFramework {

bool BonusSection::Qualifies(const BonusSectionInformation& info, int levelNumber) {
    switch (info.placementOfBonusSection) {
        case BonusSectionPlacement::EndOfEveryLevel:
            return true;
        case BonusSectionPlacement::AfterCertainNumberOfLevels: {
            // 64-bit: INT32_MIN % -1 would overflow.
            const int64_t duration = info.durationBetweenLevels;
            // The level divides the duration, not the other way round. With a duration of 6, level
            // 3 gives 6 % 3 = 0 and qualifies, while level 4 gives 2 and does not; a level above a
            // positive duration leaves the duration itself as remainder. Level 0 is split off
            // because dividing by it is undefined.
            const int64_t remainder = levelNumber == 0 ? duration : duration % int64_t{levelNumber};
            return remainder == 0;
        }
    }
    // Reached only by a placement value outside the enumerators, which then never qualifies.
    return false;
}

void BonusSection::CheckSections(int levelNumber) {
    if (orderOfApperanceOfBonusSections == BonusSectionOrder::Sequential) {
        // Logged on every sequential call, even when no section turns out to qualify.
        if (!turnOffSequentialWarning)
            engine::log::warning(
                "You have chosen Sequential Order for the Bonus Sections. ALL SECTIONS that satisfy the relevant "
                "conditions will be EXECUTED in this case!!!");
        // By index: a running section may create objects, never edit this list, but a copy of
        // the element keeps the call safe even so.
        for (size_t i = 0; i < informationOnBonusSections.size(); ++i) {
            const BonusSectionInformation info = informationOnBonusSections[i];
            if (Qualifies(info, levelNumber)) RunSection(info);
        }
        return;
    }

    // A uniform draw among the qualifying sections: the same distribution as drawing indices
    // until one qualifies, but it ends when none does.
    qualifyingScratch_.clear();
    // Keeps indices into the designer list rather than copies; the vector is a member so its
    // storage is reused by later calls.
    for (size_t i = 0; i < informationOnBonusSections.size(); ++i)
        if (Qualifies(informationOnBonusSections[i], levelNumber)) qualifyingScratch_.push_back(static_cast<int>(i));
    if (qualifyingScratch_.empty()) {
        engine::log::warning("No bonus section qualifies for level " + std::to_string(levelNumber) +
                             "; none is run. In BonusSection " + sceneObject().name() + ".");
        return;
    }
    // Relies on the upper bound being exclusive: with three qualifying sections the draw must give
    // 0, 1 or 2. The empty case has to be gone by now, as it offers no index to draw.
    const int pick = qualifyingScratch_[engine::random().range(0, static_cast<int>(qualifyingScratch_.size()))];
    RunSection(informationOnBonusSections[pick]);
}

void BonusSection::RunSection(const BonusSectionInformation& info) {
    switch (info.typeOfBonusSection) {
        case BonusSectionType::RewardMultiplierBoard: {
            engine::SceneObject* at = rewardMultiplierBoardTransform.get();
            // Both references are needed; when both are missing, the message names only the
            // template.
            if (!rewardMultiplierBoard || !at) {
                engine::log::error(std::string("Cannot create the reward multiplier board: ") +
                                   (!rewardMultiplierBoard ? "'rewardMultiplierBoard'" : "'rewardMultiplierBoardTransform'") +
                                   " is not set. In BonusSection " + sceneObject().name() + ".");
                return;
            }
            // The created board is not remembered here, so running the section twice places two
            // boards.
            world().instantiate(*rewardMultiplierBoard, at->transform().position(), at->transform().rotation());
            return;
        }
        case BonusSectionType::ThreeKeysAndAChest: {
            LevelManager* level = GameManager::Level();
            if (!level) {
                engine::log::error("Cannot ask for the treasure screen: no level manager. In BonusSection " +
                                   sceneObject().name() + ".");
                return;
            }
            // Only sets a request on the UI manager. A level without one is passed over silently,
            // unlike a missing level manager.
            if (UI::UIManager* ui = level->UI()) ui->SetNeedTreasureCanvasAtEndOfLevel(true);
            return;
        }
        // These types still count as qualifying, so a random draw can land on one and the level
        // then gets no bonus action.
        case BonusSectionType::SeparateChallenge:
        case BonusSectionType::GradualUnlockable:
            return;
    }
}

}  // namespace GameFramework
