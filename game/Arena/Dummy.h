#pragma once
// A passive practice target: an entity that only takes damage. It listens to its life
// component's damage notification without reacting, so it neither pushes back nor fights.

#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/core/Component.h"

namespace GameFramework::EC {
class Entity;
}

class Dummy : public engine::Component {
public:
    engine::Ref<GameFramework::EC::Entity> entity;  ///< found on its own object on creation

    void onCreate() override;
    void onDestroy() override;

private:
    engine::SubscriptionId damageSubscription = 0;
};
