#pragma once
// One sub-manager of a mechanic manager: the manager and the definition it runs with. Held
// shared, so the parent's list, the launch callback and the sub-manager's own back reference
// all name the same entry (entries are told apart by identity).

#include <memory>

#include "engine/core/Ref.h"
#include "Mechanics/BaseMechanicDefinition.h"

namespace Mechanics {

class BaseMechanicManager;

struct SubManagerInfo {
    engine::Ref<BaseMechanicManager> managerRef;
    MechanicDefinitionPtr definitionRef;
    bool isSubManagerValid = false;

    SubManagerInfo() = default;
    /// Valid when the manager exists; it then sets itself up from its own definitions.
    explicit SubManagerInfo(BaseMechanicManager* manager);
    /// Valid when both exist; the manager is then marked as a sub-manager.
    SubManagerInfo(BaseMechanicManager* manager, MechanicDefinitionPtr definition);
};

using SubManagerInfoPtr = std::shared_ptr<SubManagerInfo>;

}  // namespace Mechanics
