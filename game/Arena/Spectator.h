#pragma once
// A crowd member: cheers once on creation, and after the game has started cheers again every
// 0.5..2.5 s with one of six animations (animator int "CheerIdx", trigger "Cheer").

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace engine::anim {
class Animator;
}

class Spectator : public engine::Component {
public:
    engine::Ref<engine::anim::Animator> animator;
    float animationTime = 1.5f;   ///< seconds until the next cheer
    float animationTimer = 1.5f;  ///< seconds since the last cheer
    bool gameStarted = false;

    void onCreate() override;
    void onFrame() override;
    void GameStart() { gameStarted = true; }

private:
    void Cheer(int cheerIdx);
};
