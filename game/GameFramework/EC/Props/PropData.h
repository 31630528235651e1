#pragma once
#include <memory>
#include <vector>

#include "engine/audio/AudioClipAsset.h"
#include "engine/core/Template.h"
#include "GameFramework/EC/Props/BasePropData.h"
#include "GameFramework/EC/Props/SubPropData.h"

namespace GameFramework::EC {

struct PropData : BasePropData {
    engine::audio::AudioClipRef propUseClip;     ///< played when the prop is used
    engine::audio::AudioClipRef propDamageClip;  ///< for the damage it deals
    /// Effect created where the prop hits an entity; none when unset.
    std::shared_ptr<const engine::Template> impactParticleSystemPrefab;
    std::vector<SubPropData> subProps;
};

}  // namespace GameFramework::EC
