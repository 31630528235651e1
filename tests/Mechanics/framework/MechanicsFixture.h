/*
 * Supplies the pieces from which a mechanic test builds a manager, gives it a definition and reads
 * back what happened. SetUp registers the types; manager() then creates a TestManager wired to the
 * shared journal and anchor, and definition() makes something valid to set it up with. Hooks write
 * to the journal and the framework's messages land in the log capture, so a test compares plain
 * string lists. Knobs on TestManager, such as setupResult, steer the hooks and have to be set
 * inside the configure callback if they matter during creation.
 */
#pragma once
// A headless world with the game's types and a small concrete mechanic (definition "Test",
// manager "TestManager") that records its hooks, for the framework's tests.

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "GameFramework/GameManager.h"
#include "GameFramework/Utility/ObjectExtensions.h"
#include "GameTypes.h"
#include "Mechanics/BaseMechanicManager.h"
#include "Mechanics/MechanicTypes.h"

namespace mechanicstest {

class TestManager;

class TestDefinition : public Mechanics::BaseMechanicDefinition {
public:
    engine::Ref<engine::SceneObject> target;  ///< checked: must be set
    std::string label;
    std::optional<std::type_index> GetManagerType() const override;
};

class TestResult : public Mechanics::BaseMechanicResult {
public:
    explicit TestResult(int v) : value(v) {}
    int value;
};

/// Records its hooks as "<object>:<hook>" into a shared journal.
class TestManager : public Mechanics::BaseMechanicManager {
public:
    // Called from this constructor because a virtual call made in a base class constructor could
    // not reach the overrides below.
    TestManager() { InitDefaultDefinitions(); }

    engine::Ref<engine::SceneObject> requiredObject;  ///< checked: must be set
    // Not owned. While it is null, note() drops its entries, so a manager created from data works
    // without a journal.
    std::vector<std::string>* journal = nullptr;
    // Makes OnAwake call SetupMechanic, which is too early and lets a test provoke the resulting
    // error.
    bool setupDuringAwake = false;
    bool setupResult = true;
    // Left empty, it means no sub-managers and GetSubManagers returns nullopt; calling an empty
    // std::function would throw.
    std::function<Mechanics::SubManagerDefinitionList(TestManager&)> subManagers;

    using BaseMechanicManager::InitDefaultDefinitions;
    // GetSubManagers is protected, so this passes its answer out to tests.
    Mechanics::SubManagerDefinitionList GetSubManagersForTest() { return GetSubManagers(); }

protected:
    Mechanics::MechanicDefinitionPtr GetDefaultDefinitionObject() override { return std::make_shared<TestDefinition>(); }
    // The -1 keeps a default result apart from one that a test passes in, such as 7.
    Mechanics::MechanicResultPtr GetDefaultDefinitionResult() override { return std::make_shared<TestResult>(-1); }
    std::string GetMechanicName() override { return "Test"; }
    void OnAwake() override {
        // Noted before the early setup attempt, so the journal has the awake entry even when that
        // attempt fails.
        note("awake");
        if (setupDuringAwake) SetupMechanic(std::make_shared<TestDefinition>());
    }
    bool OnSetup() override {
        note("setup");
        return setupResult;
    }
    Mechanics::SubManagerDefinitionList GetSubManagers() override {
        return subManagers ? subManagers(*this) : std::nullopt;
    }
    void OnStart() override { note("start"); }
    void OnComplete() override { note("complete"); }
    void OnSubManagerCompleted(BaseMechanicManager* m, const Mechanics::MechanicResultPtr&) override {
        // A null manager is written as "?" instead of being dereferenced.
        note("subDone " + (m ? m->sceneObject().name() : std::string("?")));
    }
    void OnSubManagerDefinitionCompleted(const Mechanics::MechanicResultPtr&, int32_t idx) override {
        note("groupDone " + std::to_string(idx));
    }

private:
    void note(const std::string& what) {
        if (journal) journal->push_back(sceneObject().name() + ":" + what);
    }
};

// typeid needs the complete class, so this body has to follow TestManager; inline lets several
// test sources include the header without duplicate definitions.
inline std::optional<std::type_index> TestDefinition::GetManagerType() const { return std::type_index(typeid(TestManager)); }

inline void RegisterTestMechanic(engine::TypeRegistry& r) {
    auto def = r.dataObject<TestDefinition>("TestDefinition", "BaseMechanicDefinition");
    // A checked field is also looked at during reference evaluation, so leaving it unset logs an
    // error. The label below is a plain field and may stay empty.
    GameFramework::Utility::ObjectExtenstions::RegisterCheckedField(def, "target", &TestDefinition::target);
    def.field("label", &TestDefinition::label);
    auto manager = r.component<TestManager>("TestManager", "BaseMechanicManager");
    GameFramework::Utility::ObjectExtenstions::RegisterCheckedField(manager, "requiredObject", &TestManager::requiredObject);
}

class MechanicsWorld : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAllTypes(engine::TypeRegistry::instance());
        Mechanics::RegisterMechanicTypes(engine::TypeRegistry::instance());
        // Comes after the other registrations because it names BaseMechanicDefinition and
        // BaseMechanicManager as parent types.
        RegisterTestMechanic(engine::TypeRegistry::instance());
        anchor = &world.createObject("Anchor");
        // Last, so that each test starts from an empty log whatever the set-up wrote.
        log.clear();
    }

    /// A manager on its own object, created (onCreate) once `configure` has filled its fields.
    TestManager& manager(const char* name, const std::function<void(TestManager&)>& configure = {}) {
        engine::SceneObject& o = world.createObject(name);
        // On an active object addComponent would run the creation hook at once, before the
        // journal, the anchor and the test's own settings are in place. Activating at the end lets
        // creation see all of them.
        o.setActive(false);
        auto* m = o.addComponent<TestManager>();
        m->journal = &journal;
        m->requiredObject = anchor;
        // Runs after the defaults above, so a test can undo them, for example by setting
        // requiredObject to null to provoke the error.
        if (configure) configure(*m);
        o.setActive(true);
        return *m;
    }
    /// A definition whose checked reference is set.
    std::shared_ptr<TestDefinition> definition(const std::string& label = {}) {
        auto d = std::make_shared<TestDefinition>();
        d->target = anchor;
        d->label = label;
        return d;
    }
    std::vector<std::string> errors() const { return log.texts(engine::LogLevel::Error); }
    std::vector<std::string> warnings() const { return log.texts(engine::LogLevel::Warning); }
    std::vector<std::string> infos() const { return log.texts(engine::LogLevel::Information); }

    engine::World world;
    engine::LogCapture log;
    engine::SceneObject* anchor = nullptr;
    std::vector<std::string> journal;
};

using Strings = std::vector<std::string>;

}  // namespace mechanicstest
