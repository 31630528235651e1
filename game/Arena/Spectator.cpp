/*
 * Plays crowd cheers through an animator: one on creation, then repeated ones at random intervals
 * once GameStart has set gameStarted.
 */
#include "Arena/Spectator.h"

#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"

namespace {
constexpr int kCheerCount = 6;            // "CheerIdx" 0..5
constexpr int kFirstOpeningCheer = 2;     // the cheer on creation is 2 or 3
constexpr float kCheerInterval = 1.5f;    // seconds, varied by up to 1 either way
constexpr float kCheerIntervalSpread = 1.0f;
}  // namespace

void Spectator::onCreate() {
    if (!animator) animator = sceneObject().getComponent<engine::anim::Animator>();
    if (!animator) engine::log::error("Spectator " + sceneObject().name() + " has no animator; it will not cheer.");
    Cheer(world().random().range(kFirstOpeningCheer, kFirstOpeningCheer + 2));
}

// The timer and the interval both default to 1.5, so with those values the first cheer comes on
// the first frame after GameStart.
void Spectator::onFrame() {
    if (!gameStarted) return;
    animationTimer += world().time().deltaTime;
    if (animationTimer < animationTime) return;
    engine::Random& random = world().random();
    Cheer(random.range(0, kCheerCount));
    animationTimer = 0.0f;
    animationTime = kCheerInterval + random.range(-kCheerIntervalSpread, kCheerIntervalSpread);
}

void Spectator::Cheer(int cheerIdx) {
    engine::anim::Animator* a = animator.get();
    if (!a) return;
    // The index is set before the trigger, so the transition that the trigger starts already sees
    // the new choice.
    a->setInteger("CheerIdx", cheerIdx);
    a->setTrigger("Cheer");
}
