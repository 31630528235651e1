#include "GameFramework/Checkpoint.h"

#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/Core/GameContext.h"
#include "GameFramework/POI/PointOfInterest.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeRegistry.h"

namespace GameFramework {

engine::Ref<Checkpoint>& Checkpoint::activated() { return GameContext::Current().activatedCheckpoint; }

void Checkpoint::onStart() {
    if (POI::PointOfInterest* poi = connectedPOI.get()) {
        poiSubscription_ = poi->onPOIActivated.add([this] { ActivateCheckpoint(); });
        subscribed_ = true;
    }
}

void Checkpoint::onDestroy() {
    if (subscribed_)
        if (POI::PointOfInterest* poi = connectedPOI.get()) poi->onPOIActivated.remove(poiSubscription_);
    subscribed_ = false;
    isCheckpointActive_ = false;
}

void Checkpoint::ActivateCheckpoint() {
    engine::Ref<Checkpoint>& active = activated();
    if (Checkpoint* previous = active.get(); previous && previous != this) previous->isCheckpointActive_ = false;
    isCheckpointActive_ = true;
    active = this;
}

void Checkpoint::DeactivateCheckpoint() {
    isCheckpointActive_ = false;
    if (activated().get() == this) activated().reset();
}

void Checkpoint::Respawn(engine::SceneObject& player) {
    // Without a respawn pose the checkpoint's own object is the pose: the game manager has already
    // decided not to end the game, so a respawn that did nothing would leave a dead player in a
    // running game.
    engine::SceneObject* poseObject = checkpointRespawnTransform.get();
    const engine::Transform& pose = poseObject ? poseObject->transform() : transform();
    player.transform().setPosition(pose.position());
    player.transform().setRotation(pose.rotation());
    player.transform().setLocalScale(pose.localScale());

    if (EC::LifeComponent* life = player.getComponent<EC::LifeComponent>()) {
        life->Revive(-1.0f, true);
    } else {
        // Whatever else the player is made of that can come back to life does so through its
        // registered "Revive".
        const engine::TypeRegistry& registry = engine::TypeRegistry::instance();
        for (size_t i = 0; i < player.components().size(); ++i) {
            engine::Component& c = *player.components()[i];
            if (!c.isDestroyRequested()) registry.invoke(c, "Revive");
        }
    }
    onRespawn.invoke();
}

}  // namespace GameFramework
