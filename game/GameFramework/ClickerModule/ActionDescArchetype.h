#pragma once
// A list entry in which a designer picks a concrete ActionDescription and sets its fields:
// {"type": "LinearActionDescription", "name": "Collect", ...}.

#include "GameFramework/Core/Archetype.h"
#include "GameFramework/ClickerModule/ActionDescription.h"

namespace GameFramework::ClickerModule {

using ActionDescArchetype = Archetype<ActionDescription>;

}  // namespace GameFramework::ClickerModule
