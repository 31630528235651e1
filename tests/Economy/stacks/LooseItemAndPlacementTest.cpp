/*
 * Checks the two ways goods move by touch: a loose item jumps onto a carrier's stack, and a
 * placement spot takes the top item off one. The fixture builds the carrier and the tests call
 * onTriggerEnter themselves with its collider, so no physics step has to produce the contact.
 * Contacts are sent twice where a repeat must change nothing, and the results are read from the
 * stack, the spot and the survival of the loose object. The last test follows a placed item into
 * the child objects that show it.
 */
#include "Economy/Item.h"
#include "Economy/StackPlacementLocation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"

#include "StacksFixture.h"

using namespace engine;
using stackstest::MakeItem;
using stackstest::StacksWorld;

namespace {

class LooseItemTest : public StacksWorld {
protected:
    /// A carrier with a stack and a collider; trigger contacts are delivered by calling the
    /// components' contact hooks with that collider, as the physics step does.
    Collider& Carrier(const char* tag, bool triggerCollider, int limit, Stack*& stack) {
        SceneObject& o = world.createObject("Carrier");
        o.setTag(tag);
        stack = o.addComponent<Stack>();
        stack->stackName = "Back";
        stack->stackLimit = limit;
        // Setup is run by hand once the name and limit are set, so that it sees these values and
        // not the defaults.
        stack->onCreate();
        auto* collider = o.addComponent<BoxCollider>();
        collider->isTrigger = triggerCollider;
        return *collider;
    }
    // The loose object gets no collider of its own, because the tests hand the carrier's collider
    // straight to the item.
    Item& Loose(const StackableItemRef& desc) {
        SceneObject& o = world.createObject("Loose");
        Item* item = o.addComponent<Item>();
        item->itemDesc = desc;
        return *item;
    }
};

}  // namespace

TEST_F(LooseItemTest, AnItemJumpsOntoAPlayersStackOnlyWhenItFitsAndOnlyOnce) {
    StackableItemRef wood = MakeItem("Wood");
    // Each refused row differs from the first in one respect. The full stack is made with limit 0,
    // so it is full while empty and every refused row can expect a count of 0.
    struct Case {
        const char* name;
        const char* tag;
        bool triggerCollider;
        int limit;
        bool acceptsOther;
        bool taken;
    } cases[] = {
        {"player with room", "Player", false, 2, false, true},
        {"player's trigger volume", "Player", true, 2, false, false},
        {"not a player", "Untagged", false, 2, false, false},
        {"full stack", "Player", false, 0, false, false},
        {"stack for other goods", "Player", false, 2, true, false},
    };
    for (const Case& c : cases) {
        Stack* stack = nullptr;
        Collider& collider = Carrier(c.tag, c.triggerCollider, c.limit, stack);
        if (c.acceptsOther) {
            stack->stackAcceptablesData = {MakeItem("Stone")};
            // The accepted list was filled after the carrier was built, so setup runs again with
            // the list in place.
            stack->onCreate();
        }
        Item& item = Loose(wood);
        // This reference turns empty when the object is destroyed, so it can be tested after the
        // tick, when the plain item reference may no longer be used.
        Ref<SceneObject> object(&item.sceneObject());
        item.onTriggerEnter(collider);
        // The first row's limit is 2, so an item taken twice would fit and show up as a count of
        // 2.
        item.onTriggerEnter(collider);  // a second contact in the same step
        // A step of zero length passes no time but gives the world a chance to finish removing a
        // taken item before the checks.
        world.tick(0.0f);
        EXPECT_EQ(stack->Count(), c.taken ? 1 : 0) << c.name;
        EXPECT_EQ(static_cast<bool>(object), !c.taken) << c.name;
    }
}

TEST_F(LooseItemTest, APlacementSpotTakesTheCarriersTopItemWhenItsListAllows) {
    StackableItemRef cup = MakeItem("Cup"), plate = MakeItem("Plate");
    // The optional has three meanings: no value accepts anything, a filled list accepts what it
    // names, and an empty list accepts nothing.
    struct Case {
        const char* name;
        std::optional<std::vector<StackableItemRef>> accepted;
        bool placed;
    } cases[] = {
        {"no list", std::nullopt, true},
        {"lists the top item", std::vector<StackableItemRef>{plate}, true},
        {"lists another item", std::vector<StackableItemRef>{cup}, false},
        {"an empty list", std::vector<StackableItemRef>{}, false},
    };
    for (const Case& c : cases) {
        Stack* stack = nullptr;
        Collider& collider = Carrier("Player", false, 3, stack);
        stack->Push(cup);
        // The plate goes on last and is the top item. The row that lists only the cup is refused
        // although a cup lies underneath, so the spot does not search down the pile.
        stack->Push(plate);
        SceneObject& spot = world.createObject("Table");
        auto* location = spot.addComponent<StackPlacementLocation>();
        location->accptableStackableItems = c.accepted;
        int fills = 0;
        location->onFill.addListener([&] { ++fills; });

        location->onTriggerEnter(collider);
        location->onTriggerEnter(collider);  // filled: the second carrier visit takes nothing
        EXPECT_EQ(location->IsFilled(), c.placed) << c.name;
        EXPECT_EQ(fills, c.placed ? 1 : 0) << c.name;
        // Two items less one placed leaves 1; a second contact that also took something would
        // leave 0.
        EXPECT_EQ(stack->Count(), c.placed ? 1 : 2) << c.name;
        EXPECT_EQ(location->PlacedItem(), c.placed ? plate : nullptr) << c.name;
    }
    EXPECT_TRUE(Errors().empty());
}

TEST_F(LooseItemTest, APlacedItemIsShownByAnOccupierWithOnePiecePerSubMesh) {
    StackableItemRef vase = MakeItem("Vase", 0.5f);
    vase->itemStackMesh = {StackMeshPart{render::PrimitiveShape::Cylinder, {0.4f, 0.6f, 0.4f}, {0.0f, 0.3f, 0.0f}},
                           StackMeshPart{render::PrimitiveShape::Sphere, {0.2f, 0.2f, 0.2f}, {0.0f, 0.7f, 0.0f}}};
    // Materials pair with mesh parts by index, so the green entry at 1 belongs to the sphere.
    vase->itemMaterials.resize(2);
    vase->itemMaterials[1].baseColor = {0, 1, 0, 1};
    Stack* stack = nullptr;
    Collider& collider = Carrier("Player", false, 1, stack);
    stack->Push(vase);
    SceneObject& spot = world.createObject("Plinth");
    spot.transform().setPosition({1.0f, 2.0f, 3.0f});
    auto* location = spot.addComponent<StackPlacementLocation>();
    location->showMeshOnPlace = true;
    location->onTriggerEnter(collider);

    Transform* occupier = spot.transform().find("Occupier");
    ASSERT_NE(occupier, nullptr);
    EXPECT_EQ(occupier->position(), glm::vec3(1.0f, 2.0f, 3.0f));
    ASSERT_EQ(occupier->childCount(), 2);
    // Pieces are created in the order of itemStackMesh: child 0 is the cylinder, child 1 the
    // sphere.
    Transform& ball = *occupier->child(1);
    EXPECT_EQ(ball.localPosition(), glm::vec3(0.0f, 0.7f, 0.0f));
    EXPECT_EQ(ball.localScale(), glm::vec3(0.2f));
    auto* renderer = ball.sceneObject().getComponent<render::MeshRenderer>();
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->shape, render::PrimitiveShape::Sphere);
    EXPECT_EQ(renderer->material.baseColor, glm::vec4(0, 1, 0, 1));
    // The scale divides the wanted height by the mesh's own: 0.6 / 2 = 0.3, while the width and
    // depth stay 0.4.
    EXPECT_EQ(occupier->child(0)->localScale(), glm::vec3(0.4f, 0.3f, 0.4f)) << "the built-in cylinder is 2 tall";
}
