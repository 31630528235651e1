#pragma once
// What a walk-in customer of the shop wants: `amount` items of one kind (drawn on creation from
// minAmount..maxAmount). When the customer has reached a spot at a ShopCounter it queues there
// and holds its stay; every item the counter hands over is paid at its selling price to the
// level's player (IAUtils.SellItem). Served in full, the customer lingers leaveDelay seconds and
// walks out. A customer at a spot without a counter just stays its usual time.
//
// The order label shows "x<remaining>" while waiting (an icon beside it tells the kind) and
// servedText when served.

#include <cstdint>
#include <string>

#include "Economy/StackableItemDescription.h"
#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "engine/core/Ref.h"

namespace engine::ui {
class UiText;
}
class Customer;
class ShopCounter;

class CustomerOrder : public engine::Component {
public:
    // ---- Designer data ---------------------------------------------------------------------
    StackableItemRef wantedItem;
    int32_t minAmount = 1;  ///< items, >= 1
    int32_t maxAmount = 3;  ///< items, >= minAmount
    float leaveDelay = 1.0f;  ///< seconds a served customer lingers, >= 0
    engine::Ref<engine::ui::UiText> orderText;  ///< the label; may be unset
    std::string servedText = "Thanks!";         ///< the label once served
    engine::EventHook<> onItemReceived;  ///< after each item handed over and paid
    engine::EventHook<> onOrderComplete;  ///< once, when the last item is handed over

    // ---- State -----------------------------------------------------------------------------
    int32_t Amount() const { return amount; }
    int32_t Delivered() const { return delivered; }
    int32_t Remaining() const { return amount - delivered; }
    bool IsComplete() const { return delivered >= amount; }
    /// Funds paid for this order so far.
    int32_t Paid() const { return paid; }
    ShopCounter* Counter() const { return counter.get(); }

    /// One item handed over by the counter; refused (false) when the order is complete or the
    /// item is not of the wanted kind (same class as wantedItem, as stacks and storages count
    /// kinds).
    bool Receive(const StackableItemRef& item);

    void onCreate() override;
    void onFrame() override;
    void onDestroy() override;

private:
    void JoinCounterAtSpot();
    void ShowLabel();

    engine::Ref<Customer> customer;
    engine::Ref<ShopCounter> counter;
    int32_t amount = 1;
    int32_t delivered = 0;
    int32_t paid = 0;
    bool joined = false;
};
