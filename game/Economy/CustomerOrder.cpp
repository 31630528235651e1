/*
 * Links a Customer to the ShopCounter at its spot. Each frame it checks whether the customer has
 * begun its interaction, then joins the counter and holds the stay; Receive counts and charges the
 * items and releases the stay with the last one.
 */
#include "Economy/CustomerOrder.h"

#include <algorithm>
#include <string>
#include <typeinfo>

#include "Economy/Customer.h"
#include "Economy/IAUtils.h"
#include "Economy/ShopCounter.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/ui/UiText.h"

void CustomerOrder::onCreate() {
    customer = sceneObject().getComponent<Customer>();
    // Bad bounds are pulled into order, so 0 and -2 become 1 and 1. The draw excludes its upper
    // end, hence the added one: 1 to 3 draws from range(1, 4).
    const int32_t low = std::max<int32_t>(1, minAmount), high = std::max(low, maxAmount);
    amount = engine::random().range(low, high + 1);
    ShowLabel();
}

void CustomerOrder::onDestroy() {
    if (ShopCounter* c = counter.get()) c->Leave(*this);
}

void CustomerOrder::onFrame() {
    if (!joined) JoinCounterAtSpot();
}

void CustomerOrder::JoinCounterAtSpot() {
    Customer* c = customer.get();
    if (!c || c->customerState != Customer::CustomerState::Interact ||
        c->customerInteractionState != Customer::CustomerInteractionState::PerformInteraction)
        return;
    // Set before the counter is looked up, so a spot without one is examined once and not every
    // frame.
    joined = true;
    auto* spot = dynamic_cast<engine::Component*>(c->Interactable());
    ShopCounter* at = spot ? ShopCounter::Of(spot->sceneObject()) : nullptr;
    if (!at || IsComplete()) return;
    counter = at;
    at->Join(*this);
    c->HoldStay(true);
    ShowLabel();
}

bool CustomerOrder::Receive(const StackableItemRef& item) {
    if (IsComplete() || !item || !wantedItem || typeid(*item) != typeid(*wantedItem)) return false;
    // The item counts as delivered even if the sale below fails; only paid depends on the sale.
    ++delivered;
    if (IAUtils::SellItem(item.get())) paid += item->itemSellingPrice;
    ShowLabel();
    onItemReceived.invoke();
    if (!IsComplete()) return true;
    if (Customer* c = customer.get()) {
        // The stay ends leaveDelay seconds from now.
        c->customerInteractionTime = c->customerInteractionTimer + leaveDelay;
        c->HoldStay(false);
    }
    onOrderComplete.invoke();
    return true;
}

void CustomerOrder::ShowLabel() {
    engine::ui::UiText* text = orderText.get();
    if (!text) return;
    if (IsComplete()) {
        text->setText(servedText);
        return;
    }
    text->setText("x" + std::to_string(Remaining()));
}
