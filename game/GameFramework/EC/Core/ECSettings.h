#pragma once
#include <vector>

#include "GameFramework/Core/Archetype.h"
#include "GameFramework/EC/Core/EntityComponent.h"

namespace GameFramework::EC {

using SerializableEntityComponent = TypeOnlyEntry<EntityComponent>;

/// Designer settings asset: the component types a new entity starts with in the designers'
/// tools. The running game never reads it.
struct ECSettings {
    std::vector<SerializableEntityComponent> defaultEntityComponents;
    const std::vector<SerializableEntityComponent>& DefaultEntityComponents() const { return defaultEntityComponents; }
};

}  // namespace GameFramework::EC
