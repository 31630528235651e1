/*
 * Checks how a manager runs other managers in groups, one after another or all at once, and when
 * their completion ends the parent. The fixture builds three children and a parent whose
 * subManagers callback supplies the group; tests then call SetupMechanic and StartMechanic on the
 * parent and end the children by hand. Each step adds a line such as "A:start" to the shared
 * journal, so comparing the journal checks order as well as occurrence. Other tests build groups
 * themselves to cover empty, invalid and unknown entries.
 */
#include <memory>

#include "MechanicsFixture.h"

using namespace mechanicstest;
using Mechanics::MechanicResultPtr;
using Mechanics::SubManagerDefinition;
using Mechanics::SubManagerDefinitionPtr;
using Mechanics::SubManagerInfo;
using Mechanics::SubManagerInfoPtr;

namespace {

class SubManagers : public MechanicsWorld {
protected:
    /// Three children "A", "B", "C" and a parent running them as one group.
    TestManager& parentOfThree(bool parallel, bool withDefinitions) {
        // Made before the parent and kept in list order, which is also the order in which a
        // sequential group runs them.
        for (const char* name : {"A", "B", "C"})
            children.push_back(&manager(name, [&](TestManager& t) {
                // Entries without a definition set themselves up from their local one.
                t.useLocalDefinition = !withDefinitions;
                // Labelled differently from the "given" definition below, so a test can tell which
                // of the two a child was set up with.
                t.localMechanicDefinition = definition("local");
            }));
        return manager("Parent", [this, parallel, withDefinitions](TestManager& t) {
            // The callback runs after this function has returned, so the flags are captured by
            // value and the children are reached through the fixture.
            t.subManagers = [this, parallel, withDefinitions](TestManager& self) {
                std::vector<SubManagerInfoPtr> list;
                // The two-argument form passes a definition and marks the child as a sub manager
                // that reports to its parent directly. The one-argument form leaves the child
                // unmarked, and its end reaches the parent through a callback.
                for (TestManager* c : children)
                    list.push_back(withDefinitions ? std::make_shared<SubManagerInfo>(c, definition("given"))
                                                   : std::make_shared<SubManagerInfo>(c));
                return Mechanics::SubManagerDefinitionList(
                    std::vector<SubManagerDefinitionPtr>{std::make_shared<SubManagerDefinition>(list, parallel, &self, 0)});
            };
        });
    }
    // Keeps the journal lines that end in ":start", which is six characters long. The length test
    // comes first so that the subtraction cannot wrap around on a shorter line: "A:start" has
    // seven characters and is compared from position 1.
    Strings started() const {
        Strings out;
        for (const std::string& line : journal)
            if (line.size() > 6 && line.compare(line.size() - 6, 6, ":start") == 0) out.push_back(line);
        return out;
    }
    std::vector<TestManager*> children;
};

}  // namespace

TEST_F(SubManagers, ASequentialGroupRunsItsManagersOneByOneThenCompletesTheParent) {
    TestManager& parent = parentOfThree(false, true);
    parent.SetupMechanic(definition());
    Strings results;
    // The cast to a reference throws if the result is not a TestResult, so a wrong type fails the
    // test instead of being read as a value.
    parent.StartMechanic([&](MechanicResultPtr r) { results.push_back(std::to_string(dynamic_cast<TestResult&>(*r).value)); });
    EXPECT_EQ(started(), (Strings{"A:start", "Parent:start"})) << "only the first entry, then the parent's own start";
    for (TestManager* c : children) EXPECT_TRUE(c->IsASubManager());
    EXPECT_EQ(children[1]->ParentManager(), &parent);
    EXPECT_EQ(children[1]->SubManagerDefinitionIndex(), 0);
    EXPECT_EQ(dynamic_cast<const TestDefinition&>(*children[0]->MechanicDefinition()).label, "given");

    journal.clear();
    children[0]->EndMechanic(std::make_shared<TestResult>(1));
    // The parent hears about A before B is touched, and B is set up only when its turn comes, not
    // together with A.
    EXPECT_EQ(journal, (Strings{"A:complete", "Parent:subDone A", "B:setup", "B:start"}));
    EXPECT_FALSE(children[2]->IsMechanicOngoing());
    children[1]->EndMechanic(std::make_shared<TestResult>(2));
    EXPECT_TRUE(children[2]->IsMechanicOngoing());
    EXPECT_TRUE(results.empty());
    journal.clear();
    children[2]->EndMechanic(std::make_shared<TestResult>(3));
    // The last child's end runs through the whole chain within one call: the entry, then group 0,
    // then the parent.
    EXPECT_EQ(journal, (Strings{"C:complete", "Parent:subDone C", "Parent:groupDone 0", "Parent:complete"}));
    // The children ended with 1, 2 and 3, so -1 shows that none of their results is passed on as
    // the parent's.
    EXPECT_EQ(results, Strings{"-1"}) << "the parent completes with its default result";
    EXPECT_FALSE(parent.IsMechanicOngoing());
    EXPECT_TRUE(errors().empty());
}

TEST_F(SubManagers, AParallelGroupStartsAllAndCompletesAfterTheLast) {
    TestManager& parent = parentOfThree(true, false);
    parent.SetupMechanic(definition());
    int done = 0;
    parent.StartMechanic([&](MechanicResultPtr) { ++done; });
    EXPECT_EQ(started(), (Strings{"A:start", "B:start", "C:start", "Parent:start"}));
    for (TestManager* c : children) EXPECT_FALSE(c->IsASubManager()) << "entries without a definition report by callback";

    // Ended out of order on purpose: completion depends on every entry being done, not on the last
    // one in the list. The parent is still running after B and A and finishes with C.
    children[1]->EndMechanic(nullptr);
    children[0]->EndMechanic(nullptr);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(parent.IsMechanicOngoing());
    children[2]->EndMechanic(nullptr);
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(parent.IsMechanicOngoing());
    Strings subDone;
    // rfind with position 0 can match only at the start of the line, so this is a prefix test.
    for (const std::string& line : journal)
        if (line.rfind("Parent:subDone", 0) == 0) subDone.push_back(line);
    EXPECT_EQ(subDone, (Strings{"Parent:subDone B", "Parent:subDone A", "Parent:subDone C"}));
}

TEST_F(SubManagers, WithoutAutoCompleteTheParentWaitsForItsOwnEnd) {
    TestManager& parent = parentOfThree(true, true);
    parent.autoCompleteOnSubManagerCompletion = false;
    parent.SetupMechanic(definition());
    int done = 0;
    parent.StartMechanic([&](MechanicResultPtr) { ++done; });
    for (TestManager* c : children) c->EndMechanic(nullptr);
    EXPECT_EQ(done, 0);
    EXPECT_TRUE(parent.IsMechanicOngoing());
    // The group is still reported as done; switching off auto-completion removes only the step
    // that would end the parent.
    EXPECT_EQ(journal.back(), "Parent:groupDone 0");
    parent.EndMechanic(nullptr);
    EXPECT_EQ(done, 1);
}

TEST_F(SubManagers, AnEmptyListCompletesAtOnceAndTheManagerCanRunAgain) {
    TestManager& m = manager("Director", [](TestManager& t) {
        // The completion message expected below is logged with debug on.
        t.debug = true;
        // The list exists but has no groups, so there is nothing to wait for and the start turns
        // straight into a completion.
        t.subManagers = [](TestManager&) { return Mechanics::SubManagerDefinitionList(std::vector<SubManagerDefinitionPtr>{}); };
    });
    m.SetupMechanic(definition());
    // Drops what setup wrote, so the exact comparisons below cover the start alone.
    log.clear();
    journal.clear();
    int done = 0;
    m.StartMechanic([&](MechanicResultPtr r) {
        ++done;
        // The callback gets a real result object, but not the TestResult that a parent with
        // finished groups hands over.
        EXPECT_EQ(dynamic_cast<TestResult*>(r.get()), nullptr) << "a plain result";
        EXPECT_NE(r, nullptr);
    });
    EXPECT_EQ(done, 1);
    EXPECT_EQ(infos(), Strings{"Test completed."});
    EXPECT_EQ(journal, Strings{"Director:complete"}) << "OnStart does not run";
    EXPECT_FALSE(m.IsMechanicOngoing());
    // Started again without a second SetupMechanic; the earlier completion must leave the manager
    // ready for this.
    m.StartMechanic([&](MechanicResultPtr) { ++done; });
    EXPECT_EQ(done, 2);
    EXPECT_TRUE(warnings().empty());
}

TEST_F(SubManagers, InvalidGroupsAreReportedAndSkipped) {
    TestManager& a = manager("A");
    TestManager& parent = manager("Parent", [&](TestManager& t) {
        t.subManagers = [&a, this](TestManager& self) {
            std::vector<SubManagerDefinitionPtr> groups;
            // One missing group and one without entries, each giving its own error line. The valid
            // group after them must still start.
            groups.push_back(nullptr);
            groups.push_back(std::make_shared<SubManagerDefinition>(std::vector<SubManagerInfoPtr>{}, false, &self, 1));
            groups.push_back(std::make_shared<SubManagerDefinition>(
                std::vector<SubManagerInfoPtr>{std::make_shared<SubManagerInfo>(&a, definition())}, false, &self, 2));
            return Mechanics::SubManagerDefinitionList(groups);
        };
    });
    parent.SetupMechanic(definition());
    parent.StartMechanic(nullptr);
    EXPECT_EQ(errors(), (Strings{"Received invalid submanager definition in Test in Parent!",
                                 "Received invalid submanager definition in Test in Parent!"}));
    EXPECT_TRUE(a.IsMechanicOngoing());
    // The index is the one given to the group's constructor, and skipping the two bad groups does
    // not renumber it.
    EXPECT_EQ(a.SubManagerDefinitionIndex(), 2);
    a.EndMechanic(nullptr);
    EXPECT_TRUE(parent.IsMechanicOngoing()) << "the invalid groups never complete";
}

TEST_F(SubManagers, AGroupIsValidOnlyWithEveryEntryValidAndTellsManagersUpToTheFirstInvalid) {
    TestManager& a = manager("A");
    TestManager& b = manager("B");
    TestManager& c = manager("C");
    TestManager& parent = manager("Parent");
    // The middle entry has a manager but is given a null definition, which makes it invalid. That
    // differs from the one-argument form, which is valid without a definition, as the last check
    // shows.
    SubManagerDefinition group({std::make_shared<SubManagerInfo>(&a, definition()), std::make_shared<SubManagerInfo>(&b, nullptr),
                                std::make_shared<SubManagerInfo>(&c, definition())},
                               true, &parent, 4);
    EXPECT_FALSE(group.isDefinitionValid);
    EXPECT_EQ(a.ParentManager(), &parent);
    EXPECT_EQ(b.ParentManager(), &parent) << "the first invalid entry is included";
    EXPECT_EQ(b.SubManagerDefinitionIndex(), 4);
    EXPECT_FALSE(b.IsASubManager()) << "an entry without a definition does not mark its manager";
    // Telling managers about their parent stops at the first invalid entry, so C, although valid
    // itself, is never reached.
    EXPECT_EQ(c.ParentManager(), nullptr);
    EXPECT_FALSE(SubManagerInfo(nullptr).isSubManagerValid);
    EXPECT_TRUE(SubManagerInfo(&a).isSubManagerValid);
}

TEST_F(SubManagers, CompletionsOfUnknownGroupsOrEntriesAreRefused) {
    TestManager& parent = parentOfThree(false, true);
    parent.SetupMechanic(definition());
    parent.StartMechanic(nullptr);
    // Group 3 does not exist; the parent has only group 0.
    parent.OnSubManagerComplete(nullptr, 3, nullptr);
    // Group 0 exists and does contain this manager, but the entry is a newly made object. Being
    // about the same child is not enough to be accepted as one of the group's entries.
    parent.OnSubManagerComplete(nullptr, 0, std::make_shared<SubManagerInfo>(children[0], definition()));
    EXPECT_EQ(errors(), (Strings{"Unknown sub manager definition received in OnSubManagerComplete in Test in Parent!",
                                 "Unknown sub manager for sub manager definition 0 received in OnSubManagerComplete in "
                                 "Test in Parent!"}));
    // A refused completion must not advance the group: A keeps running and B is not started.
    EXPECT_TRUE(children[0]->IsMechanicOngoing());
    EXPECT_FALSE(children[1]->IsMechanicOngoing());
}

TEST_F(SubManagers, ADestroyedParentLeavesTheSubManagerToFinishQuietly) {
    // Children without a given definition report by callback, so A still holds a way back to the
    // parent when the parent is destroyed.
    TestManager& parent = parentOfThree(false, false);
    parent.SetupMechanic(definition());
    parent.StartMechanic(nullptr);
    // The parent reference is dead after this line and must not be used again.
    world.destroyImmediate(&parent.sceneObject());
    children[0]->EndMechanic(nullptr);
    EXPECT_FALSE(children[0]->IsMechanicOngoing());
    EXPECT_TRUE(errors().empty());
}
