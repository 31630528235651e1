#pragma once
// What a mechanic hands back when it ends. Concrete mechanics derive their own results and the
// receiver casts to the one it expects.

#include <memory>

namespace Mechanics {

class BaseMechanicResult {
public:
    virtual ~BaseMechanicResult() = default;
};

using MechanicResultPtr = std::shared_ptr<BaseMechanicResult>;

}  // namespace Mechanics
