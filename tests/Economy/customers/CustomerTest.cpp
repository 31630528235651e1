/*
 * Plays customer visits frame by frame: a customer books a spot, walks there, stays for its time,
 * frees the spot and leaves by its exit. Without a navigation mesh the walk is a straight line, so
 * arrival times follow from distance and speed; with `Floor()` and `Wall()` the path must bend.
 * Other tests interrupt the visit by holding the stay or by removing the spot or the customer. The
 * spawner test ties the arrival of new customers to the spot being free.
 */
#include <cmath>

#include <glm/geometric.hpp>

#include "CustomersFixture.h"
#include "engine/navigation/NavMeshSource.h"
#include "engine/navigation/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/UiImage.h"

using customerstest::CustomersWorld;
using customerstest::kFrame;
using State = Customer::CustomerState;
using Interaction = Customer::CustomerInteractionState;

namespace {

class Customers : public CustomersWorld {
protected:
    /// A 20 x 20 m walkable floor whose top is y = 0, and the surface that bakes it.
    void Floor() {
        engine::SceneObject& floor = world.createObject("Floor");
        // The box is 1 m high, so a centre at -0.5 puts its top at -0.5 + 0.5 = 0, the height
        // customers walk at.
        floor.transform().setPosition({0.0f, -0.5f, 0.0f});
        floor.addComponent<engine::BoxCollider>()->size = {20.0f, 1.0f, 20.0f};
        floor.addComponent<engine::NavMeshSource>();
        world.createObject("Navigation").addComponent<engine::NavMeshSurface>();
    }
    // `size` is the full extent around the centre: a wall 8 m long centred on z = 0 reaches from
    // -4 to 4.
    void Wall(const glm::vec3& centre, const glm::vec3& size) {
        engine::SceneObject& wall = world.createObject("Wall");
        wall.transform().setPosition(centre);
        wall.addComponent<engine::BoxCollider>()->size = size;
    }
};

}  // namespace

// At 2 m/s, 6 m takes 3 s, or 48 walking frames of 0.125 m. The first tick only books and the
// second walks one frame; `RunFor` then adds 46, making 47 frames and 5.875 m. One more tick
// covers the last 0.125 m and starts the interaction.
TEST_F(Customers, ACustomerSixMetresFromItsSpotArrivesInThreeSecondsAtTheDefaultSpeed) {
    DefaultCustomerInteractable& counter = Spot("Counter", {6.0f, 0.0f, 0.0f});
    Customer& guest = Guest({0.0f, 0.0f, 0.0f}, {-5.0f, 0.0f, 0.0f});
    world.tick(kFrame);  // books the spot
    EXPECT_EQ(guest.customerState, State::Interact);
    EXPECT_TRUE(manager->IsOccupied(&counter));
    world.tick(kFrame);  // starts the walk: its first frame
    EXPECT_EQ(guest.CurrentPath().Corners().size(), 2u) << "no navigation mesh: a straight walk";
    RunFor(3.0f - 2.0f * kFrame);
    EXPECT_FLOAT_EQ(guest.transform().position().x, 2.0f * (3.0f - kFrame));
    EXPECT_EQ(guest.customerInteractionState, Interaction::ReachInteractable);
    world.tick(kFrame);
    EXPECT_EQ(guest.transform().position(), glm::vec3(6.0f, 0.0f, 0.0f));
    EXPECT_EQ(guest.customerInteractionState, Interaction::PerformInteraction);
    EXPECT_NEAR(glm::dot(guest.transform().forward(), glm::vec3(1.0f, 0.0f, 0.0f)), 1.0f, 1e-4f) << "faced its way";
}

TEST_F(Customers, ACustomerStaysItsTimeFreesTheSpotAndIsGoneAtTheExit) {
    DefaultCustomerInteractable& chair = Spot("Chair", {2.0f, 0.0f, 0.0f});
    engine::SceneObject& table = world.createObject("Table");
    table.transform().setPosition({2.0f, 0.0f, 3.0f});
    // The table lies straight along +z from the chair, while the customer walks in along +x.
    // Facing +z later can therefore only come from turning to the look-at target.
    chair.lookAtTargetLocation = &table;
    Customer& guest = Guest({0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, -4.0f});
    engine::SceneObject& bubble = world.createObject("Bubble", &guest.transform());
    guest.reactionImage = bubble.addComponent<engine::ui::UiImage>();
    guest.reactionSprites = {Sprite{glm::vec4(1.0f, 0.5f, 0.0f, 1.0f), {}}};
    // The customer is destroyed at the exit, which leaves `guest` dangling. The id can still be
    // looked up afterwards and gives null.
    const engine::ObjectId guestId = guest.sceneObject().id();
    const float stay = guest.customerInteractionTime;
    EXPECT_GE(stay, 7.0f);
    EXPECT_LE(stay, 10.0f);

    RunUntil(2.0f, [&] { return guest.customerInteractionState == Interaction::PerformInteraction; });
    ASSERT_EQ(guest.customerInteractionState, Interaction::PerformInteraction);
    bool bubbleShown = false;
    // The 11 s limit is above the longest stay of 10 s, so running out of time means that the stay
    // did not end. The bubble is sampled before each frame because it may be visible for only part
    // of the stay.
    const float stayed = RunUntil(11.0f, [&] {
        bubbleShown = bubbleShown || bubble.activeSelf();
        return guest.customerState == State::Exit;
    });
    EXPECT_NEAR(stayed, stay, 2.0f * kFrame);
    EXPECT_TRUE(bubbleShown) << "a bubble shows within its first 5 seconds of a stay of 7 or more";
    EXPECT_NEAR(glm::dot(guest.transform().forward(), glm::vec3(0.0f, 0.0f, 1.0f)), 1.0f, 1e-3f) << "faced the table";
    EXPECT_TRUE(manager->IsFree(&chair));
    world.tick(kFrame);
    EXPECT_FALSE(bubble.activeSelf()) << "the bubble goes with the stay";

    // About 4.5 m to the door at 2 m/s.
    RunFor(3.0f);
    // From (2, 0) to (0, -4) is √20, about 4.47 m, or some 2.24 s of walking, so 3 s leaves room
    // to arrive and be removed.
    EXPECT_EQ(engine::ObjectTable::instance().get(guestId), nullptr);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(Customers, AHeldStayWaitsAndASpotThatGoesSendsTheCustomerOut) {
    DefaultCustomerInteractable& counter = Spot("Counter", {1.0f, 0.0f, 0.0f});
    Customer& guest = Guest({0.0f, 0.0f, 0.0f}, {-2.0f, 0.0f, 0.0f});
    guest.HoldStay(true);
    // The walk of 1 m takes half a second and the longest stay is 10 s, so without the hold the
    // customer would have left within 12 s. A timer still at 0 shows that the hold keeps the stay
    // from counting at all.
    RunFor(12.0f);
    EXPECT_EQ(guest.customerState, State::Interact) << "held: the stay does not end";
    EXPECT_FLOAT_EQ(guest.customerInteractionTimer, 0.0f);

    // The hold is still on: losing the spot must send the customer out all the same, with its
    // pointer to the spot cleared.
    world.destroyImmediate(&counter.sceneObject());
    world.tick(kFrame);
    EXPECT_EQ(guest.customerState, State::Exit);
    EXPECT_EQ(guest.Interactable(), nullptr);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(Customers, ACustomerRemovedWhileHoldingASpotGivesItBack) {
    DefaultCustomerInteractable& counter = Spot("Counter", {1.0f, 0.0f, 0.0f});
    Customer& guest = Guest({0.0f, 0.0f, 0.0f}, {-2.0f, 0.0f, 0.0f});
    // One tick is enough to book, so the customer is removed before it has begun to walk.
    world.tick(kFrame);
    ASSERT_TRUE(manager->IsOccupied(&counter));
    world.destroy(&guest.sceneObject());
    world.tick(kFrame);
    EXPECT_TRUE(manager->IsFree(&counter));
}

TEST_F(Customers, CustomersWalkAroundWallsOnTheNavigationMesh) {
    Floor();
    Wall({0.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 8.0f});  // between the door and the spot
    Spot("Counter", {4.0f, 0.0f, 0.0f});
    Customer& guest = Guest({-4.0f, 0.0f, 0.0f}, {-4.0f, 0.0f, 2.0f});
    world.tick(kFrame);  // books
    world.tick(kFrame);  // plans and starts the walk
    const CustomerPath& path = guest.CurrentPath();
    // Two corners would be a straight line of 8 m through the wall. Passing the wall's end at z =
    // 4 or -4 takes at least 2 · √(3.5² + 4²) + 1, about 11.6 m, well above the 9 m asked for
    // below.
    ASSERT_GT(path.Corners().size(), 2u);
    EXPECT_GT(path.Length(), 8.0f + 1.0f) << "around the wall's end, not through it";
    EXPECT_EQ(path.Corners().front(), glm::vec3(-4.0f, 0.0f, 0.0f));
    EXPECT_EQ(path.Corners().back(), glm::vec3(4.0f, 0.0f, 0.0f));

    bool crossedTheWall = false;
    const float walked = RunUntil(20.0f, [&] {
        const glm::vec3 p = guest.transform().position();
        // These limits are half the wall's size, so the test is whether the customer's centre
        // point ever enters the wall's footprint.
        crossedTheWall = crossedTheWall || (std::abs(p.x) < 0.5f && std::abs(p.z) < 4.0f);
        EXPECT_FLOAT_EQ(p.y, 0.0f) << "feet stay at the walk's height";
        return guest.customerInteractionState == Interaction::PerformInteraction;
    });
    EXPECT_FALSE(crossedTheWall);
    EXPECT_EQ(guest.transform().position(), glm::vec3(4.0f, 0.0f, 0.0f));
    EXPECT_NEAR(walked, path.Length() / guest.movementSpeed + kFrame, 2.0f * kFrame);
}

TEST_F(Customers, ASpawnerWithOneSpotMakesOneCustomerEveryTwoSecondsOnlyWhileTheSpotIsFree) {
    Spot("Counter", {2.0f, 0.0f, 0.0f});
    engine::SceneObject& door = world.createObject("Door");
    engine::SceneObject& exit = world.createObject("Exit");
    exit.transform().setPosition({0.0f, 0.0f, -2.0f});
    // The spawner is added to an inactive object, so its template, exit and listener are in place
    // before it starts counting.
    door.setActive(false);
    auto* spawner = door.addComponent<CustomerSpawner>();
    spawner->customerPrefab = GuestTemplate();
    spawner->exitTarget = &exit;
    int spawned = 0;
    spawner->onCustomerSpawn.addListener([&] { ++spawned; });
    door.setActive(true);

    // The interval is 2 s, or 32 frames. After 31 nobody has come, and the next frame brings the
    // first customer.
    RunFor(2.0f - kFrame);
    EXPECT_EQ(CustomerCount(), 0u);
    RunFor(kFrame);
    ASSERT_EQ(CustomerCount(), 1u);
    EXPECT_EQ(spawned, 1);
    Customer* first = world.findObjectOfType<Customer>();
    EXPECT_EQ(first->ExitLocation(), glm::vec3(0.0f, 0.0f, -2.0f));

    RunFor(6.0f);  // the first holds the only spot through its stay of 7 s or more
    EXPECT_EQ(CustomerCount(), 1u);
    EXPECT_EQ(spawned, 1);
    // Stops as soon as the customer turns to leave, while `first` still points to a living object.
    // It is not read again after the check below.
    RunUntil(6.0f, [&] { return first->customerState == State::Exit; });
    ASSERT_EQ(first->customerState, State::Exit);
    RunFor(2.0f + kFrame);
    EXPECT_EQ(spawned, 2) << "the freed spot lets the next one in after the spawn interval";

    spawner->StopSpawning();
    // 20 s covers the second customer's walk and its stay of at most 10 s, so the spot becomes
    // free again. That no third one comes is due to `StopSpawning()`, not to a full shop.
    RunFor(20.0f);
    EXPECT_EQ(spawned, 2);
    EXPECT_TRUE(Errors().empty());
}
