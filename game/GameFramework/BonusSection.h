#pragma once
// End-of-level bonus content: from a list of candidate sections, CheckSections(levelNumber) runs
// those whose placement fits the level, either all of them in list order (Sequential) or one
// drawn at random among them (Random).
//
// A section placed AfterCertainNumberOfLevels qualifies when durationBetweenLevels modulo the
// level number is 0 (level 0 counts as remainder durationBetweenLevels): with 3, levels 1 and 3
// qualify, 2 and 6 do not.
//
// Running a section: RewardMultiplierBoard creates the board template at the board transform;
// ThreeKeysAndAChest asks the UI manager for the treasure screen at the end of the level;
// SeparateChallenge and GradualUnlockable have no behaviour of their own.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine {
class Template;
}

namespace GameFramework {

enum class BonusSectionOrder { Sequential = 0, Random = 1 };
enum class BonusSectionType { RewardMultiplierBoard = 0, SeparateChallenge = 1, ThreeKeysAndAChest = 2, GradualUnlockable = 3 };
enum class BonusSectionPlacement { EndOfEveryLevel = 0, AfterCertainNumberOfLevels = 1 };

struct BonusSectionInformation {
    BonusSectionType typeOfBonusSection = BonusSectionType::RewardMultiplierBoard;
    BonusSectionPlacement placementOfBonusSection = BonusSectionPlacement::EndOfEveryLevel;
    int32_t durationBetweenLevels = 3;  ///< levels; see the qualifying rule above
};

class BonusSection : public engine::Component {
public:
    // ---- Designer data ---------------------------------------------------------------------
    BonusSectionOrder orderOfApperanceOfBonusSections = BonusSectionOrder::Sequential;
    std::vector<BonusSectionInformation> informationOnBonusSections;
    std::shared_ptr<const engine::Template> rewardMultiplierBoard;
    engine::Ref<engine::SceneObject> rewardMultiplierBoardTransform;
    bool turnOffSequentialWarning = false;

    // ---- Operations ------------------------------------------------------------------------
    /// Runs the qualifying sections for `levelNumber` (designer-bound).
    void CheckSections(int levelNumber);
    /// Whether `info` qualifies at `levelNumber`.
    static bool Qualifies(const BonusSectionInformation& info, int levelNumber);
    /// Runs one section's behaviour.
    void RunSection(const BonusSectionInformation& info);

private:
    std::vector<int> qualifyingScratch_;
};

}  // namespace GameFramework
