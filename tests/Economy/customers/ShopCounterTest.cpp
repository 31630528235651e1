/*
 * Runs a shop counter with real customers: buyers walk to their spots, queue in order of arrival
 * and are served from the counter's storage, paying for each item. Stock is added in steps, so an
 * order can be partly filled and completed later. Totals are checked on all sides at once, with
 * items delivered, items left on the shelf and the player's funds having to agree. The last test
 * calls an order directly, without the counter.
 */
#include <memory>

#include "CustomersFixture.h"
#include "Economy/CustomerOrder.h"
#include "Economy/ShopCounter.h"
#include "Economy/Stack.h"
#include "Economy/Storage.h"

using customerstest::CustomersWorld;
using customerstest::kFrame;

namespace {

class ShopCounterTest : public CustomersWorld {
protected:
    // The counter's object stays inactive until shelf, storage and counter are linked, so none of
    // them starts half connected. The raw pointers kept here refer to components owned by `world`
    // and must not be deleted.
    void SetUp() override {
        CustomersWorld::SetUp();
        apple = std::make_shared<StackableItemDescription>();
        apple->itemName = "Apple";
        apple->itemSellingPrice = 7;
        controller = &LevelPlayer();

        engine::SceneObject& counterObject = world.createObject("Counter");
        counterObject.setActive(false);
        shelf = counterObject.addComponent<Stack>();
        shelf->stackLimit = 10;
        goods = counterObject.addComponent<Storage>();
        goods->placementStacks.emplace_back(shelf);
        counter = counterObject.addComponent<ShopCounter>();
        counter->storage = goods;
        counterObject.setActive(true);
    }
    /// A customer at its own spot along the counter, wanting exactly `amount` apples.
    CustomerOrder& Buyer(const std::string& name, float x, int amount) {
        // The spot is a child of the counter, 0.5 m in front of where the buyer starts, so the
        // walk is short. Different `x` values keep the buyers at separate spots.
        engine::SceneObject& spot = world.createObject(name + " Spot", &counter->transform());
        spot.transform().setLocalPosition({x, 0.0f, -1.0f});
        spot.addComponent<DefaultCustomerInteractable>();
        engine::SceneObject& o = world.createObject(name);
        o.setActive(false);
        o.transform().setPosition({x, 0.0f, -1.5f});
        o.addComponent<Customer>();
        auto* order = o.addComponent<CustomerOrder>();
        order->wantedItem = apple;
        // Equal limits leave just one possible amount, which makes the order exact.
        order->minAmount = order->maxAmount = amount;
        o.setActive(true);
        return *order;
    }
    // The result of `Put` is not checked, so a test must stay within the shelf's limit of 10.
    void Stock(int count) {
        for (int i = 0; i < count; ++i) goods->Put(apple);
    }

    StackableItemRef apple;
    GameFramework::PlayerController* controller = nullptr;
    Stack* shelf = nullptr;
    Storage* goods = nullptr;
    ShopCounter* counter = nullptr;
};

}  // namespace

TEST_F(ShopCounterTest, CustomersAreServedInArrivalOrderExactlyWhatTheyAskedForAndPayForEach) {
    CustomerOrder& first = Buyer("First", 0.0f, 2);
    // A `Ref` tests false once its object is destroyed, which is how the test later sees that the
    // first customer has left.
    engine::Ref<Customer> firstCustomer = first.sceneObject().getComponent<Customer>();
    RunFor(0.5f);  // the first reaches its spot before the second comes in
    CustomerOrder& second = Buyer("Second", 1.0f, 3);
    RunFor(1.0f);
    ASSERT_EQ(counter->WaitingCount(), 2);
    EXPECT_EQ(counter->Front(), &first);

    Stock(4);  // one short of both orders
    // The first is freed once it has walked out: what it got is read while it is still there.
    const engine::Ref<CustomerOrder> firstOrder(&first);
    int firstDelivered = 0, firstPaid = 0;
    bool firstComplete = false;
    for (int i = 0; i < 60; ++i) {
        // The values are copied each round only while the order lives, so after it is gone they
        // keep its last state.
        if (firstOrder) {
            firstDelivered = first.Delivered();
            firstPaid = first.Paid();
            firstComplete = first.IsComplete();
        }
        // 0.05 s rounds to a single frame (0.8 + 0.5 = 1.3), so the 60 rounds run 60 frames, or
        // 3.75 s.
        RunFor(0.05f);
    }
    EXPECT_EQ(firstDelivered, 2);
    EXPECT_TRUE(firstComplete);
    EXPECT_EQ(second.Delivered(), 2) << "served from what there is, and waits for the rest";
    EXPECT_EQ(shelf->Count(), 0);
    // All 4 apples are paid for, 2 by each buyer, although the second order is still incomplete:
    // payment goes by item, not by order.
    EXPECT_EQ(controller->Funds(), 100 + 4 * 7);
    EXPECT_TRUE(second.sceneObject().getComponent<Customer>()->IsStayHeld());
    EXPECT_FALSE(firstCustomer) << "the first, served in full, did not wait for the second";

    // The second buyer lacks one apple, so one of these 3 is sold and 2 stay. Funds rise by 7 to
    // 135.
    Stock(3);
    RunFor(0.5f);
    EXPECT_TRUE(second.IsComplete());
    EXPECT_EQ(second.Delivered(), 3);
    EXPECT_EQ(shelf->Count(), 2) << "nothing is taken past the orders";
    EXPECT_EQ(controller->Funds(), 100 + 5 * 7);
    EXPECT_EQ(firstPaid + second.Paid(), 5 * 7);
    EXPECT_EQ(counter->WaitingCount(), 0);

    // Served in full, each lingers a second and walks out.
    engine::Ref<Customer> secondCustomer = second.sceneObject().getComponent<Customer>();
    ASSERT_TRUE(secondCustomer);
    EXPECT_EQ(secondCustomer->customerState, Customer::CustomerState::Interact);
    // The missing apple was stocked 0.5 s ago, so this brings the time to 1.25 s, past the
    // one-second wait.
    RunFor(0.75f);
    ASSERT_TRUE(secondCustomer);
    EXPECT_EQ(secondCustomer->customerState, Customer::CustomerState::Exit);
    RunFor(3.0f);
    EXPECT_EQ(world.findObjectsOfType<Customer>().size(), 0u);
    EXPECT_TRUE(Errors().empty());
}

// No frame runs here, so the funds of 107 show that `Receive` itself takes the payment, and only
// for the one accepted apple. The pear is offered while the order is still open, so it is refused
// for its kind and not for the amount.
TEST_F(ShopCounterTest, AnOrderRefusesItemsPastItsAmountAndOfAnotherKind) {
    CustomerOrder& buyer = Buyer("Buyer", 0.0f, 1);
    class Pear : public StackableItemDescription {};
    auto pear = std::make_shared<Pear>();
    EXPECT_FALSE(buyer.Receive(pear));
    EXPECT_FALSE(buyer.Receive(nullptr));
    EXPECT_TRUE(buyer.Receive(apple));
    EXPECT_FALSE(buyer.Receive(apple));
    EXPECT_EQ(buyer.Delivered(), 1);
    EXPECT_EQ(controller->Funds(), 107);
}
