#include "Economy/ShopCounter.h"

#include <algorithm>

#include <glm/gtc/quaternion.hpp>

#include "Economy/CustomerOrder.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"

namespace {
constexpr size_t kUsualLine = 8;  // customers; the line grows past this only in odd scenes
}

void ShopCounter::onCreate() { waiting.reserve(kUsualLine); }

ShopCounter* ShopCounter::Of(engine::SceneObject& object) {
    for (engine::Transform* t = &object.transform(); t; t = t->parent())
        if (auto* counter = t->sceneObject().getComponent<ShopCounter>()) return counter;
    return nullptr;
}

void ShopCounter::Join(CustomerOrder& order) {
    if (!IsWaiting(order)) waiting.emplace_back(&order);
}

void ShopCounter::Leave(CustomerOrder& order) {
    std::erase_if(waiting, [&order](const engine::Ref<CustomerOrder>& o) { return o.get() == &order; });
}

bool ShopCounter::IsWaiting(const CustomerOrder& order) const {
    return std::any_of(waiting.begin(), waiting.end(), [&order](const engine::Ref<CustomerOrder>& o) { return o.get() == &order; });
}

void ShopCounter::Prune() {
    std::erase_if(waiting, [](const engine::Ref<CustomerOrder>& o) { return !o || o->IsComplete(); });
}

CustomerOrder* ShopCounter::Front() {
    Prune();
    return waiting.empty() ? nullptr : waiting.front().get();
}

int ShopCounter::WaitingCount() {
    Prune();
    return static_cast<int>(waiting.size());
}

void ShopCounter::onFrame() {
    CustomerOrder* front = Front();
    Storage* goods = storage.get();
    if (!front || !goods) {
        serveTimer = 0.0f;
        return;
    }
    serveTimer += world().time().deltaTime;
    if (serveTimer < serveInterval) return;
    glm::vec3 position(0.0f);
    glm::quat rotation(1.0f, 0.0f, 0.0f, 0.0f);
    StackableItemRef item = goods->Take(front->wantedItem.get(), position, rotation);
    if (!item) return;  // nothing of that kind yet: the next item is handed over as soon as one comes
    serveTimer = 0.0f;
    if (!front->Receive(item)) goods->Put(item);  // cannot happen for a waiting order; keeps the item all the same
}
