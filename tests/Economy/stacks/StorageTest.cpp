/*
 * Runs a Storage over two small stacks, with two and three places, through counting free space,
 * immediate puts, takes, and puts whose item travels to its stack over several ticks. The fixture
 * makes the stacks first; a test may prepare them, then calls Shelf(), which builds the storage
 * and counts its full notifications. Time moves only when a test ticks the world, so a moving item
 * can be observed between its start and its landing. Results are read from the real stack counts,
 * the held places, the storage's mirrors and the captured error log.
 */
#include <glm/gtc/quaternion.hpp>

#include "Economy/Item.h"

#include "StacksFixture.h"

using namespace engine;
using stackstest::MakeItem;
using stackstest::MakePlank;
using stackstest::StacksWorld;

namespace {

constexpr float kStep = 1.0f / 16.0f;  // exact in binary: 8 steps make 0.5 s

class StorageTest : public StacksWorld {
protected:
    // The base call comes first because it registers the types that MakeStack's components need.
    // Limits 2 and 3 give five places in total. The second stack is raised and turned so that a
    // location or rotation taken from it differs from the first stack's zero values.
    void SetUp() override {
        StacksWorld::SetUp();
        first = &MakeStack("First", glm::vec3(0.0f, 0.0f, 0.0f), 2);
        second = &MakeStack("Second", glm::vec3(2.0f, 1.0f, 0.0f), 3);
        second->transform().setRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    }
    // Call this after preparing the stacks: creating the storage freezes their limits and copies
    // their counts. The order {first, second} is also the order in which puts fill them and takes
    // search them.
    Storage& Shelf() {
        Storage& storage = MakeStorage("Shelf", {first, second});
        storage.onStorageFull.addListener([this] { ++fullHooks; });
        return storage;
    }
    // The component belongs to the world's object, so the reference is dead once the item has been
    // stored or destroyed. A test that looks at the object later takes a Ref beforehand.
    Item& LooseItem(const StackableItemRef& desc, const glm::vec3& position) {
        SceneObject& o = world.createObject("Loose " + desc->itemName);
        o.transform().setPosition(position);
        Item* item = o.addComponent<Item>();
        item->itemDesc = desc;
        return *item;
    }
    // Compares stored counts only, not held places. It dereferences every mirror's StackRef, so it
    // needs all stacks of the storage to be alive.
    void ExpectMirrorsMatch(const Storage& storage) {
        for (const StackSpaceMirror& mirror : storage.StackSpaceMirrors())
            EXPECT_EQ(mirror.CurrentStackCount, mirror.StackRef->Count()) << mirror.StackRef->stackName;
    }

    Stack* first = nullptr;
    Stack* second = nullptr;
    int fullHooks = 0;
};

}  // namespace

TEST_F(StorageTest, FreeSpaceIsSummedOverTheStacksInOrder) {
    first->Push(MakeItem("Wood"));
    Storage& storage = Shelf();
    // One Wood leaves 1 + 3 = 4 places. The possible amount is the smaller of the request and the
    // free places: 1 gives 1, while 5 gives 4 with a false result.
    struct Case {
        int required;
        bool has;
        int possible;
    } cases[] = {{1, true, 1}, {4, true, 4}, {5, false, 4}, {0, true, 0}};
    for (const Case& c : cases) {
        // Starting at -1 shows that the out value is written even for a refused request and for a
        // request of 0.
        int possible = -1;
        EXPECT_EQ(storage.HasSpace(c.required, possible), c.has) << "required " << c.required;
        EXPECT_EQ(possible, c.possible) << "required " << c.required;
    }
    EXPECT_FALSE(storage.IsStorageFull());
}

TEST_F(StorageTest, CreationFreezesTheStacksAndMirrorsTheirCapacity) {
    // Pushed before the storage exists, so its mirror has to pick up a count it did not see
    // change.
    first->Push(MakeItem("Wood"));
    Storage& storage = Shelf();
    ASSERT_EQ(storage.StackSpaceMirrors().size(), 2u);
    EXPECT_EQ(storage.StackSpaceMirrors()[0].StackLimit, 2);
    EXPECT_EQ(storage.StackSpaceMirrors()[0].CurrentStackCount, 1);
    EXPECT_EQ(storage.StackSpaceMirrors()[1].StackLimit, 3);
    // Compares addresses: MirrorOf points into the storage's own list and does not hand out a
    // copy.
    EXPECT_EQ(storage.MirrorOf(second), &storage.StackSpaceMirrors()[1]);

    first->SetStackLimit(2);  // would be refused with an error on a free stack
    second->SetStackLimit(8);
    EXPECT_EQ(first->StackLimit(), 2);
    EXPECT_EQ(second->StackLimit(), 3);
    EXPECT_TRUE(Errors().empty()) << "a frozen limit ignores writes silently";
}

TEST_F(StorageTest, PutsFillTheStacksInOrderAndReportTheFullStorageOnce) {
    Storage& storage = Shelf();
    StackableItemRef wood = MakeItem("Wood", 0.5f);
    // Five puts fill 2 + 3 places, and the hook is expected within the fifth put (i == 4), not on
    // a later tick.
    for (int i = 0; i < 5; ++i) {
        storage.Put(wood);
        ExpectMirrorsMatch(storage);
        EXPECT_EQ(fullHooks, i == 4 ? 1 : 0) << "put " << i;
    }
    EXPECT_EQ(first->Count(), 2);
    EXPECT_EQ(second->Count(), 3);
    EXPECT_TRUE(storage.IsStorageFull());
    EXPECT_FALSE(storage.GetEmptyStackLocation().has_value());

    storage.Put(wood);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Cannot put Wood into the storage Shelf"});
    EXPECT_EQ(fullHooks, 1) << "a refused put is no put";
    storage.Put(StackableItemRef{});
    // The log still holds the refusal from above, so only the newest entry is compared.
    EXPECT_EQ(Errors().back(), "Cannot store invalid item!");

    EXPECT_EQ(storage.Take(), wood);
    EXPECT_EQ(first->Count(), 1) << "taken from the first non-empty stack";
    EXPECT_FALSE(storage.IsStorageFull());
    ExpectMirrorsMatch(storage);
}

TEST_F(StorageTest, TypedPutsAndTakesFollowAcceptanceAndKind) {
    StackableItemRef wood = MakeItem("Wood"), oak = MakePlank("Oak", 0.5f);
    first->stackAcceptablesData = {wood};
    first->onCreate();  // the acceptance lookup is built at creation
    Storage& storage = Shelf();
    // One accepting stack is enough: the first takes only wood's kind, but the second has no such
    // restriction.
    EXPECT_TRUE(storage.CanPut(oak.get()));
    storage.Put(oak);  // the first stack refuses it
    storage.Put(wood);
    storage.Put(oak);
    EXPECT_EQ(first->Count(), 1);
    EXPECT_EQ(second->Count(), 2);

    // Two oaks of size 0.5 stand on a base at y = 1, so the next free place is at 1 + 2 * 0.5 = 2.
    // The first stack also has a free place but does not accept oak.
    const std::optional<StackTopLocRot> next = storage.GetEmptyStackLocationWithType(oak.get());
    ASSERT_TRUE(next.has_value());
    EXPECT_EQ(next->StackRef.get(), second);
    EXPECT_EQ(next->Position, glm::vec3(2.0f, 2.0f, 0.0f));
    EXPECT_EQ(next->Rotation, second->StackRotation());

    // The request is met by the stacks together: the wood lies in the first, both oaks in the
    // second.
    EXPECT_TRUE(storage.HasItems({NumberedStackableItem(wood, 1), NumberedStackableItem(oak, 2)}));
    EXPECT_FALSE(storage.HasItems({NumberedStackableItem(oak, 3)}));

    glm::vec3 position(-1.0f);
    glm::quat rotation;
    EXPECT_EQ(storage.Take(oak.get(), position, rotation), oak);
    EXPECT_EQ(position, glm::vec3(2.0f, 1.5f, 0.0f)) << "the upper oak sat on the lower one";
    EXPECT_EQ(rotation, second->StackRotation());
    EXPECT_EQ(storage.GetFirstNonEmptyStackWithType(oak.get()), second);
    // A kind is the description's class, not its name. "Other" is a plain item, so it matches the
    // stored wood, and the take returns the stored description rather than the one asked for.
    EXPECT_EQ(storage.Take(MakeItem("Other").get(), position, rotation), wood) << "wood is the plain kind";
    // The oak left in the second stack is of another class, so nothing matches, and the take
    // reports null, a zero position and the identity rotation.
    EXPECT_EQ(storage.Take(wood.get(), position, rotation), nullptr);
    EXPECT_EQ(position, glm::vec3(0.0f));
    EXPECT_EQ(rotation, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    ExpectMirrorsMatch(storage);

    storage.ClearStorage();
    EXPECT_EQ(storage.GetFirstNonEmptyStack(), nullptr);
    EXPECT_EQ(storage.Take(), nullptr);
    ExpectMirrorsMatch(storage);
}

TEST_F(StorageTest, ALooseItemIsStoredAtOnceOrAfterItsMoveOntoTheStackTop) {
    Storage& storage = Shelf();
    StackableItemRef wood = MakeItem("Wood", 0.5f);
    // Without the move flag the item is stored inside the call, so no tick is needed before the
    // count is checked.
    storage.Put(&LooseItem(wood, glm::vec3(9.0f)), false, 0.0f);
    EXPECT_EQ(first->Count(), 1);

    Item& item = LooseItem(wood, glm::vec3(0.0f, 0.0f, 4.0f));
    Ref<SceneObject> object(&item.sceneObject());
    storage.Put(&item, true, 0.5f);
    // TopLocation counts stored items only. The place held for the moving item does not raise it,
    // so it is exactly where that item will land.
    const glm::vec3 target = first->TopLocation();  // (0, 0.5, 0)
    // Seven of the eight steps, each checked against a straight line: at i = 2 a quarter is done,
    // so z is 3 and y is 0.125.
    for (int i = 1; i < 8; ++i) {
        world.tick(kStep);
        const float f = static_cast<float>(i) / 8.0f;
        ASSERT_TRUE(object) << "frame " << i;
        EXPECT_EQ(object->transform().position(), glm::mix(glm::vec3(0.0f, 0.0f, 4.0f), target, f)) << "frame " << i;
        EXPECT_EQ(first->Count(), 1) << "still on its way, frame " << i;
    }
    world.tick(kStep);  // 0.5 s
    EXPECT_EQ(first->Count(), 2);
    EXPECT_EQ(storage.MirrorOf(first)->CurrentStackCount, 2);
    EXPECT_FALSE(object) << "the loose object goes once it is on the stack";
    EXPECT_TRUE(Errors().empty());

    // The cast gives the null the type Item*, which selects the put for loose items.
    storage.Put(static_cast<Item*>(nullptr), true, 0.5f);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Cannot store invalid item!"});
}

TEST_F(StorageTest, AMovingPutHoldsItsPlaceSoPutsMadeMeanwhileGoElsewhere) {
    Storage& storage = Shelf();
    StackableItemRef wood = MakeItem("Wood");
    storage.Put(wood);  // one place left in the first stack
    Item& early = LooseItem(wood, glm::vec3(5.0f, 0.0f, 0.0f));
    Ref<SceneObject> earlyObject(&early.sceneObject());
    storage.Put(&early, true, 0.25f);
    EXPECT_EQ(first->ReservedCount(), 1);
    // One stored plus one held place reaches the limit of 2, although Count() is still 1.
    EXPECT_FALSE(first->HasSpace()) << "the flying item's place is taken";
    int possible = 0;
    EXPECT_FALSE(storage.HasSpace(4, possible));
    EXPECT_EQ(possible, 3) << "only the second stack's places are free";
    EXPECT_EQ(storage.StackSpaceMirrors()[0].ReservedCount, 1);

    storage.Put(wood);  // goes to the second stack at once, not into the held place
    EXPECT_EQ(first->Count(), 1);
    EXPECT_EQ(second->Count(), 1);
    // One tick as long as the whole move lands the item; the zero-length tick after it runs
    // another frame without adding time.
    world.tick(0.25f);
    world.tick(0.0f);
    EXPECT_EQ(first->Count(), 2) << "the flying item lands in its own place";
    EXPECT_EQ(first->ReservedCount(), 0);
    EXPECT_FALSE(earlyObject);
    ExpectMirrorsMatch(storage);
    EXPECT_TRUE(Errors().empty());
}

TEST_F(StorageTest, TwoMovesStartedTogetherAimAtSuccessivePlacesAndNeverOverfill) {
    Storage& storage = Shelf();
    StackableItemRef wood = MakeItem("Wood", 0.5f);
    // Puts fill 2 + 2 places, so the two moves below compete for a single one.
    for (int i = 0; i < 4; ++i) storage.Put(wood);  // first full, one place left in the second
    std::vector<Ref<SceneObject>> flying;
    for (int i = 0; i < 2; ++i) {
        Item& item = LooseItem(wood, glm::vec3(5.0f, 0.0f, 0.0f));
        flying.emplace_back(&item.sceneObject());
        storage.Put(&item, true, 0.25f);
    }
    EXPECT_EQ(Errors(), std::vector<std::string>{"Cannot put Wood into the storage Shelf"})
        << "the second move finds the last place held and is refused before it starts";
    EXPECT_EQ(second->ReservedCount(), 1);
    world.tick(0.25f);
    world.tick(0.0f);
    EXPECT_EQ(second->Count(), 3);
    EXPECT_EQ(first->Count(), 2);
    EXPECT_FALSE(flying[0]) << "stored";
    ASSERT_TRUE(flying[1]) << "never sent, so still loose where it was";
    EXPECT_EQ(flying[1]->transform().position(), glm::vec3(5.0f, 0.0f, 0.0f));
    EXPECT_EQ(fullHooks, 1);
    ExpectMirrorsMatch(storage);
}

TEST_F(StorageTest, SuccessiveMovesLandOneAboveAnother) {
    Storage& storage = Shelf();
    StackableItemRef wood = MakeItem("Wood", 0.5f);
    Item& lower = LooseItem(wood, glm::vec3(5.0f, 0.0f, 0.0f));
    Item& upper = LooseItem(wood, glm::vec3(5.0f, 0.0f, 0.0f));
    Ref<SceneObject> upperObject(&upper.sceneObject());
    storage.Put(&lower, true, 0.5f);
    // Nothing is stored yet. The held place alone lifts the next location by one item size, from 0
    // to 0.5, which keeps two moving items from aiming at the same spot.
    EXPECT_EQ(storage.GetEmptyStackLocationWithType(wood.get())->Position, glm::vec3(0.0f, 0.5f, 0.0f))
        << "the next free place is above the held one";
    storage.Put(&upper, true, 0.5f);
    world.tick(0.25f);
    world.tick(0.25f);
    EXPECT_EQ(first->Count(), 2);
    EXPECT_FLOAT_EQ(first->TopLocation().y, 1.0f);
}

TEST_F(StorageTest, AHeldPlaceIsFreedWhenItsItemIsTakenOrDestroyedOnTheWay) {
    Storage& storage = Shelf();
    StackableItemRef wood = MakeItem("Wood");
    first->Push(wood);
    Item& taken = LooseItem(wood, glm::vec3(5.0f, 0.0f, 0.0f));
    storage.Put(&taken, true, 0.5f);
    EXPECT_FALSE(first->HasSpace());
    // The place is released within the call, with no tick between.
    taken.Consume();  // a passing player picked it up
    EXPECT_TRUE(first->HasSpace());

    Item& destroyed = LooseItem(wood, glm::vec3(5.0f, 0.0f, 0.0f));
    storage.Put(&destroyed, true, 0.5f);
    EXPECT_EQ(first->ReservedCount(), 1);
    // Here a tick is run before the held place is checked, unlike after Consume().
    world.destroy(&destroyed.sceneObject());
    world.tick(0.0f);
    EXPECT_EQ(first->ReservedCount(), 0);
    EXPECT_TRUE(first->HasSpace());
    // The full travel time passes, so a move that had survived its item would land now.
    world.tick(0.5f);
    EXPECT_EQ(first->Count(), 1) << "nothing arrives";
    ExpectMirrorsMatch(storage);
}

TEST_F(StorageTest, AnItemWhoseStackIsGoneOnArrivalGoesToAnotherOrStaysLoose) {
    Storage& storage = Shelf();
    StackableItemRef wood = MakeItem("Wood");
    storage.Put(wood);
    Item& moved = LooseItem(wood, glm::vec3(5.0f, 0.0f, 0.0f));
    storage.Put(&moved, true, 0.25f);
    // The moving item was aimed at this stack's second place. The pointer `first` must not be used
    // after this.
    world.destroy(&first->sceneObject());
    world.tick(0.25f);
    world.tick(0.0f);
    EXPECT_EQ(second->Count(), 1) << "chosen anew on arrival";

    for (int i = 0; i < 2; ++i) storage.Put(wood);  // the second stack is full now
    ASSERT_EQ(second->Count(), 3);
    Stack& third = MakeStack("Third", glm::vec3(4.0f, 0.0f, 0.0f), 1);
    // With a single stack, nothing is left to choose once that stack is destroyed.
    Storage& other = MakeStorage("Other", {&third});
    Item& lost = LooseItem(wood, glm::vec3(5.0f, 0.0f, 0.0f));
    Ref<SceneObject> lostObject(&lost.sceneObject());
    other.Put(&lost, true, 0.25f);
    world.destroy(&third.sceneObject());
    // Cleared here so that the list below holds only what the arrival itself reports.
    log.clear();
    world.tick(0.25f);
    world.tick(0.0f);
    EXPECT_EQ(Errors(), std::vector<std::string>{"Cannot put Wood into the storage Other"});
    ASSERT_TRUE(lostObject) << "kept loose rather than lost";
    EXPECT_EQ(lostObject->transform().position(), glm::vec3(4.0f, 0.0f, 0.0f)) << "where it landed: the chosen top";
}
