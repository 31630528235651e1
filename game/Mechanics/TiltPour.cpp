/*
 * Turns the bottle's tilt into pouring: each frame of a running step compares the tilt with the
 * threshold, pauses or raises the level, and reports completion at the top.
 */
#include "Mechanics/TiltPour.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace Mechanics {

float TiltPour::BottleTilt() const {
    const PourInObject* p = pour.get();
    const engine::SceneObject* bottle = p ? p->pouringObject.get() : nullptr;
    if (!bottle) return 0.0f;
    // Rounding can push the dot product just past 1, where acos would give NaN.
    const float cosine = std::clamp(glm::dot(bottle->transform().up(), glm::vec3(0.0f, 1.0f, 0.0f)), -1.0f, 1.0f);
    return glm::degrees(std::acos(cosine));
}

void TiltPour::onStart() { ShowLevel(); }

void TiltPour::onFrame() {
    PourInObject* p = pour.get();
    if (!p || !p->IsStepRunning()) return;
    if (BottleTilt() < pourAngle) {
        p->PausePouring();
        return;
    }
    p->StartPouring();
    // With secondsToFill 2, a frame of 0.5 s adds 0.25. The lower bound keeps a zero duration from
    // dividing by zero.
    fillLevel = std::min(1.0f, fillLevel + world().time().deltaTime / std::max(secondsToFill, 1e-3f));
    ShowLevel();
    if (fillLevel >= 1.0f) {
        p->PausePouring();
        p->OnPouringComplete(true);
    }
}

void TiltPour::ShowLevel() {
    engine::SceneObject* l = liquid.get();
    if (!l) return;
    glm::vec3 scale = l->transform().localScale();
    scale.y = std::max(fillLevel * fullLevel, 1e-3f);  // a zero scale would make a degenerate mesh
    l->transform().setLocalScale(scale);
}

}  // namespace Mechanics
