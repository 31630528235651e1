#pragma once
// Destroys its scene object a fixed time after creation: the short-lived effects the hats leave
// behind (a smash, a blast) are made from templates that carry one, since nothing else removes them.

#include "engine/core/Component.h"

class EffectLifetime : public engine::Component {
public:
    float lifetime = 1.0f;  ///< seconds of game time from creation; <= 0 destroys at the end of the frame

    void onCreate() override;
};
