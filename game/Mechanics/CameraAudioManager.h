#pragma once
// The camera-side sound of the drink steps: it hears when pouring starts and stops and when
// shaking stops, and plays through the entity's AudioComponent (found on creation). The
// shaking loop is the audio entry "Water Shaking Looped"; what starts it is bound by designers.

#include <cstdint>

#include "engine/core/Ref.h"
#include "GameFramework/EC/Core/EntityComponent.h"
#include "GameFramework/EC/Presentation/AudioComponent.h"

namespace Mechanics {

class CameraAudioManager : public GameFramework::EC::EntityComponent {
public:
    static constexpr const char* kShakingAudio = "Water Shaking Looped";

    /// Counts the pours.
    void OnPouringStart();
    void OnPouringStop() {}
    /// Pauses "Water Shaking Looped".
    void OnStopShaking();

    int32_t NumberOfTimesPouringAudioPlayed() const { return numberOfTimesPouringAudioPlayed; }
    GameFramework::EC::AudioComponent* GetAudioComponent() const { return audioComponent.get(); }

    void onCreate() override;

protected:
    void OnInit() override {}
    void OnUpdate(float) override {}

private:
    engine::Ref<GameFramework::EC::AudioComponent> audioComponent;
    int32_t numberOfTimesPouringAudioPlayed = 0;
};

}  // namespace Mechanics
