/*
 * Enters the component in its world's list while enabled and takes it out on disable.
 */
#include "Arena/Throwable.h"

#include "GameFramework/Core/EnabledComponents.h"

void Throwable::onEnable() { GameFramework::EnabledComponents<Throwable>::Of(world()).Add(*this); }

void Throwable::onDisable() { GameFramework::EnabledComponents<Throwable>::Of(world()).Remove(*this); }
