/*
 * Keeps an empty listener on its object's damage delegate from creation to destruction, so a hit
 * causes nothing in this class.
 */
#include "Arena/Dummy.h"

#include "engine/core/SceneObject.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Life/LifeComponent.h"

void Dummy::onCreate() {
    entity = sceneObject().getComponent<GameFramework::EC::Entity>();
    // Looked up on the object: the entity may gather its components after this hook.
    if (auto* life = sceneObject().getComponent<GameFramework::EC::LifeComponent>())
        damageSubscription = life->onTakeDamageDelegate.add([](float, bool, GameFramework::EC::Entity*,
                                                                const GameFramework::EC::DamageParams&) {});
}

void Dummy::onDestroy() {
    // Looked up again rather than stored; with no LifeComponent on the object there is nothing to
    // unsubscribe from.
    if (auto* life = sceneObject().getComponent<GameFramework::EC::LifeComponent>())
        life->onTakeDamageDelegate.remove(damageSubscription);
}
