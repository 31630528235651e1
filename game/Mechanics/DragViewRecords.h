#pragma once
// The data of a drag view: the definition a DragViewManager runs (the camera the player drags
// around) and its (empty) result.

#include <optional>
#include <typeindex>

#include "engine/core/Ref.h"
#include "Mechanics/BaseMechanicDefinition.h"
#include "Mechanics/BaseMechanicResult.h"

namespace engine::camera {
class VirtualCamera;
}

namespace Mechanics {

class DragViewDefinition : public BaseMechanicDefinition {
public:
    engine::Ref<engine::camera::VirtualCamera> dragViewCamera;
    std::optional<std::type_index> GetManagerType() const override;
};

class DragViewResult : public BaseMechanicResult {};

}  // namespace Mechanics
