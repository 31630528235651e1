/*
 * Registers the customer, shop and enemy components with the type registry, giving the names of
 * their fields and methods and the checks their loaded values must pass. RegisterCustomerTypes is
 * the single entry point and calls a helper for each group. The checks keep out values that would
 * stall or distort the frame code of the components.
 */
#include "Economy/CustomerTypes.h"

#include <string>

#include "Economy/Customer.h"
#include "Economy/CustomerOrder.h"
#include "Economy/CustomerInteractablesManager.h"
#include "Economy/CustomerSpawner.h"
#include "Economy/DefaultCustomerInteractable.h"
#include "Economy/Enemy.h"
#include "Economy/IAUtils.h"
#include "Economy/Item.h"
#include "Economy/ItemDescriptionAssets.h"
#include "Economy/ShopCounter.h"
#include "GameFramework/EC/Core/Entity.h"
#include "GameFramework/EC/Life/LifeComponent.h"
#include "GameFramework/EC/Presentation/AnimationComponent.h"
#include "engine/animation/Animator.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "engine/core/TypeRegistry.h"

namespace {

// Testing for greater than zero also turns away NaN, which fails every comparison. The field path
// is set before the error is raised so that the report can point at the field; a zero spawnRate
// reads "expected seconds > 0, found 0.000000".
bool CheckPositive(float value, const char* field, const char* unit, engine::LoadContext& ctx) {
    if (value > 0.0f) return true;
    ctx.fieldPath = field;
    ctx.error(std::string("expected ") + unit + " > 0, found " + std::to_string(value));
    return false;
}

void RegisterSpots(engine::TypeRegistry& r) {
    // The manager has no fields to set because the spots register themselves with it while
    // running.
    r.component<CustomerInteractablesManager>("CustomerInteractablesManager");
    r.component<DefaultCustomerInteractable>("DefaultCustomerInteractable")
        .field("lookAtTargetLocation", &DefaultCustomerInteractable::lookAtTargetLocation)
        .method("FreeInteractable", &DefaultCustomerInteractable::FreeInteractable);
}

void RegisterWalkIns(engine::TypeRegistry& r) {
    r.component<CustomerSpawner>("CustomerSpawner")
        .field("spawnRate", &CustomerSpawner::spawnRate)
        .field("customerPrefab", &CustomerSpawner::customerPrefab)
        .field("exitTarget", &CustomerSpawner::exitTarget)
        .field("onCustomerSpawn", &CustomerSpawner::onCustomerSpawn)
        .method("StartSpawning", &CustomerSpawner::StartSpawning)
        .method("StopSpawning", &CustomerSpawner::StopSpawning)
        .method("SpawnCustomer", &CustomerSpawner::SpawnCustomer)
        .validate([](const CustomerSpawner& s, engine::LoadContext& ctx) {
            // With a rate of zero the timer test in onFrame would pass every time, making a
            // customer on each frame while a spot is free. A missing customerPrefab is not refused
            // here; SpawnCustomer logs it instead.
            return CheckPositive(s.spawnRate, "spawnRate", "seconds", ctx);
        });
    r.component<Customer>("Customer")
        .field("movementSpeed", &Customer::movementSpeed)
        .field("reactionImage", &Customer::reactionImage)
        .field("reactionSprites", &Customer::reactionSprites)
        .validate([](const Customer& c, engine::LoadContext& ctx) {
            // At zero speed Walk would have no duration and the customer would jump to its target.
            // The image and sprites need no check, since the reaction code copes without them.
            return CheckPositive(c.movementSpeed, "movementSpeed", "metres per second", ctx);
        });
}

void RegisterShop(engine::TypeRegistry& r) {
    r.component<ShopCounter>("ShopCounter")
        .field("storage", &ShopCounter::storage)
        .field("serveInterval", &ShopCounter::serveInterval)
        .validate([](const ShopCounter& c, engine::LoadContext& ctx) {
            return CheckPositive(c.serveInterval, "serveInterval", "seconds", ctx);
        });
    r.component<CustomerOrder>("CustomerOrder")
        .field("wantedItem", &CustomerOrder::wantedItem)
        .field("minAmount", &CustomerOrder::minAmount)
        .field("maxAmount", &CustomerOrder::maxAmount)
        .field("leaveDelay", &CustomerOrder::leaveDelay)
        .field("orderText", &CustomerOrder::orderText)
        .field("servedText", &CustomerOrder::servedText)
        .field("onItemReceived", &CustomerOrder::onItemReceived)
        .field("onOrderComplete", &CustomerOrder::onOrderComplete)
        .validate([](const CustomerOrder& o, engine::LoadContext& ctx) {
            // Receive refuses every item when no kind is wanted, so such an order could never
            // complete and its customer would be held at the counter for good.
            if (!o.wantedItem) {
                ctx.fieldPath = "wantedItem";
                ctx.error("expected an item description");
                return false;
            }
            if (o.minAmount < 1 || o.maxAmount < o.minAmount) {
                // The lower bound is blamed first: 0 and 3 point at minAmount, while 2 and 1 point
                // at maxAmount.
                ctx.fieldPath = o.minAmount < 1 ? "minAmount" : "maxAmount";
                ctx.error("expected 1 <= minAmount <= maxAmount, found " + std::to_string(o.minAmount) + " and " +
                          std::to_string(o.maxAmount));
                return false;
            }
            // Zero is allowed and lets a served customer go without lingering.
            if (o.leaveDelay >= 0.0f) return true;
            ctx.fieldPath = "leaveDelay";
            ctx.error("expected seconds >= 0, found " + std::to_string(o.leaveDelay));
            return false;
        });
}

}  // namespace

void RegisterCustomerTypes(engine::TypeRegistry& r) {
    RegisterSpots(r);
    RegisterWalkIns(r);
    RegisterShop(r);
    r.component<Enemy>("Enemy")
        .field("spawnPrefab", &Enemy::spawnPrefab)
        .field("spawnTransform", &Enemy::spawnTransform)
        .field("movable", &Enemy::movable)
        .field("onHit", &Enemy::onHit)
        .field("onHPHalved", &Enemy::onHPHalved)
        .field("onHPThird", &Enemy::onHPThird)
        .field("onKnockbackEnd", &Enemy::onKnockbackEnd);
    // The registered name differs from the method behind it: "SellItem" reaches SellLooseItem,
    // while CustomerOrder calls IAUtils::SellItem directly.
    r.component<IAUtils>("IAUtils").method("SellItem", &IAUtils::SellLooseItem);
}
