/*
 * Turns clip names into list positions once, at initialisation, then answers each named request by
 * looking up the position and handing the clip to GameState. Random play goes straight to the
 * list. Because the map holds positions and not clips, reordering hapticsData later makes names
 * lead to other entries until OnInit runs again.
 */
#include "GameFramework/EC/Presentation/HapticsComponent.h"

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/platform/HapticClip.h"
#include "GameFramework/Core/GameState.h"

namespace GameFramework::EC {

void HapticsComponent::OnInit() {
    hapticsDataMap.clear();
    for (size_t i = 0; i < hapticsData.size(); ++i) {
        const HapticsData& data = hapticsData[i];
        // Only reports: the entry is still mapped, and a missing clip is checked for again at play
        // time.
        if (data.name.empty() || !data.hapticsClip)
            engine::log::error("Haptics data in HapticsComponent is invalid at index " + std::to_string(i) +
                               " of HapticsComponent in " + sceneObject().name() + "!");
        hapticsDataMap[data.name] = static_cast<int>(i);  // a later entry of the same name wins
    }
    updateMode = UpdateMode::None;
}

void HapticsComponent::PlayGameDefault() { GameState::Vibrate(); }

void HapticsComponent::Play(const std::string& clipName) {
    auto it = hapticsDataMap.find(clipName);
    if (it == hapticsDataMap.end()) return;
    // The map was built from the list at initialisation; a list shortened since is not read past its end.
    const size_t index = static_cast<size_t>(it->second);
    if (index >= hapticsData.size()) return;
    if (const auto& clip = hapticsData[index].hapticsClip.clip) GameState::Vibrate(*clip);
}

void HapticsComponent::PlayRandom() {
    // Draws from the list, so an entry hidden in the map by a later namesake can still come up.
    if (hapticsData.empty()) return;
    const int index = engine::random().range(0, static_cast<int>(hapticsData.size()));
    if (const auto& clip = hapticsData[static_cast<size_t>(index)].hapticsClip.clip) GameState::Vibrate(*clip);
}

void HapticsComponent::Stop() { GameState::StopVibrate(); }

}  // namespace GameFramework::EC
