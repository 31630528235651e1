#include "Mechanics/BaseMechanicDefinition.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "GameFramework/Core/TypeNames.h"

namespace Mechanics {

std::optional<std::type_index> BaseMechanicDefinition::GetManagerType() const {
    engine::log::error("GetManagerType not implemented in " + GameFramework::TypeName(std::type_index(typeid(*this))));
    return std::nullopt;
}

void BaseMechanicDefinition::EvaluateReferences(const std::string& errorSuffix) {
    const engine::TypeRegistry& registry = engine::TypeRegistry::instance();
    const std::type_index type(typeid(*this));
    const std::string owner = GameFramework::TypeFullName(type);
    // Base classes first, as their fields come first in declaration order. The checks take the
    // object as the registry's data-object root.
    std::vector<const engine::TypeInfo*> chain;
    for (const engine::TypeInfo* t = registry.find(type); t; t = t->baseType()) chain.insert(chain.begin(), t);
    void* self = static_cast<engine::DataObject*>(this);
    for (const engine::TypeInfo* t : chain)
        for (const engine::FieldInfo& field : t->fields)
            if (field.check) field.check(self, owner, errorSuffix);
    OnEvaluateReferences(errorSuffix);
}

}  // namespace Mechanics
