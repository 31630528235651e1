/*
 * Follows customer spots in and out of the manager's free and occupied lists. A spot lists itself
 * as free when it becomes active, booking moves it to the occupied list, and freeing returns it to
 * the end of the free list. The removal test crosses each way of leaving the scene with both
 * booking states, and checks that a late free cannot bring back a spot that is gone. Every test
 * starts with the fixture's empty manager.
 */
#include "CustomersFixture.h"

using customerstest::CustomersWorld;

namespace {

class CustomerSpots : public CustomersWorld {};

/// How a spot goes away from the scene.
enum class Going { DisableComponent, DeactivateObject, DestroyObject };

// After `DestroyObject` the `spot` reference is dangling, so the caller must not use it again.
void Remove(engine::World& world, DefaultCustomerInteractable& spot, Going going) {
    switch (going) {
        case Going::DisableComponent: spot.setEnabled(false); break;
        case Going::DeactivateObject: spot.sceneObject().setActive(false); break;
        case Going::DestroyObject: world.destroyImmediate(&spot.sceneObject()); break;
    }
}

const char* Name(Going going) {
    switch (going) {
        case Going::DisableComponent: return "component disabled";
        case Going::DeactivateObject: return "object deactivated";
        case Going::DestroyObject: return "object destroyed";
    }
    // Reached only by a value outside the enumeration; each named case has already returned.
    return "?";
}

}  // namespace

TEST_F(CustomerSpots, ASpotIsListedFreeOnceWhenItComesUp) {
    DefaultCustomerInteractable& chair = Spot("Chair", {1.0f, 0.0f, 2.0f});
    EXPECT_EQ(chair.customerInteractablesManager.get(), manager);
    EXPECT_TRUE(manager->IsFree(&chair));
    // The spot listed itself when `Spot()` activated its object, so this is a second registration
    // and must leave the count at 1.
    manager->RegisterInteractable(&chair);
    EXPECT_EQ(manager->FreeCount(), 1) << "a listed spot is not listed twice";
    EXPECT_EQ(chair.GetInteractableLocation(), glm::vec3(1.0f, 0.0f, 2.0f));
    EXPECT_EQ(chair.GetLookAtTarget(), nullptr);
}

// The free list runs [A, B], then [B] after the first booking, then [B, A] once A is freed. The
// next two bookings therefore give B and A, and a fourth finds nothing, returns null and logs one
// error. Asking `IsInteractableAvailable()` on an empty list logs nothing.
TEST_F(CustomerSpots, BookingTakesTheFirstFreeSpotAndFreeingPutsItLast) {
    DefaultCustomerInteractable& a = Spot("A", {0.0f, 0.0f, 0.0f});
    DefaultCustomerInteractable& b = Spot("B", {1.0f, 0.0f, 0.0f});
    EXPECT_EQ(manager->BookCustomerInteractable(), &a);
    EXPECT_TRUE(manager->IsOccupied(&a));
    a.FreeInteractable();
    EXPECT_EQ(manager->BookCustomerInteractable(), &b) << "a freed spot goes to the end of the free list";
    EXPECT_EQ(manager->BookCustomerInteractable(), &a);
    EXPECT_FALSE(manager->IsInteractableAvailable());
    EXPECT_EQ(manager->BookCustomerInteractable(), nullptr);
    EXPECT_EQ(Errors(), std::vector<std::string>{"No customerInteractable is available!"});

    // Both spots are occupied here. The first call moves A to the free list and the second must
    // not add it again, which leaves A free and B occupied.
    a.FreeInteractable();
    a.FreeInteractable();  // freeing a spot that is not booked changes nothing
    EXPECT_EQ(manager->FreeCount(), 1);
    EXPECT_EQ(manager->OccupiedCount(), 1);
}

TEST_F(CustomerSpots, ASpotThatGoesLeavesBothListsAndNeverComesBackThroughAFree) {
    for (Going going : {Going::DisableComponent, Going::DeactivateObject, Going::DestroyObject})
        for (bool booked : {false, true}) {
            SCOPED_TRACE(std::string(Name(going)) + (booked ? ", booked" : ", free"));
            DefaultCustomerInteractable& spot = Spot("Stool", {0.0f, 0.0f, 0.0f});
            // Each round destroys its spot before the next begins, so this one is alone in the
            // list and must be the one booked.
            if (booked) ASSERT_EQ(manager->BookCustomerInteractable(), &spot);
            Remove(world, spot, going);
            EXPECT_EQ(manager->FreeCount(), 0);
            EXPECT_EQ(manager->OccupiedCount(), 0);
            EXPECT_FALSE(manager->IsInteractableAvailable());
            // The object no longer exists, so the steps below, which use `spot` again, apply only
            // to the other two ways of leaving.
            if (going == Going::DestroyObject) continue;

            // The customer that had booked it hands it back: it stays away while it is gone.
            spot.FreeInteractable();
            EXPECT_FALSE(manager->IsInteractableAvailable());
            // Back in the scene, it is free again, once.
            if (going == Going::DisableComponent) spot.setEnabled(true);
            else spot.sceneObject().setActive(true);
            EXPECT_EQ(manager->FreeCount(), 1);
            EXPECT_EQ(manager->OccupiedCount(), 0);
            // Clears the lists for the next round, which expects to book its own new spot.
            world.destroyImmediate(&spot.sceneObject());
            EXPECT_EQ(manager->FreeCount(), 0);
        }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(CustomerSpots, ASpotPlacedOnADisplayIsBookableByCustomers) {
    // A placement spot gives a shown, customer-interactable item this spot by its type name.
    const engine::TypeInfo* type = engine::TypeRegistry::instance().find("DefaultCustomerInteractable");
    ASSERT_NE(type, nullptr);
    engine::SceneObject& occupier = world.createObject("Occupier");
    // The component is created through the registry and attached to an object that is already
    // active, unlike in `Spot()`. It still has to register itself with the manager.
    occupier.attach(type->createComponent());
    EXPECT_EQ(manager->FreeCount(), 1);
}
