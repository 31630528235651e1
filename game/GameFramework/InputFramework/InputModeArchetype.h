#pragma once
// Archetype entries of input modes: {"type": "Dragging", ...fields} holds an instance; a
// type-only entry names a mode type for the designers' tools.

#include "GameFramework/Core/Archetype.h"
#include "GameFramework/InputFramework/InputMode.h"

namespace GameFramework::InputFramework {

using InputModeArchetype = Archetype<InputMode>;
using SerializableInputMode = TypeOnlyEntry<InputMode>;

}  // namespace GameFramework::InputFramework
