/*
 * Walks a test manager through creation, setup, start and end, and checks the hooks, log lines and
 * state flags at each stage. Creation runs the awake hook and then evaluates references; setup
 * picks a definition and asks OnSetup; start needs a successful setup and stores the callback; end
 * hands the result to that callback. A call made out of this order is logged and leaves the run
 * state as it was. Hook order is read from the shared journal and messages from the captured log,
 * which many tests clear midway to look at one stage alone.
 */
#include <memory>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "MechanicsFixture.h"

using namespace mechanicstest;
using Mechanics::BaseMechanicDefinition;
using Mechanics::MechanicResultPtr;

namespace {
class ManagerLifeCycle : public MechanicsWorld {};
}  // namespace

TEST_F(ManagerLifeCycle, CreationNamesTheMechanicAndReportsMissingReferencesWithTheObjectSuffix) {
    TestManager& m = manager("Director", [](TestManager& t) {
        t.requiredObject = nullptr;
        t.debug = true;
        t.debugMechanicDefinition = nullptr;
    });
    EXPECT_EQ(m.MechanicName(), "Test");
    // Complete means that the checks have run, not that they passed: two references are missing
    // here and the flag is still true.
    EXPECT_TRUE(m.ReferenceEvaluationComplete());
    EXPECT_EQ(journal, Strings{"Director:awake"});
    // Both problems are reported in one pass, the debug definition first and the checked field
    // after it.
    EXPECT_EQ(errors(), (Strings{"DebugTestDefinition not set in TestManager in game object Director!",
                                 "requiredObject is not set in Director! in Director!"}));
}

TEST_F(ManagerLifeCycle, DebugDefinitionIsDroppedAfterTheChecksWhenAskedTo) {
    // Neither manager is given a debug definition here, so the one that satisfies the check was
    // already made during construction. The two differ only in nullifyDebugDefinition.
    TestManager& kept = manager("Kept", [](TestManager& t) { t.debug = true; });
    TestManager& dropped = manager("Dropped", [](TestManager& t) {
        t.debug = true;
        t.nullifyDebugDefinition = true;
    });
    EXPECT_TRUE(errors().empty()) << "the debug definition was there while the checks ran";
    EXPECT_NE(kept.debugMechanicDefinition, nullptr);
    EXPECT_EQ(dropped.debugMechanicDefinition, nullptr);
    // Only the debug definition is cleared; the local one survives.
    EXPECT_NE(dropped.localMechanicDefinition, nullptr);
}

TEST_F(ManagerLifeCycle, SetupDuringTheManagersOwnCreationFailsBeforeReferenceEvaluation) {
    // The flag makes OnAwake call SetupMechanic, which is still inside creation and therefore
    // ahead of the reference checks. The attempt logs its reason and then the general setup
    // failure, and no definition is stored.
    TestManager& m = manager("Director", [](TestManager& t) { t.setupDuringAwake = true; });
    EXPECT_EQ(errors(), (Strings{"Setup on Test was called before reference evaluation could be completed! Aborting! "
                                 "(Make sure setup mechanic is not called during mechanic's Awake)",
                                 "Test couldn't be setup properly!"}));
    EXPECT_FALSE(m.IsMechanicSetup());
    EXPECT_EQ(m.MechanicDefinition(), nullptr);
    EXPECT_EQ(journal, Strings{"Director:awake"}) << "OnSetup never ran";
}

TEST_F(ManagerLifeCycle, SetupChoosesLocalThenDebugThenTheGivenDefinition) {
    // None stands for a setup that ends without a definition and so fails.
    enum class Pick { Local, Debug, Given, None };
    struct Case {
        const char* name;
        bool useLocal, haveLocal, debug, haveDebug, giveOne;
        Pick expected;
        Strings errorLines;
        Strings infoLines;
    };
    // useLocal is strict: when the local definition is missing, setup fails even though a given
    // one is at hand. Debug is lenient and falls back to the given definition. The debug mode line
    // is logged only when a definition was found, so the "debug with neither" case expects errors
    // and no info line.
    const Case cases[] = {
        {"local", true, true, true, true, true, Pick::Local, {}, {}},
        {"local missing", true, false, false, true, true, Pick::None,
         {"No local Test definition received in the TestManager, but useLocalDefinition was true! Aborting Test!",
          "Test couldn't be setup properly!"}, {}},
        {"debug", false, true, true, true, true, Pick::Debug, {}, {"Starting Test in Debug Mode!"}},
        {"debug falls back to given", false, true, true, false, true, Pick::Given, {}, {"Starting Test in Debug Mode!"}},
        {"debug with neither", false, true, true, false, false, Pick::None,
         {"No debug Test definition received in the TestManager! Aborting Test!", "Test couldn't be setup properly!"}, {}},
        {"given", false, true, false, true, true, Pick::Given, {}, {}},
        {"nothing given", false, true, false, true, false, Pick::None,
         {"Cannot Start Test as no Test definition is available! Aborting!", "Test couldn't be setup properly!"}, {}},
    };
    for (const Case& c : cases) {
        journal.clear();
        TestManager& m = manager(c.name, [&](TestManager& t) {
            t.useLocalDefinition = c.useLocal;
            t.debug = c.debug;
            // Null is assigned explicitly for a missing definition, because the defaults made
            // during construction would otherwise take its place.
            t.localMechanicDefinition = c.haveLocal ? definition("local") : nullptr;
            t.debugMechanicDefinition = c.haveDebug ? definition("debug") : nullptr;
        });
        // Creating a manager in debug mode without a debug definition already logs an error, so
        // the log is emptied to leave only what setup writes.
        log.clear();
        auto given = c.giveOne ? definition("given") : nullptr;
        m.SetupMechanic(given);
        EXPECT_EQ(errors(), c.errorLines) << c.name;
        EXPECT_EQ(infos(), c.infoLines) << c.name;
        // A dynamic_cast of a null pointer yields null, so this also covers the cases in which no
        // definition was chosen.
        const auto* chosen = dynamic_cast<const TestDefinition*>(m.MechanicDefinition().get());
        switch (c.expected) {
            case Pick::Local: ASSERT_TRUE(chosen) << c.name; EXPECT_EQ(chosen->label, "local") << c.name; break;
            case Pick::Debug: ASSERT_TRUE(chosen) << c.name; EXPECT_EQ(chosen->label, "debug") << c.name; break;
            case Pick::Given: ASSERT_TRUE(chosen) << c.name; EXPECT_EQ(chosen->label, "given") << c.name; break;
            case Pick::None: EXPECT_EQ(chosen, nullptr) << c.name; break;
        }
        EXPECT_EQ(m.IsMechanicSetup(), c.expected != Pick::None) << c.name;
    }
}

TEST_F(ManagerLifeCycle, SetupChecksTheDefinitionsReferencesAndKeepsOnSetupsAnswer) {
    TestManager& m = manager("Director", [](TestManager& t) { t.setupResult = false; });
    // The target is left unset, so setup has a missing reference to report. The error names the
    // definition type first and the manager's object last.
    auto broken = std::make_shared<TestDefinition>();
    m.SetupMechanic(broken);
    EXPECT_EQ(errors(), Strings{"target is not set in TestDefinition! in Director!"});
    EXPECT_FALSE(m.IsMechanicSetup()) << "OnSetup said no";
    log.clear();
    // Starting after a refused setup logs an error and leaves the manager idle, even with no
    // callback given.
    m.StartMechanic(nullptr);
    EXPECT_EQ(errors(), Strings{"Cannot start Test as it is not setup properly!"});
    EXPECT_FALSE(m.IsMechanicOngoing());
}

TEST_F(ManagerLifeCycle, ARunStartsOnceAndEndsWithItsResultThroughTheFirstCallback) {
    TestManager& m = manager("Director", [](TestManager& t) { t.debug = true; });
    int started = 0, completed = 0;
    m.onManagerStarted.addListener([&] { ++started; });
    m.onManagerComplete.addListener([&] { ++completed; });
    m.SetupMechanic(definition());
    // Drops the debug mode line written by setup, so that the info check further down sees only
    // the completion message.
    log.clear();

    Strings calls;
    m.StartMechanic([&](MechanicResultPtr r) { calls.push_back("first " + std::to_string(dynamic_cast<TestResult&>(*r).value)); });
    // The second start is refused as a whole: its callback does not replace the first,
    // onManagerStarted does not fire again and the journal gets no second start entry.
    m.StartMechanic([&](MechanicResultPtr) { calls.push_back("second"); });
    EXPECT_EQ(warnings(), Strings{"Test was already underway but start was called! Ignoring!"});
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(m.IsMechanicOngoing());

    // The result object itself reaches the callback, which casts it back to TestResult to read the
    // 7.
    m.EndMechanic(std::make_shared<TestResult>(7));
    EXPECT_EQ(calls, Strings{"first 7"});
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(m.IsMechanicOngoing());
    EXPECT_EQ(infos(), Strings{"Test completed."});
    EXPECT_EQ(journal, (Strings{"Director:awake", "Director:setup", "Director:start", "Director:complete"}));

    // Set up and started again: a new run with a new callback.
    m.SetupMechanic(definition());
    m.StartMechanic([&](MechanicResultPtr) { calls.push_back("again"); });
    // Ending with a null result still calls the callback, and the first run's callback is not
    // called again.
    m.EndMechanic(nullptr);
    EXPECT_EQ(calls, (Strings{"first 7", "again"}));
}

TEST_F(ManagerLifeCycle, EndingAManagerThatIsNotRunningChangesNothing) {
    TestManager& m = manager("Director");
    m.SetupMechanic(definition());
    int completed = 0;
    m.onManagerComplete.addListener([&] { ++completed; });
    // The manager is set up but not started. The stray end costs it nothing: the setup remains
    // valid, and neither the completion event nor the OnComplete hook runs.
    m.EndMechanic(nullptr);
    EXPECT_EQ(warnings(), Strings{"Test is not running but End Mechanic was called! Ignoring!"});
    EXPECT_TRUE(m.IsMechanicSetup());
    EXPECT_FALSE(m.IsMechanicOngoing());
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(journal, (Strings{"Director:awake", "Director:setup"}));
}

TEST_F(ManagerLifeCycle, DebugOperationsRunOnTheDebugDefinitionAndRespectDirectStart) {
    TestManager& m = manager("Director", [this](TestManager& t) {
        t.debug = true;
        t.debugMechanicDefinition = definition("debug");
    });
    // One call does both setup and start, using the debug definition.
    m.DebugRunMechanic();
    EXPECT_TRUE(m.IsMechanicOngoing());
    EXPECT_EQ(infos(), Strings{"Starting Test in Debug Mode!"});
    m.EndMechanic(nullptr);

    TestManager& held = manager("Held", [this](TestManager& t) {
        t.useLocalDefinition = true;
        t.localMechanicDefinition = definition();
        // With direct start off, DebugSetupMechanic still works, DebugStartMechanic is refused
        // with an error, and DebugRunMechanic sets the manager up without starting it.
        t.directStartManager = false;
    });
    log.clear();
    held.DebugSetupMechanic();
    held.DebugStartMechanic();
    EXPECT_EQ(errors(), Strings{"Test in Held cannot be debug started directly!"});
    held.DebugRunMechanic();
    EXPECT_TRUE(held.IsMechanicSetup());
    EXPECT_FALSE(held.IsMechanicOngoing());
}

TEST_F(ManagerLifeCycle, ForcedLocalDefinitionWinsOverTheGivenOne) {
    TestManager& m = manager("Director");
    // Forcing a local definition also switches useLocalDefinition on; that flag is what puts it
    // ahead of the definition given to setup.
    m.ForceSetLocalDefinition(definition("forced"));
    EXPECT_TRUE(m.useLocalDefinition);
    m.SetupMechanic(definition("given"));
    EXPECT_EQ(dynamic_cast<const TestDefinition&>(*m.MechanicDefinition()).label, "forced");
}

TEST_F(ManagerLifeCycle, TheBaseDefinitionNamesNoManager) {
    BaseMechanicDefinition plain;
    // The base class answers with an empty optional and logs an error, so a definition type that
    // has a manager must override this, as TestDefinition does.
    EXPECT_FALSE(plain.GetManagerType().has_value());
    EXPECT_EQ(errors(), Strings{"GetManagerType not implemented in BaseMechanicDefinition"});
    EXPECT_EQ(TestDefinition().GetManagerType(), std::type_index(typeid(TestManager)));
}

TEST_F(ManagerLifeCycle, DesignerDataPicksTheConcreteDefinitionAndReadsItsFields) {
    // The "type" entry of the nested object selects the definition class, and both "Target"
    // strings resolve to the child object of that name. Were either left unresolved, the checks
    // would log an error and the test would fail on it.
    auto tmpl = engine::Template::fromText(R"({
        "name": "Director",
        "children": [ { "name": "Target" } ],
        "components": [ { "type": "TestManager", "useLocalDefinition": true, "directStartManager": false,
                          "requiredObject": "Target",
                          "localMechanicDefinition": { "type": "TestDefinition", "label": "from data", "target": "Target" } } ]
    })", "director.json");
    ASSERT_TRUE(tmpl);
    engine::SceneObject* o = world.instantiate(*tmpl);
    ASSERT_TRUE(o);
    auto* m = o->getComponent<TestManager>();
    ASSERT_TRUE(m);
    EXPECT_TRUE(m->useLocalDefinition);
    EXPECT_FALSE(m->DirectStartManager());
    // Null is enough here because the data switched useLocalDefinition on.
    m->SetupMechanic(nullptr);
    EXPECT_TRUE(errors().empty()) << (errors().empty() ? "" : errors().front());
    EXPECT_EQ(dynamic_cast<const TestDefinition&>(*m->MechanicDefinition()).label, "from data");
}
