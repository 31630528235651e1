#pragma once
// Archetype entries of input translation modes: {"type": "DraggingInputTranslationMode", ...}
// holds an instance; a type-only entry names a mode type for the designers' tools.

#include "GameFramework/Core/Archetype.h"
#include "GameFramework/EC/InputTranslation/InputTranslationMode.h"

namespace GameFramework::EC {

using InputTranslationModeArchetype = Archetype<InputTranslationMode>;
using SerializableInputTranslationMode = TypeOnlyEntry<InputTranslationMode>;

}  // namespace GameFramework::EC
