// Hand-over spots between a player's carried stack and a storage: one item per interval while
// the player stands in the spot, and never an item lost or made twice, whichever side is full,
// empty or refuses the kind.

#include "Economy/UserInteractionHandler.h"
#include "engine/physics/BoxCollider.h"
#include "tests/Economy/stacks/StacksFixture.h"

using namespace engine;
using stackstest::MakeItem;
using stackstest::MakePlank;
using stackstest::StacksWorld;

namespace {

// Exact in binary, so eight frames make one hand-over interval of 0.5 s without rounding.
constexpr float kStep = 1.0f / 16.0f;

// Makes players and spots on demand, and records what the spots' events report so that tests can
// compare the events with the stacks' contents.
class HandOverTest : public StacksWorld {
protected:
    /// The player: a tagged object with a solid collider and its carried stack on a child.
    Collider& Player(int limit, Stack*& back, const char* tag = "Player") {
        SceneObject& o = world.createObject("Player");
        o.setTag(tag);
        auto* collider = o.addComponent<BoxCollider>();
        back = &MakeStack("Back", glm::vec3(0.0f), limit);
        // The stack sits on a child while the collider is on the parent, so a spot has to search
        // below the object that entered.
        back->transform().setParent(&o.transform());
        return *collider;
    }
    UserInteractionHandler& Spot(UserInteractionType type, Storage* storage) {
        SceneObject& o = world.createObject("Spot");
        auto* spot = o.addComponent<UserInteractionHandler>();
        spot->storageUseType = type;
        spot->userMatchTag = "Player";
        spot->targetStorage = storage;
        // Both listeners write to members shared by every spot of a test, so a test with several
        // spots must clear them between cases.
        spot->onUserTake.addListener([this] { ++takes; });
        spot->onUserPut.addListener([this](StackableItemDescription* item) { puts.push_back(item); });
        return *spot;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) world.tick(kStep);
    }

    int takes = 0;
    // The items handed over, in the order in which the put event reported them.
    std::vector<StackableItemDescription*> puts;
};

}  // namespace

// The interval runs from the moment of entering: nothing moves at once, and the first item comes
// after a full interval.
TEST_F(HandOverTest, OneItemMovesPerIntervalWhileThePlayerStandsInTheSpot) {
    Stack* back = nullptr;
    Collider& player = Player(5, back);
    Stack& shelfStack = MakeStack("ShelfStack", glm::vec3(3.0f, 0.0f, 0.0f), 5);
    // Four items for three expected moves, so the shelf doesn't run empty and hide a move that
    // should not happen.
    for (int i = 0; i < 4; ++i) shelfStack.Push(MakeItem("Plank"));
    Storage& shelf = MakeStorage("Shelf", {&shelfStack});
    UserInteractionHandler& spot = Spot(UserInteractionType::Take, &shelf);
    Run(1);

    spot.onTriggerEnter(player);
    EXPECT_EQ(spot.userStackCache.get(), back) << "the stack on the player's back";
    // Frames to run, then the count expected. The sums are 7, 8, 16, 23 and 24, so items move at
    // frames 8, 16 and 24 and not one frame earlier.
    struct Step {
        int frames;
        int carried;
    } steps[] = {{7, 0}, {1, 1}, {8, 2}, {7, 2}, {1, 3}};
    for (const Step& s : steps) {
        Run(s.frames);
        EXPECT_EQ(back->Count(), s.carried);
    }
    spot.onTriggerExit(player);
    // Two more intervals. The shelf still has one item and the back two free places, so a move
    // would be possible if leaving had not ended the hand-overs.
    Run(16);
    EXPECT_EQ(back->Count(), 3) << "nothing moves once the player has left";
    EXPECT_EQ(shelfStack.Count(), 1);
    EXPECT_EQ(takes, 3);
    EXPECT_FALSE(spot.canStorageBeUsed);
}

// Both conditions are needed: a trigger collider on the player and a solid collider with another
// tag are each ignored.
TEST_F(HandOverTest, OnlyASolidColliderWithTheUsersTagStartsHandOvers) {
    struct Case {
        const char* name;
        const char* tag;
        bool trigger;
        bool user;
    } cases[] = {{"player", "Player", false, true}, {"player's trigger", "Player", true, false}, {"other tag", "Crate", false, false}};
    for (const Case& c : cases) {
        Stack* back = nullptr;
        Collider& collider = Player(2, back, c.tag);
        collider.isTrigger = c.trigger;
        // No storage is needed, as the test looks at the flag set on entering and lets no time
        // pass.
        UserInteractionHandler& spot = Spot(UserInteractionType::Take, nullptr);
        spot.onTriggerEnter(collider);
        EXPECT_EQ(spot.canStorageBeUsed, c.user) << c.name;
    }
}

// Runs one interval per case and checks both stacks, the reported items and the storage's own
// count.
TEST_F(HandOverTest, NothingIsLostOrDuplicatedWhicheverSideIsFullEmptyOrRefusing) {
    // Two different descriptions, so a stack whose accepted list holds just the plank refuses the
    // oak.
    const StackableItemRef plank = MakeItem("Plank"), oak = MakePlank("Oak");
    // The contents of both stacks before the interval, their limits and accepted kinds, then the
    // counts and put events expected after it. Takes expect no put events.
    struct Case {
        const char* name;
        UserInteractionType type;
        std::vector<StackableItemRef> carried;  // bottom first
        int carryLimit;
        bool carrierTakesPlanksOnly;
        std::vector<StackableItemRef> stored;
        int storeLimit;
        bool storeTakesPlanksOnly;
        int carriedAfter, storedAfter;
        std::vector<StackableItemDescription*> handedOver;
    } cases[] = {
        {"take: room on the back", UserInteractionType::Take, {}, 2, false, {plank}, 2, false, 1, 0, {}},
        {"take: empty storage", UserInteractionType::Take, {}, 2, false, {}, 2, false, 0, 0, {}},
        {"take: full back", UserInteractionType::Take, {plank, plank}, 2, false, {plank}, 2, false, 2, 1, {}},
        {"take: the back refuses the kind", UserInteractionType::Take, {}, 2, true, {oak}, 2, false, 0, 1, {}},
        {"put: room in the storage", UserInteractionType::Put, {plank}, 2, false, {}, 2, false, 0, 1, {plank.get()}},
        {"put: empty back", UserInteractionType::Put, {}, 2, false, {plank}, 2, false, 0, 1, {}},
        {"put: full storage", UserInteractionType::Put, {plank}, 2, false, {plank, plank}, 2, false, 1, 2, {}},
        {"put: the storage refuses every item", UserInteractionType::Put, {oak}, 2, false, {}, 2, true, 1, 0, {}},
        {"put: the top item refused, one below taken", UserInteractionType::Put, {plank, oak}, 2, false, {}, 2, true, 1, 1,
         {plank.get()}},
    };
    for (const Case& c : cases) {
        Stack* back = nullptr;
        Collider& player = Player(c.carryLimit, back);
        if (c.carrierTakesPlanksOnly) {
            back->stackAcceptablesData = {plank};
            // The stack was already created by MakeStack, so its creation step is run again for
            // the new list of accepted items to count.
            back->onCreate();
        }
        // The starting contents must fit, or the case would test something other than its name
        // says.
        for (const StackableItemRef& item : c.carried) ASSERT_TRUE(back->Push(item)) << c.name;
        Stack& stack = MakeStack("Store", glm::vec3(0.0f), c.storeLimit);
        if (c.storeTakesPlanksOnly) {
            stack.stackAcceptablesData = {plank};
            stack.onCreate();
        }
        for (const StackableItemRef& item : c.stored) ASSERT_TRUE(stack.Push(item)) << c.name;
        // The storage is made after the stack is filled, so its mirror also has to account for the
        // items already there.
        Storage& storage = MakeStorage("Storage", {&stack});
        UserInteractionHandler& spot = Spot(c.type, &storage);
        // The list is shared, and puts of the previous case would otherwise be compared with this
        // one.
        puts.clear();
        spot.onTriggerEnter(player);
        Run(8);  // one interval
        EXPECT_EQ(back->Count(), c.carriedAfter) << c.name;
        // In the last case the back holds plank below oak. The oak is refused, the search goes on
        // downwards and the plank is handed over, leaving one item on each side.
        EXPECT_EQ(stack.Count(), c.storedAfter) << c.name;
        // The total is checked separately from the table: a lost item would lower the sum and a
        // duplicated one would raise it.
        EXPECT_EQ(back->Count() + stack.Count(), static_cast<int>(c.carried.size() + c.stored.size())) << c.name;
        EXPECT_EQ(puts, c.handedOver) << c.name;
        // The mirror is the storage's separate record of the stack, and must follow every move.
        EXPECT_EQ(storage.MirrorOf(&stack)->CurrentStackCount, stack.Count()) << c.name;
        // Without leaving, this spot would stay in use during the next case's frames and could add
        // to the shared list.
        spot.onTriggerExit(player);
    }
    EXPECT_TRUE(Errors().empty());
}

// The storage as a whole accepts oak and has a free place, but not in the same stack: the oak
// stack is full at 1 of 1, and the empty plank stack refuses oak.
TEST_F(HandOverTest, AnAcceptingStackWithoutAFreePlaceIsNoPlaceForAPut) {
    const StackableItemRef plank = MakeItem("Plank"), oak = MakePlank("Oak");
    Stack* back = nullptr;
    Collider& player = Player(2, back);
    back->Push(oak);
    Stack& oakStack = MakeStack("Oaks", glm::vec3(0.0f), 1);
    oakStack.stackAcceptablesData = {oak};
    oakStack.onCreate();
    oakStack.Push(oak);
    Stack& plankStack = MakeStack("Planks", glm::vec3(1.0f), 3);
    plankStack.stackAcceptablesData = {plank};
    plankStack.onCreate();
    Storage& storage = MakeStorage("Storage", {&oakStack, &plankStack});
    // These two assertions hold the premise: each question alone is answered yes, so a put that
    // relied on both would still find no place.
    ASSERT_TRUE(storage.CanPut(oak.get()));
    ASSERT_TRUE(storage.HasSpace());
    UserInteractionHandler& spot = Spot(UserInteractionType::Put, &storage);
    spot.onTriggerEnter(player);
    // Two intervals, so a second attempt must also leave the oak where it is.
    Run(16);
    EXPECT_EQ(back->Count(), 1) << "kept on the back";
    EXPECT_EQ(oakStack.Count(), 1);
    EXPECT_TRUE(puts.empty());
    // Finding no place is an ordinary outcome and is not reported as an error.
    EXPECT_EQ(Errors(), std::vector<std::string>{});
}

// Calls the hand-over methods directly, without anyone entering, to reach the states that the
// trigger path would not set up.
TEST_F(HandOverTest, AHandOverWithoutAUserStackOrTheWrongKindReportsAndMovesNothing) {
    Stack& stack = MakeStack("Store", glm::vec3(0.0f), 2);
    stack.Push(MakeItem("Plank"));
    Storage& storage = MakeStorage("Storage", {&stack});
    UserInteractionHandler& spot = Spot(UserInteractionType::Take, &storage);
    spot.TakeFromStorage();
    spot.PutToStorage();
    // Taking and putting report the same text, hence the message is expected twice.
    const std::string missing = "Couldn't push on stack as the user stack cache was invalid!";
    EXPECT_EQ(Errors(), (std::vector<std::string>{missing, missing}));

    log.clear();
    Stack* back = nullptr;
    Player(2, back);
    // The cache is filled by hand so that the call gets past the missing stack check and reaches
    // the one for the kind of target.
    spot.userStackCache = back;
    // Without storage the spot serves an area, and an area has nothing to take from.
    spot.useStorage = false;
    spot.TakeFromStorage();
    EXPECT_EQ(Errors(), std::vector<std::string>{"TakeInteractionType not compatible with Area!"});
    EXPECT_EQ(stack.Count(), 1);
    EXPECT_TRUE(back->Empty());
}

// Both stacks hold one item and have one free place, so a move in either direction would change
// the counts during the four intervals.
TEST_F(HandOverTest, ASpotOfKindNoneOnlyWaits) {
    Stack* back = nullptr;
    Collider& player = Player(2, back);
    back->Push(MakeItem("Plank"));
    Stack& stack = MakeStack("Store", glm::vec3(0.0f), 2);
    stack.Push(MakeItem("Plank"));
    Storage& storage = MakeStorage("Storage", {&stack});
    UserInteractionHandler& spot = Spot(UserInteractionType::None, &storage);
    spot.onTriggerEnter(player);
    Run(32);
    EXPECT_EQ(back->Count(), 1);
    EXPECT_EQ(stack.Count(), 1);
    EXPECT_TRUE(Errors().empty());
}
