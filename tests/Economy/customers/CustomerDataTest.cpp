// Customer, spawner, counter and order settings read from designer data: the shipped shop
// templates load clean, and each out-of-range value is refused naming its file, object and field.

#include "CustomersFixture.h"
#include "Economy/CustomerOrder.h"
#include "Economy/ShopCounter.h"
#include "tests/common/ArenaTestEnvironment.h"

using customerstest::CustomersWorld;

namespace {

class CustomerData : public CustomersWorld {
protected:
    // The base set-up comes first, since it registers the types that templates name and creates
    // the spot manager. The cache is cleared once the environment is in place, so templates kept
    // from an earlier test are not reused here.
    void SetUp() override {
        CustomersWorld::SetUp();
        env = std::make_unique<gametest::ArenaTestEnvironment>(HAT_CONTENT_DIR);  // the shipped content and its layers
        engine::Template::clearCache();
    }
    // Reverse order of the set-up: the cached templates go while the environment still exists, and
    // the base class finishes last.
    void TearDown() override {
        engine::Template::clearCache();
        env.reset();
        CustomersWorld::TearDown();
    }
    std::unique_ptr<gametest::ArenaTestEnvironment> env;
};

}  // namespace

TEST_F(CustomerData, TheShippedShopTemplatesLoadAndACustomerComesWithItsOrder) {
    for (const char* path : {"templates/economy/shop_customer.json", "templates/economy/shop_stall.json",
                             "templates/economy/orchard.json", "templates/economy/shop_player.json"}) {
        SCOPED_TRACE(path);
        auto tmpl = engine::Template::load(path);
        ASSERT_TRUE(tmpl);
        // All the templates are instantiated into one world, so the checks after the loop can find
        // their objects by type.
        EXPECT_NE(world.instantiate(*tmpl), nullptr);
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{});
    CustomerOrder* order = world.findObjectOfType<CustomerOrder>();
    ASSERT_NE(order, nullptr);
    ASSERT_TRUE(order->wantedItem);
    EXPECT_EQ(order->wantedItem->itemName, "Apple");
    // The amount is checked against the order's own limits rather than a fixed number, so the
    // template's range can change without breaking this test.
    EXPECT_GE(order->Amount(), order->minAmount);
    EXPECT_LE(order->Amount(), order->maxAmount);
    EXPECT_EQ(manager->FreeCount(), 3) << "the stall's three places";
    EXPECT_NE(world.findObjectOfType<ShopCounter>()->storage.get(), nullptr);
}

TEST_F(CustomerData, OutOfRangeSettingsAreRefusedByFileObjectAndField) {
    // Without a wanted item an order is refused for that reason, so the cases about amounts and
    // delay include a valid one to bring out their own error.
    const std::string apple = R"("wantedItem": "items/apple.json")";
    // A field left out of the data keeps its default: the case that sets only `minAmount` to 0
    // reports "0 and 3". A minimum below 1 is blamed on `minAmount`, while 4 and 2 are each valid
    // alone and are blamed on `maxAmount`.
    struct Case {
        std::string component;  // as written in data
        std::string error;      // after "bad.json: /Bad:"
    } cases[] = {
        {R"({"type": "Customer", "movementSpeed": 0})", "Customer.movementSpeed: expected metres per second > 0, found 0.000000"},
        {R"({"type": "CustomerSpawner", "spawnRate": -1})", "CustomerSpawner.spawnRate: expected seconds > 0, found -1.000000"},
        {R"({"type": "ShopCounter", "serveInterval": 0})", "ShopCounter.serveInterval: expected seconds > 0, found 0.000000"},
        {R"({"type": "CustomerOrder"})", "CustomerOrder.wantedItem: expected an item description"},
        {R"({"type": "CustomerOrder", )" + apple + R"(, "minAmount": 0})",
         "CustomerOrder.minAmount: expected 1 <= minAmount <= maxAmount, found 0 and 3"},
        {R"({"type": "CustomerOrder", )" + apple + R"(, "minAmount": 4, "maxAmount": 2})",
         "CustomerOrder.maxAmount: expected 1 <= minAmount <= maxAmount, found 4 and 2"},
        {R"({"type": "CustomerOrder", )" + apple + R"(, "leaveDelay": -0.5})",
         "CustomerOrder.leaveDelay: expected seconds >= 0, found -0.500000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.component);
        // Emptied for each case, so that the first error read below belongs to this component and
        // not to an earlier one.
        log.clear();
        auto tmpl = engine::Template::fromText(R"({"name": "Bad", "components": [)" + c.component + "]}", "bad.json");
        // A refusal may come while the text is read, leaving no template, or at instantiation,
        // giving no object. Either is accepted, but an error must be logged.
        if (tmpl) EXPECT_EQ(world.instantiate(*tmpl), nullptr);
        ASSERT_FALSE(Errors().empty());
        EXPECT_EQ(Errors().front(), "bad.json: /Bad:" + c.error);
    }
}
