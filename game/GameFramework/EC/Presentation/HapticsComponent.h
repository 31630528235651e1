#pragma once
// Plays an entity's named vibration clips through the game state's vibration calls (so the
// haptics switch applies). Driven only by calls and designer hooks: it never ticks.

#include <string>
#include <unordered_map>
#include <vector>

#include "GameFramework/EC/Core/EntityComponent.h"
#include "GameFramework/EC/Presentation/HapticsData.h"

namespace GameFramework::EC {

class HapticsComponent : public EntityComponent {
public:
    std::vector<HapticsData> hapticsData;

    void PlayGameDefault();
    /// The entry of that name; an unknown name or an entry without a clip plays nothing.
    void Play(const std::string& clipName);
    void PlayRandom();
    void Stop();

    const std::unordered_map<std::string, int>& HapticsDataMap() const { return hapticsDataMap; }

protected:
    void OnInit() override;
    void OnUpdate(float) override {}

private:
    std::unordered_map<std::string, int> hapticsDataMap;  // name -> index in hapticsData
};

}  // namespace GameFramework::EC
