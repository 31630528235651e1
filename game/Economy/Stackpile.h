#pragma once
#include "engine/core/Component.h"

/// Marks an object as a pile of stacks for designers and look-ups; it has no behaviour.
class Stackpile : public engine::Component {};
