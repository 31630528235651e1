#pragma once
// The designer's description of one run of a mechanic. Concrete definitions are archetype
// entries in data ({"type": "<definition>", ...fields}) and name their manager through
// GetManagerType. Definitions are shared: the manager that runs one keeps it alive while it runs,
// whoever handed it over.

#include <memory>
#include <string>
#include <type_traits>

#include "engine/core/DataObject.h"
#include "engine/core/FieldReaders.h"
#include "Mechanics/IManageable.h"

namespace Mechanics {

class BaseMechanicDefinition : public engine::DataObject, public IManageable {
public:
    /// The base knows no manager: logs "GetManagerType not implemented in <class>" and fails.
    std::optional<std::type_index> GetManagerType() const override;

    /// Runs the reference checker over this definition's checked fields (owner: the type's full
    /// name), then OnEvaluateReferences.
    void EvaluateReferences(const std::string& errorSuffix);

    virtual void OnEvaluateReferences(const std::string& /*errorSuffix*/) {}
};

using MechanicDefinitionPtr = std::shared_ptr<BaseMechanicDefinition>;

/// Definitions held shared, read from an archetype entry.
template <class T>
    requires std::is_base_of_v<BaseMechanicDefinition, T>
bool readField(const engine::Json& j, std::shared_ptr<T>& value, engine::LoadContext& ctx) {
    std::unique_ptr<T> owned;
    if (!engine::readField(j, owned, ctx)) return false;
    value = std::move(owned);
    return true;
}

}  // namespace Mechanics
