/*
 * Takes a mechanic through setup, start and completion, with flags that reject calls made out of
 * order. A manager may also run groups of sub-managers, all members at once or one after another.
 * A finished child reports to its parent, which removes its entry, launches the next one in a
 * sequential group and, if set to do so, completes itself once all groups are done. Completion can
 * happen inside a launch, so the code copies lists and pointers before calling out.
 */
#include "Mechanics/BaseMechanicManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "GameFramework/Utility/ObjectExtensions.h"

namespace Mechanics {

namespace {
const std::string& ObjectName(const engine::Component& c) { return c.sceneObject().name(); }
}  // namespace

std::string BaseMechanicManager::ObjectSuffix() const { return " in " + ObjectName(*this) + "!"; }

void BaseMechanicManager::InitDefaultDefinitions() {
    localMechanicDefinition = GetDefaultDefinitionObject();
    debugMechanicDefinition = GetDefaultDefinitionObject();
}

MechanicResultPtr BaseMechanicManager::GetDefaultDefinitionResult() { return std::make_shared<BaseMechanicResult>(); }

void BaseMechanicManager::onCreate() {
    mechanicName = GetMechanicName();
    OnAwake();
    // The order matters: the messages need mechanicName, and OnAwake gets the chance to fill in
    // references before they are checked.
    EvaluateReferences();
    // Dropped only after the check, which would otherwise report it as missing in debug mode.
    // SetupMechanic then falls back to the definition it is handed.
    if (nullifyDebugDefinition) debugMechanicDefinition.reset();
}

void BaseMechanicManager::EvaluateReferences() {
    if (debug && !debugMechanicDefinition)
        engine::log::error("Debug" + mechanicName + "Definition not set in " + mechanicName + "Manager in game object " +
                           ObjectName(*this) + "!");
    GameFramework::Utility::ObjectExtenstions::EvaluateAllEvaluateReferenceVariables(*this, ObjectSuffix());
    OnEvaluateReferences();
    // SetupMechanic refuses to run until this is set, so calls made from OnAwake or
    // OnEvaluateReferences are turned down.
    referenceEvaluationComplete = true;
}

// Chooses by priority: the local definition if useLocalDefinition is set, else in debug mode the
// debug one with `bd` as fallback, else `bd`. With both flags set, the local one wins and a
// missing local one aborts without trying the others. An abort leaves the previous definition and
// setup flag unchanged.
void BaseMechanicManager::SetupMechanic(MechanicDefinitionPtr bd) {
    const std::string& name = mechanicName;
    MechanicDefinitionPtr chosen;
    if (!referenceEvaluationComplete) {
        engine::log::error("Setup on " + name +
                           " was called before reference evaluation could be completed! Aborting! (Make sure setup "
                           "mechanic is not called during mechanic's Awake)");
    } else if (useLocalDefinition) {
        chosen = localMechanicDefinition;
        if (!chosen)
            engine::log::error("No local " + name + " definition received in the " + name +
                               "Manager, but useLocalDefinition was true! Aborting " + name + "!");
    } else if (debug) {
        chosen = debugMechanicDefinition ? debugMechanicDefinition : bd;
        if (!chosen)
            engine::log::error("No debug " + name + " definition received in the " + name + "Manager! Aborting " + name + "!");
        else
            engine::log::info("Starting " + name + " in Debug Mode!");
    } else {
        chosen = std::move(bd);
        if (!chosen) engine::log::error("Cannot Start " + name + " as no " + name + " definition is available! Aborting!");
    }
    if (!chosen) {
        engine::log::error(name + " couldn't be setup properly!");
        return;
    }
    mechanicDefinition = chosen;
    chosen->EvaluateReferences(ObjectSuffix());
    // The result of OnSetup decides whether StartMechanic will proceed. Sub-managers are requested
    // afterwards, so OnSetup can prepare what they are built from.
    isMechanicSetup = OnSetup();
    subManagerDefs = GetSubManagers();
}

void BaseMechanicManager::StartMechanic(MechanicCompleteCallback callback) {
    if (!isMechanicSetup) {
        engine::log::error("Cannot start " + mechanicName + " as it is not setup properly!");
        return;
    }
    if (isMechanicOngoing) {
        engine::log::warning(mechanicName + " was already underway but start was called! Ignoring!");
        return;
    }
    onManagerStarted.invoke();
    // The callback and flag must be in place before any child is launched, because a child that
    // finishes immediately can complete this manager within the same call.
    onMechanicComplete = std::move(callback);
    isMechanicOngoing = true;

    // No list and an empty list differ: without a list the mechanic goes on to OnStart and stays
    // ongoing, while an empty one completes here and skips OnStart.
    if (subManagerDefs && subManagerDefs->empty()) {
        // Nothing to run: complete at once. Going through CompleteManager (rather than only
        // calling back) clears the ongoing flag, so the manager can be set up and started again.
        CompleteManager(std::make_shared<BaseMechanicResult>(), true);
        return;
    }
    if (subManagerDefs) {
        // A snapshot: a sub-manager that completes while it is launched may set this manager up
        // again, which replaces the list.
        const std::vector<SubManagerDefinitionPtr> defs = *subManagerDefs;
        for (size_t i = 0; i < defs.size(); ++i) {
            const SubManagerDefinitionPtr& def = defs[i];
            if (!def || !def->isDefinitionValid) {
                engine::log::error("Received invalid submanager definition in " + mechanicName + ObjectSuffix());
                continue;
            }
            const int32_t index = static_cast<int32_t>(i);
            if (def->parallelExecution) {
                // Copied because a child that completes during its launch is erased from
                // def->subManagers while this loop is running.
                const std::vector<SubManagerInfoPtr> entries = def->subManagers;
                for (const SubManagerInfoPtr& entry : entries) LaunchSubManager(entry, index);
            } else if (!def->subManagers.empty()) {
                // Only the front entry starts here; OnSubManagerComplete launches the others in
                // turn. Groups do not wait for each other, so two sequential groups each have one
                // entry launched by this loop.
                const SubManagerInfoPtr first = def->subManagers.front();
                LaunchSubManager(first, index);
            }
        }
    }
    OnStart();
}

void BaseMechanicManager::LaunchSubManager(const SubManagerInfoPtr& entry, int32_t smdIdx) {
    BaseMechanicManager* manager = entry ? entry->managerRef.get() : nullptr;
    if (!manager) return;  // destroyed since the group was built
    manager->SetupMechanic(entry->definitionRef);
    // Set before the start, since the child may end at once and EndMechanic hands this entry back
    // to the parent for identification.
    manager->SetSelfSubManagerInfoRef(entry);
    if (manager->directStartManager) {
        // The child may outlive its parent, so the callback holds a Ref and does nothing once the
        // parent is destroyed.
        engine::Ref<BaseMechanicManager> self(this);
        manager->StartMechanic([self, smdIdx, entry](MechanicResultPtr result) {
            if (BaseMechanicManager* parent = self.get()) parent->OnSubManagerComplete(std::move(result), smdIdx, entry);
        });
    }
}

void BaseMechanicManager::EndMechanic(MechanicResultPtr result) {
    if (!isMechanicOngoing) {
        engine::log::warning(mechanicName + " is not running but End Mechanic was called! Ignoring!");
        return;
    }
    if (!isASubManager) {
        CompleteManager(std::move(result), true);
        return;
    }
    // Passing false keeps the callback stored by LaunchSubManager silent, because the parent is
    // told directly below. Using both would report the same entry twice.
    CompleteManager(result, false);
    if (BaseMechanicManager* parent = parentManager.get())
        parent->OnSubManagerComplete(std::move(result), subManagerDefinitionIndex, selfSubManagerInfoRef);
    else
        engine::log::warning(mechanicName + " is a sub manager without a parent manager" + ObjectSuffix() +
                             " Its completion reaches nobody.");
}

void BaseMechanicManager::CompleteManager(MechanicResultPtr result, bool callMechanicComplete) {
    // Cleared before the hooks and callback run, so that a restart from one of them is not ignored
    // as already underway.
    isMechanicOngoing = false;
    if (debug) engine::log::info(mechanicName + " completed.");
    OnComplete();
    // A copy: the callback may start this manager again, which stores a new one.
    if (callMechanicComplete && onMechanicComplete) {
        MechanicCompleteCallback callback = onMechanicComplete;
        callback(std::move(result));
    }
    onManagerComplete.invoke();
}

void BaseMechanicManager::OnSubManagerComplete(MechanicResultPtr result, int32_t smdIdx, const SubManagerInfoPtr& sm) {
    if (!subManagerDefs || smdIdx < 0 || static_cast<size_t>(smdIdx) >= subManagerDefs->size() ||
        !(*subManagerDefs)[static_cast<size_t>(smdIdx)]) {
        engine::log::error("Unknown sub manager definition received in OnSubManagerComplete in " + mechanicName + ObjectSuffix());
        return;
    }
    // This shared pointer keeps the group alive if a hook below sets the manager up again and
    // replaces the list.
    const SubManagerDefinitionPtr def = (*subManagerDefs)[static_cast<size_t>(smdIdx)];
    // Completed entries are removed, so this lookup also catches duplicates: a second report for
    // the same entry is logged and dropped.
    auto found = std::find(def->subManagers.begin(), def->subManagers.end(), sm);
    if (!sm || found == def->subManagers.end()) {
        engine::log::error("Unknown sub manager for sub manager definition " + std::to_string(smdIdx) +
                           " received in OnSubManagerComplete in " + mechanicName + ObjectSuffix());
        return;
    }
    OnSubManagerCompleted(sm->managerRef.get(), result);
    onSubManagerComplete.invoke();
    // Looked up again: the hooks may have changed the list.
    found = std::find(def->subManagers.begin(), def->subManagers.end(), sm);
    if (found == def->subManagers.end())
        engine::log::error("Was unable to remove submanager!");
    else
        def->subManagers.erase(found);

    if (def->subManagers.empty()) {
        CompleteSubManagerDefinition(result, smdIdx);
        return;
    }
    // The remaining members of a parallel group were launched at the start, so there is nothing to
    // launch. In a sequential group [A, B], A's completion leaves [B] and B is launched next; B's
    // completion empties the group.
    if (def->parallelExecution) return;
    const SubManagerInfoPtr next = def->subManagers.front();
    LaunchSubManager(next, smdIdx);
}

void BaseMechanicManager::CompleteSubManagerDefinition(const MechanicResultPtr& result, int32_t smdIdx) {
    const SubManagerDefinitionPtr def = (*subManagerDefs)[static_cast<size_t>(smdIdx)];
    if (!def->WasCompleteCalled()) {
        // Marked before the hook runs, so a nested call for this group does not fire the hook
        // again.
        def->SetWasCompleteCalled(true);
        OnSubManagerDefinitionCompleted(result, smdIdx);
    }
    if (!autoCompleteOnSubManagerCompletion || !subManagerDefs) return;
    for (const SubManagerDefinitionPtr& d : *subManagerDefs)
        if (!d || !d->WasCompleteCalled()) return;
    // The parent receives a default result here, not the last child's. If this manager is itself a
    // sub-manager, its own parent hears of it through the stored callback, not through
    // EndMechanic.
    CompleteManager(GetDefaultDefinitionResult(), true);
}

// Takes effect at the next SetupMechanic; a mechanic already set up keeps its mechanicDefinition.
void BaseMechanicManager::ForceSetLocalDefinition(MechanicDefinitionPtr newLocal) {
    localMechanicDefinition = std::move(newLocal);
    useLocalDefinition = true;
}

// With no definition passed in, setup can succeed only through the local definition or, in debug
// mode, the debug one.
void BaseMechanicManager::DebugSetupMechanic() { SetupMechanic(nullptr); }

void BaseMechanicManager::DebugStartMechanic() {
    if (directStartManager)
        StartMechanic(nullptr);
    else
        engine::log::error(mechanicName + " in " + ObjectName(*this) + " cannot be debug started directly!");
}

void BaseMechanicManager::DebugRunMechanic() {
    SetupMechanic(nullptr);
    if (directStartManager) StartMechanic(nullptr);
}

}  // namespace Mechanics
