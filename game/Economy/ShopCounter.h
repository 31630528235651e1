#pragma once
// A shop counter: customers whose booked spot lies at it (the spot's object or one of its
// ancestors carries the counter) wait in the order they arrived, and the counter hands the first
// of them one item of the wanted kind from its storage every serveInterval seconds, until that
// customer has exactly what it asked for. Then the next in line is served.
//
// An item leaves the storage only for a customer that still needs one, so nothing is handed
// over twice and nothing is taken that no one asked for.

#include <vector>

#include "Economy/Storage.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

class CustomerOrder;

class ShopCounter : public engine::Component {
public:
    engine::Ref<Storage> storage;  ///< the goods on the counter
    float serveInterval = 0.3f;    ///< seconds between two items handed over, > 0

    /// Puts `order` at the end of the line (once).
    void Join(CustomerOrder& order);
    /// Takes `order` out of the line wherever it stands.
    void Leave(CustomerOrder& order);
    /// The customer being served, or null.
    CustomerOrder* Front();
    int WaitingCount();
    bool IsWaiting(const CustomerOrder& order) const;

    /// The counter on `object` or its nearest ancestor, or null.
    static ShopCounter* Of(engine::SceneObject& object);

    void onCreate() override;
    void onFrame() override;

private:
    void Prune();

    std::vector<engine::Ref<CustomerOrder>> waiting;
    float serveTimer = 0.0f;  ///< seconds since the last item handed over
};
