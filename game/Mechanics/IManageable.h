#pragma once
// Something a mechanic manager runs: it names the manager class that runs it.

#include <optional>
#include <typeindex>

namespace Mechanics {

class IManageable {
public:
    virtual ~IManageable() = default;
    /// The class of the manager that runs this; none when the class does not say.
    virtual std::optional<std::type_index> GetManagerType() const = 0;
};

}  // namespace Mechanics
