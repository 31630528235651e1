/*
 * Builds a group of sub-managers, linking each manager to its parent and group index while
 * checking that the group can run.
 */
#include "Mechanics/SubManagerDefinition.h"

#include "Mechanics/BaseMechanicManager.h"

namespace Mechanics {

SubManagerDefinition::SubManagerDefinition(std::vector<SubManagerInfoPtr> list, bool parallel, BaseMechanicManager* parent,
                                           int32_t index)
    : subManagers(std::move(list)), parallelExecution(parallel) {
    isDefinitionValid = !subManagers.empty();
    // Linking precedes the validity check, so a manager without a definition is still linked; with
    // a null second entry of three, the third is not.
    for (const SubManagerInfoPtr& entry : subManagers) {
        if (entry) {
            if (BaseMechanicManager* manager = entry->managerRef.get()) {
                manager->SetParentManager(parent);
                manager->SetSubManagerDefinitionIndex(index);
            }
        }
        if (!entry || !entry->isSubManagerValid) {
            isDefinitionValid = false;
            break;
        }
    }
}

}  // namespace Mechanics
