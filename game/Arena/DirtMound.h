#pragma once
// A mound of dirt on a burrowing fighter's trail: it takes a random yaw when created and removes
// itself after destroyTime seconds.

#include "engine/core/Component.h"

class DirtMound : public engine::Component {
public:
    float destroyTime = 0.3f;  ///< seconds of game time, >= 0

    void onCreate() override;
};
