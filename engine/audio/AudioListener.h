#pragma once
// Where the player hears from: the camera object carries it. The AudioSystem puts the
// engine's listener on this object's world pose every frame.
//
// One listener is heard at a time: the one enabled most recently among those still enabled
// (enabling a second logs a warning; disabling it hands back to the earlier one). With none
// enabled the listener keeps its last pose.

#include "engine/core/Component.h"

namespace engine::audio {

class AudioSystem;

class AudioListener final : public Component {
public:
    void onEnable() override;
    void onDisable() override;

    /// True while this is the listener the system follows.
    bool isHeard() const;

private:
    AudioSystem* system_ = nullptr;  // the world's; systems outlive every component
};

}  // namespace engine::audio
