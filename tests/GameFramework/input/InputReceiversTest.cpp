// The world's IInputEvent receivers: who gets a record, in which order, and what changes made
// while a record is being handed out do to that record and the next.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/World.h"
#include "GameFramework/Core/GameContext.h"
#include "GameFramework/Core/IInputEvent.h"
#include "GameFramework/InputFramework/InputEventData.h"

using GameFramework::GameContext;
using GameFramework::InputFramework::IInputEvent;
using GameFramework::InputFramework::InputEventData;
using GameFramework::InputFramework::TappingEndData;
using GameFramework::InputFramework::TappingStartData;

namespace {

/// Appends "<object name>:<record kind>" to a journal the test owns; `onRecord` runs after.
struct Receiver : engine::Component, IInputEvent {
    std::vector<std::string>* journal = nullptr;
    std::function<void(InputEventData&)> onRecord;
    void OnInputEvent(InputEventData& ied) override {
        // A state other than Start is written as "end", which is enough here because these tests
        // send only start and end records.
        if (journal)
            journal->push_back(sceneObject().name() + ":" +
                               (ied.LifecycleState() == GameFramework::InputFramework::InputLifecycleState::Start ? "start" : "end"));
        // Runs after the entry is written, so records a handler sends in turn appear after the one
        // it is handling.
        if (onRecord) onRecord(ied);
    }
};

struct NotAReceiver : engine::Component {};

struct Receivers : ::testing::Test {
    engine::World world;
    std::vector<std::string> journal;

    // The context hears of every receiver from its creation on.
    void SetUp() override { GameContext::Of(world); }

    Receiver& add(const std::string& name, engine::Transform* parent = nullptr) {
        auto* r = world.createObject(name, parent).addComponent<Receiver>();
        r->journal = &journal;
        return *r;
    }
    void send() {
        TappingStartData record;
        GameContext::Of(world).inputReceivers.Dispatch(record);
    }
    void sendEnd() {
        TappingEndData record;
        GameContext::Of(world).inputReceivers.Dispatch(record);
    }
};

}  // namespace

TEST_F(Receivers, ARecordReachesExactlyTheLiveReceiversInTheOrderTheyWereCreated) {
    Receiver& first = add("First");
    world.createObject("Plain").addComponent<NotAReceiver>();
    add("Disabled").setEnabled(false);
    Receiver& inactive = add("Inactive");
    inactive.sceneObject().setActive(false);
    Receiver& pending = add("PendingDestroy");
    Receiver& gone = add("Gone");
    // Created last, but moved before every other root: creation order decides, not the scene's.
    Receiver& last = add("Last");
    last.transform().setAsFirstSibling();
    world.destroy(&pending.sceneObject());  // requested this frame: it takes no more input
    world.destroyImmediate(&gone.sceneObject());

    // The stranger writes to the same journal, so a record leaking into another world would show
    // up as "Stranger:start".
    engine::World other;
    {
        engine::World::Scope scope(other);
        auto* stranger = other.createObject("Stranger").addComponent<Receiver>();
        stranger->journal = &journal;
    }

    send();
    EXPECT_EQ(journal, (std::vector<std::string>{"First:start", "Last:start"}));
    // First, Disabled, Inactive, PendingDestroy and Last make five; Plain is no receiver and Gone
    // left the list when it was torn down.
    EXPECT_EQ(GameContext::Of(world).inputReceivers.Count(), 5u) << "disabled, inactive and pending ones stay registered";

    journal.clear();
    // Inactive comes back between First and Last, its creation place, which shows that it kept its
    // slot instead of being registered anew at the end.
    inactive.sceneObject().setActive(true);
    send();
    EXPECT_EQ(journal, (std::vector<std::string>{"First:start", "Inactive:start", "Last:start"}));
}

TEST_F(Receivers, AReceiverAddedDuringADispatchGetsTheNextRecordOnly) {
    Receiver& first = add("First");
    add("Second");
    bool added = false;
    // The handler runs again for the end record; without the flag it would create a second Late
    // then.
    first.onRecord = [&](InputEventData&) {
        if (!added) add("Late");
        added = true;
    };
    send();
    EXPECT_EQ(journal, (std::vector<std::string>{"First:start", "Second:start"}));
    journal.clear();
    sendEnd();
    EXPECT_EQ(journal, (std::vector<std::string>{"First:end", "Second:end", "Late:end"}));
}

TEST_F(Receivers, AReceiverDestroyedDuringADispatchIsNotCalledAgainNotEvenLaterInIt) {
    struct Case {
        const char* name;
        bool immediate;  // torn down at once (removed) or at the end of the frame (skipped)
    };
    // Both cases share one world, so each must remove its receivers before the next begins.
    for (const Case& c : {Case{"end of frame", false}, Case{"at once", true}}) {
        SCOPED_TRACE(c.name);
        journal.clear();
        Receiver& killer = add("Killer");
        Receiver& victim = add("Victim");
        Receiver& after = add("After");
        killer.onRecord = [&, immediate = c.immediate](InputEventData&) {
            if (immediate)
                world.destroyImmediate(&victim.sceneObject());
            else
                world.destroy(&victim.sceneObject());
        };
        send();
        EXPECT_EQ(journal, (std::vector<std::string>{"Killer:start", "After:start"}));
        // By the second record the victim is gone, and the handler would reach it through a
        // dangling reference.
        killer.onRecord = nullptr;
        // Lets the end-of-frame destruction take place; in the immediate case the victim has left
        // already.
        world.tick(0.02f);
        journal.clear();
        sendEnd();
        EXPECT_EQ(journal, (std::vector<std::string>{"Killer:end", "After:end"}));
        world.destroyImmediate(&killer.sceneObject());
        world.destroyImmediate(&after.sceneObject());
        EXPECT_EQ(GameContext::Of(world).inputReceivers.Count(), 0u) << "destroyed receivers leave the list";
    }
}

TEST_F(Receivers, AReceiverMayDispatchARecordFromItsHandlerAndRemovalsWaitForTheOutermost) {
    Receiver& outer = add("Outer");
    Receiver& second = add("Second");
    Receiver& third = add("Third");
    bool nested = false;
    // sendEnd() reaches Outer again inside its own handler; the flag stops it there, after its
    // entry is written, instead of letting it recurse without end.
    outer.onRecord = [&](InputEventData&) {
        if (nested) return;
        nested = true;
        // Third goes while the outer dispatch is still under way, so both the nested and the outer
        // record have to pass over it.
        world.destroyImmediate(&third.sceneObject());
        sendEnd();
    };
    (void)second;
    send();
    // The nested end record runs through Outer and Second in full before the start record moves on
    // to Second.
    EXPECT_EQ(journal, (std::vector<std::string>{"Outer:start", "Outer:end", "Second:end", "Second:start"}));
    EXPECT_EQ(GameContext::Of(world).inputReceivers.Count(), 2u);
}

// Uses no fixture, because Receivers::SetUp would create the context before the components.
TEST(ReceiversBeforeTheContext, ComponentsCreatedBeforeTheWorldsContextExistedAreTakenInSceneOrder) {
    engine::World world;
    ASSERT_EQ(world.extension(), nullptr) << "nothing has asked for the game context yet";
    std::vector<std::string> journal;
    auto& parent = world.createObject("Parent");
    for (const char* name : {"B", "A"}) {
        auto* r = world.createObject(name, &parent.transform()).addComponent<Receiver>();
        r->journal = &journal;
    }
    // Scene order becomes A, B while creation order stays B, A, so the expected journal tells the
    // two apart.
    world.findByName("A")->transform().setAsFirstSibling();
    TappingStartData record;
    // This first request creates the context, which has to pick up the receivers already in the
    // world.
    GameContext::Of(world).inputReceivers.Dispatch(record);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:start", "B:start"}));
    auto* late = world.createObject("Late").addComponent<Receiver>();
    late->journal = &journal;
    journal.clear();
    GameContext::Of(world).inputReceivers.Dispatch(record);
    EXPECT_EQ(journal, (std::vector<std::string>{"A:start", "B:start", "Late:start"}));
}
