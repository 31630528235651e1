#pragma once
// Archetype entries of movement modes: {"type": "DirectionalMovementMode", ...fields} holds an
// instance; a type-only entry names a mode type for the designers' tools.

#include "GameFramework/Core/Archetype.h"
#include "GameFramework/EC/Movement/MovementMode.h"

namespace GameFramework::EC {

using MovementModeArchetype = Archetype<MovementMode>;
using SerializableMovementMode = TypeOnlyEntry<MovementMode>;

}  // namespace GameFramework::EC
