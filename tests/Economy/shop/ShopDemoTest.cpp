// The fruit stand scene played headless the way a player plays it: the scripted thumb steers
// the shopkeeper between the orchard's crate and the stall; the orchard, the hand-over spots, the
// counter and the customers do the rest.

#include <map>
#include <string>

#include "Economy/CustomerOrder.h"
#include "Economy/CustomerSpawner.h"
#include "Economy/ItemDescriptionAssets.h"
#include "Economy/ProductionBuilding.h"
#include "Economy/ShopCounter.h"
#include "Economy/Stack.h"
#include "Economy/Storage.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/LevelManager.h"
#include "GameFramework/PlayerController.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "GameSession.h"
#include "tests/Arena/match/MatchDriver.h"

using matchtest::kFrame;

namespace {

constexpr int kApplePrice = 5;   // funds, the apple's selling price
constexpr int kCarryLimit = 6;   // apples in the shopkeeper's arms
constexpr int kShelfLimit = 12;  // apples on the stall's shelf
// Metres from a hand-over spot's centre that put the shopkeeper well inside it (the spot is
// 1.8 m by 1.2 m); the shortest stroke of the thumb walks about 0.8 m.
constexpr float kOnPad = 0.6f;
// Open ground between the orchard and the stall, touching no hand-over spot.
constexpr glm::vec3 kClearOfThePads{0.0f, 0.0f, -2.0f};

int CountIn(const Storage& storage) {
    int n = 0;
    for (const engine::Ref<Stack>& s : storage.placementStacks) n += s ? s->Count() : 0;
    return n;
}

class ShopDemo : public matchtest::MatchDriver {
protected:
    void SetUp() override {
        MatchDriver::SetUp();
        startScene("shop_demo");
        ASSERT_NE(player(), nullptr);
        ASSERT_NE(Crate(), nullptr);
        ASSERT_NE(Shelf(), nullptr);
        tapOn("TapToStart");
        startFunds = Controller()->Funds();
    }

    Stack& Carry() { return *player()->getComponent<Stack>(); }
    Storage* Crate() { return find("Crate") ? find("Crate")->getComponent<Storage>() : nullptr; }
    Storage* Shelf() { return find("Shelf") ? find("Shelf")->getComponent<Storage>() : nullptr; }
    ProductionBuilding& Orchard() { return *find("Orchard")->getComponent<ProductionBuilding>(); }
    CustomerSpawner& Door() { return *find("Door")->getComponent<CustomerSpawner>(); }
    GameFramework::PlayerController* Controller() {
        GameFramework::LevelManager* level = GameFramework::GameManager::Level();
        return level ? level->GetPlayerController() : nullptr;
    }
    int Apples() { return Carry().Count() + CountIn(*Crate()) + CountIn(*Shelf()); }

    /// Walks onto the named hand-over spot, noting the orders on the way.
    bool WalkOnto(const char* pad) {
        engine::SceneObject* goal = find(pad);
        return goal && WalkTo(goal->transform().position());
    }
    bool WalkTo(const glm::vec3& goal) {
        for (int stroke = 0; stroke < 60; ++stroke) {
            const float d = matchtest::flatDistance(player()->transform().position(), goal);
            if (d <= kOnPad) return true;
            steerTowards(goal, std::min(0.2f, std::max(kFrame, (d - kOnPad) / 4.0f)));
            NoteOrders();
        }
        return false;
    }
    /// Stands still for `seconds`, noting the orders every frame.
    void Stand(float seconds) {
        for (float t = 0.0f; t < seconds; t += kFrame) {
            frame();
            NoteOrders();
        }
    }
    template <class F>
    bool StandUntil(float seconds, F&& done) {
        for (float t = 0.0f; t < seconds; t += kFrame) {
            if (done()) return true;
            frame();
            NoteOrders();
        }
        return done();
    }
    /// The last seen state of every order, by its object's id.
    struct Seen {
        int amount = 0, delivered = 0, paid = 0;
    };
    void NoteOrders() {
        for (CustomerOrder* order : world().findObjectsOfType<CustomerOrder>())
            orders[order->sceneObject().id().index * 1000003ull + order->sceneObject().id().generation] =
                Seen{order->Amount(), order->Delivered(), order->Paid()};
    }

    std::map<unsigned long long, Seen> orders;
    int startFunds = 0;
};

}  // namespace

TEST_F(ShopDemo, TheShopkeepersArmsFillAtTheCrateAtTheOrchardsRate) {
    Door().StopSpawning();
    ASSERT_TRUE(WalkOnto("Pickup"));
    ASSERT_TRUE(StandUntil(5.0f, [&] { return Carry().Count() >= 1 && CountIn(*Crate()) == 0; }));
    // Steady state: every apple the orchard grows goes straight on. Empty arms, then time four.
    Carry().Clear();
    ASSERT_TRUE(StandUntil(3.0f, [&] { return Carry().Count() == 1; }));
    float took = 0.0f;
    ASSERT_TRUE(StandUntil(5.0f, [&] {
        took += kFrame;
        return Carry().Count() == 5;
    }));
    // A batch starts the frame after the last one ended; the spot hands over every 0.25 s, so
    // an apple waits up to that long in the crate.
    EXPECT_NEAR(took, 4.0f * (Orchard().unitProductionTime + kFrame), 0.25f + 2.0f * kFrame);
}

TEST_F(ShopDemo, HandOversLoseAndDuplicateNothingWhenArmsOrShelvesAreFullOrEmpty) {
    // Nothing grows and no customer buys: every apple there is stays countable.
    Door().StopSpawning();
    Orchard().StopProduction();
    // The scene's own apple: descriptions are shared by path.
    const auto apple = std::dynamic_pointer_cast<StackableItemDescription>(LoadItemDescription("items/apple.json"));
    ASSERT_TRUE(apple);

    struct Case {
        const char* name;
        const char* pad;
        int carry, crate, shelf;                   // before
        int carryAfter, crateAfter, shelfAfter;    // after standing there
    } cases[] = {
        {"arms full at the crate", "Pickup", kCarryLimit, 3, 0, kCarryLimit, 3, 0},
        {"crate empty at the crate", "Pickup", 2, 0, 0, 2, 0, 0},
        {"room in the arms at the crate", "Pickup", 4, 5, 0, kCarryLimit, 3, 0},
        {"shelf full at the stall", "Dropoff", 3, 0, kShelfLimit, 3, 0, kShelfLimit},
        {"arms empty at the stall", "Dropoff", 0, 0, 5, 0, 0, 5},
        {"room on the shelf at the stall", "Dropoff", 4, 0, kShelfLimit - 2, 2, 0, kShelfLimit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(WalkTo(kClearOfThePads)) << "step off first";
        Carry().Clear();
        Crate()->ClearStorage();
        Shelf()->ClearStorage();
        for (int i = 0; i < c.carry; ++i) Carry().Push(apple);
        for (int i = 0; i < c.crate; ++i) Crate()->Put(apple);
        for (int i = 0; i < c.shelf; ++i) Shelf()->Put(apple);
        ASSERT_EQ(Apples(), c.carry + c.crate + c.shelf) << "arranged";
        ASSERT_TRUE(WalkOnto(c.pad));
        Stand(2.0f);
        EXPECT_EQ(Carry().Count(), c.carryAfter);
        EXPECT_EQ(CountIn(*Crate()), c.crateAfter);
        EXPECT_EQ(CountIn(*Shelf()), c.shelfAfter);
        EXPECT_EQ(Apples(), c.carry + c.crate + c.shelf) << "nothing lost, nothing made";
    }
}

TEST_F(ShopDemo, CustomersTakeExactlyWhatTheyAskedForAndTheFundsRiseByTheirPrices) {
    engine::LogCapture log;
    int dropped = 0;
    for (int round = 0; round < 4; ++round) {
        ASSERT_TRUE(WalkOnto("Pickup"));
        StandUntil(8.0f, [&] { return Carry().Count() == kCarryLimit; });
        const int carried = Carry().Count();
        ASSERT_TRUE(WalkOnto("Dropoff"));
        StandUntil(4.0f, [&] { return Carry().Empty(); });
        dropped += carried - Carry().Count();
    }
    Stand(6.0f);  // the last customers are served what is left on the shelf
    ASSERT_GT(dropped, 0);

    int delivered = 0, paid = 0, served = 0;
    for (const auto& [id, seen] : orders) {
        EXPECT_LE(seen.delivered, seen.amount) << "no customer gets more than it asked for";
        EXPECT_EQ(seen.paid, seen.delivered * kApplePrice);
        delivered += seen.delivered;
        paid += seen.paid;
        served += seen.delivered == seen.amount;
    }
    EXPECT_GE(served, 3) << "customers were served in full";
    EXPECT_EQ(delivered + CountIn(*Shelf()), dropped) << "every apple put on the shelf was bought or is still there";
    EXPECT_EQ(Controller()->Funds() - startFunds, paid);
    EXPECT_EQ(Controller()->Funds() - startFunds, delivered * kApplePrice);
    EXPECT_EQ(savedInt("playerFunds"), Controller()->Funds()) << "funds are kept in the save file";
    EXPECT_TRUE(log.texts(engine::LogLevel::Error).empty());
}
