#pragma once
// Kept so scenes that carry it still load; it has no behaviour.

#include "engine/core/Component.h"

class SpriteRescaler : public engine::Component {};
