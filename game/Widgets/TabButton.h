#pragma once
// Marks the button of a shop tab (the press itself is bound to TabGroup::OnTabButtonPress).

#include "engine/core/Component.h"

class TabButton : public engine::Component {};
