#pragma once
// The hammer: its attack is the fighting component's own discrete hit; the hat adds a ground
// smash effect under the hammer head at every landed hit.

#include <memory>

#include "Arena/Hat.h"

namespace engine {
class Template;
}

class HammerHat : public Hat {
public:
    /// The ground-smash effect; its template must remove itself (EffectLifetime).
    std::shared_ptr<const engine::Template> smashFXPrefab;

    static constexpr float kSmashHeight = 0.32f;  ///< metres, world y of the effect

    HammerHat() { hatType = HatType::HammerHat; }
    void OnAttack(bool wasContinuous) override;
};
