/*
 * Schedules the destruction once, at creation, so later lifetime changes do nothing.
 */
#include "Arena/EffectLifetime.h"

#include <algorithm>

#include "engine/core/World.h"

void EffectLifetime::onCreate() { world().destroy(&sceneObject(), std::max(lifetime, 0.0f)); }
