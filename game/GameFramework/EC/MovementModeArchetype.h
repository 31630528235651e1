#pragma once
// Archetype entries of movement modes: {"type": "DirectionalMovementMode", ...fields} holds an
// instance; a type-only entry names a mode type for the designers' tools.

#include "GameFramework/Archetype.h"
#include "GameFramework/EC/MovementMode.h"

namespace GameFramework::EC {

using MovementModeArchetype = Archetype<MovementMode>;
using SerializableMovementMode = TypeOnlyEntry<MovementMode>;

}  // namespace GameFramework::EC
