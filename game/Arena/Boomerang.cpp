/*
 * Sends the boomerang round its loop, sounds the whoosh as the model spins, and removes the object
 * on completion or on the thrower's death. Throw subscribes to the thrower's onDeath;
 * StopListeningToThrower undoes that before a new throw, at completion and on destruction.
 */
#include "Arena/Boomerang.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Life/LifeComponent.h"

using GameFramework::EC::Entity;
using GameFramework::EC::LifeComponent;

namespace {
bool InSwishWindow(float y) { return (y >= 85.0f && y <= 95.0f) || (y >= 265.0f && y <= 275.0f); }
}  // namespace

void Boomerang::Throw(Entity* thrower, engine::SceneObject* followeTransform) {
    StopListeningToThrower();
    if (LifeComponent* life = thrower ? thrower->GetEntityComponent<LifeComponent>() : nullptr) {
        // The listener holds a Ref rather than this, so a call that arrives after the boomerang is
        // gone finds null and does nothing.
        const engine::Ref<Boomerang> self(this);
        throwerLife = life;
        deathSubscription = life->onDeath.addListener([self] {
            if (Boomerang* b = self.get()) b->OnThrowerDie();
        });
    }
    SetThrower(thrower, followeTransform);
    const glm::vec3 forward = thrower ? thrower->transform().forward() : transform().forward();
    LoopFlight::Throw(kDist, kWidth, forward, kLoopTime);
}

void Boomerang::OnThrowerDie() {
    if (!sceneObject().isDestroyRequested()) world().destroy(&sceneObject());
}

void Boomerang::OnFlightComplete() {
    StopListeningToThrower();
    if (!sceneObject().isDestroyRequested()) world().destroy(&sceneObject());
}

void Boomerang::StopListeningToThrower() {
    if (LifeComponent* life = throwerLife.get(); life && deathSubscription != 0) life->onDeath.removeListener(deathSubscription);
    throwerLife.reset();
    deathSubscription = 0;
}

void Boomerang::onDestroy() { StopListeningToThrower(); }

void Boomerang::onFrame() {
    if (engine::Transform* model = transform().child(0)) UpdateSwish(model->localEulerAngles().y);
}

void Boomerang::UpdateSwish(float yawDegrees) {
    if (InSwishWindow(yawDegrees)) {
        if (!swishedOnce) {
            onSwish.invoke();
            swishedOnce = true;
        }
        return;
    }
    // Gap 0 lies between the 90 and the 270 window, gap 1 between 270 and 90. Changing gaps
    // without a whoosh means the window between them was jumped over in one frame.
    const int gap = (yawDegrees > 95.0f && yawDegrees < 265.0f) ? 0 : 1;
    // Yaw 80 then 100 goes from gap 1 to gap 0 without a frame in the window, so the whoosh plays
    // here. With 80, 90, 100 it plays at 90, and swishedOnce keeps it from playing twice. A
    // lastGap of -1 keeps the first frame silent.
    if (lastGap >= 0 && gap != lastGap && !swishedOnce) onSwish.invoke();
    swishedOnce = false;
    lastGap = gap;
}
