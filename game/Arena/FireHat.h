#pragma once
// The flame thrower: with a continuous depletion type its attack is the fighting component's
// continuous attack (started and stopped by the Hat base); the hat adds the flame sound and, for
// opponents (a wearer with a HatAIComponent), a rate limit: use and release are then taken at
// most once per useCooldownTime, while the player's fire follows the button directly.
//
// States: idle <-> cool-down (only with useCooldown).

#include "Arena/Hat.h"
#include "engine/core/Ref.h"

namespace engine::audio {
class AudioSource;
}

class FireHat : public Hat {
public:
    engine::Ref<engine::audio::AudioSource> fireAudioSource;  ///< the flame sound, on the hat's template
    bool useCooldown = false;       ///< rate-limit use and release; switched on for opponents at equip
    bool isCooldown = false;        ///< a use or release happened less than useCooldownTime ago
    float useCooldownTime = 0.5f;   ///< seconds, >= 0
    float useCooldownTimer = 0.0f;  ///< seconds since the last use or release

    FireHat() { hatType = HatType::FireHat; }

    void GetEquipped(engine::SceneObject* attachmentTo, GameFramework::EC::PropComponent* propComponent,
                     bool previousPropWasBeingUsed) override;
    /// Also silences the flame: a hat dropped on the floor does not keep roaring.
    void GetUnequipped() override;
    void GetUsed(bool invokeUseEvent) override;
    void GetUnused() override;

protected:
    void OnHatFrame(float dt) override;

private:
    bool Blocked() const { return useCooldown && isCooldown; }
    void StartCooldown();
};
