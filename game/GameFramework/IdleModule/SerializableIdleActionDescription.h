#pragma once
// A type-only entry naming one ActionDescription subclass, without an instance (read by the
// designers' tools; in data "LinearActionDescription" or {"type": "LinearActionDescription"}).

#include "GameFramework/Core/Archetype.h"
#include "GameFramework/ClickerModule/ActionDescription.h"

namespace GameFramework::IdleModule {

using SerializableIdleActionDescription = TypeOnlyEntry<ClickerModule::ActionDescription>;

}  // namespace GameFramework::IdleModule
