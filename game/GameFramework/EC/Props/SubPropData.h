#pragma once
#include <memory>

#include "engine/core/Template.h"
#include "GameFramework/EC/Props/BasePropData.h"
#include "GameFramework/EC/Core/GameObjectPath.h"

namespace GameFramework::EC {

/// An extra object a prop brings to its wearer (an axe in the hand for a hat that throws axes).
struct SubPropData : BasePropData {
    std::shared_ptr<const engine::Template> subPropPrefab;  ///< created at equip time
    /// Where to attach it, from the prop's attachment point.
    GameObjectPath subPropPath;
};

}  // namespace GameFramework::EC
