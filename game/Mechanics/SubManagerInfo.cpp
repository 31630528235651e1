/*
 * Pairs a manager with its definition and records whether the pair can be used.
 */
#include "Mechanics/SubManagerInfo.h"

#include "Mechanics/BaseMechanicManager.h"

namespace Mechanics {

SubManagerInfo::SubManagerInfo(BaseMechanicManager* manager) : managerRef(manager), isSubManagerValid(manager != nullptr) {}

SubManagerInfo::SubManagerInfo(BaseMechanicManager* manager, MechanicDefinitionPtr definition)
    : managerRef(manager), definitionRef(std::move(definition)) {
    // Tests the member, since the parameter `definition` has already been moved from.
    isSubManagerValid = manager != nullptr && definitionRef != nullptr;
    if (isSubManagerValid) manager->SetIsASubManager(true);
}

}  // namespace Mechanics
