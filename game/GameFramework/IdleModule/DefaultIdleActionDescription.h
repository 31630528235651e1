#pragma once
// The plain idle action description: the base's fields and the Action's default behaviour
// (maximum level × 100, refill 10 / level seconds, perform empties the meter).

#include "GameFramework/ClickerModule/ActionDescription.h"

namespace GameFramework::IdleModule {

class DefaultIdleActionDescription : public ClickerModule::ActionDescription {};

}  // namespace GameFramework::IdleModule
