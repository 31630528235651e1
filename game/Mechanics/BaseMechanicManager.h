#pragma once
// The shared life cycle of scripted mechanics (cinematics, dialog choices, speech, drag views):
//   created (references checked) -> set up with a definition -> started with a completion
//   callback -> complete (EndMechanic, or every sub-manager group done) -> set up again.
// A manager may run groups of sub-managers, one after another or in parallel, and completes by
// itself once every group is done (autoCompleteOnSubManagerCompletion).
//
// Concrete managers name themselves (GetMechanicName, used in every log line), make their
// default definition (GetDefaultDefinitionObject; call InitDefaultDefinitions from the
// constructor so the editor-side local and debug definitions start as fresh ones), and fill the
// hooks. Every failure is one log line and no action.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/EventHook.h"
#include "Mechanics/BaseMechanicDefinition.h"
#include "Mechanics/BaseMechanicResult.h"
#include "Mechanics/SubManagerDefinition.h"

namespace Mechanics {

using MechanicCompleteCallback = std::function<void(MechanicResultPtr)>;
/// None: the manager runs no sub-managers. Empty: it completes as soon as it starts.
using SubManagerDefinitionList = std::optional<std::vector<SubManagerDefinitionPtr>>;

class BaseMechanicManager : public engine::Component {
public:
    // ---- Designer data ---------------------------------------------------------------------
    bool useLocalDefinition = false;
    bool debug = false;
    bool nullifyDebugDefinition = false;
    MechanicDefinitionPtr localMechanicDefinition;
    MechanicDefinitionPtr debugMechanicDefinition;
    bool directStartManager = true;
    bool autoCompleteOnSubManagerCompletion = true;
    engine::EventHook<> onManagerStarted;
    engine::EventHook<> onSubManagerComplete;
    engine::EventHook<> onManagerComplete;

    // ---- Life cycle ------------------------------------------------------------------------
    void onCreate() override;

    /// Chooses the definition (local, debug, else `bd`), checks its references and runs OnSetup.
    void SetupMechanic(MechanicDefinitionPtr bd);
    void StartMechanic(MechanicCompleteCallback onMechanicComplete);
    void EndMechanic(MechanicResultPtr result);
    void ForceSetLocalDefinition(MechanicDefinitionPtr newLocal);

    virtual void DebugSetupMechanic();
    virtual void DebugStartMechanic();
    virtual void DebugRunMechanic();

    // ---- Properties ------------------------------------------------------------------------
    const std::string& MechanicName() const { return mechanicName; }
    const MechanicDefinitionPtr& MechanicDefinition() const { return mechanicDefinition; }
    const MechanicCompleteCallback& OnMechanicComplete() const { return onMechanicComplete; }
    bool DirectStartManager() const { return directStartManager; }
    void SetDirectStartManager(bool value) { directStartManager = value; }
    bool ShouldManagerBeStartedAfterSetup() const { return directStartManager; }
    bool IsMechanicOngoing() const { return isMechanicOngoing; }
    bool IsMechanicSetup() const { return isMechanicSetup; }
    bool ReferenceEvaluationComplete() const { return referenceEvaluationComplete; }
    bool IsASubManager() const { return isASubManager; }
    void SetIsASubManager(bool value) { isASubManager = value; }
    BaseMechanicManager* ParentManager() const { return parentManager.get(); }
    void SetParentManager(BaseMechanicManager* parent) { parentManager = parent; }
    const SubManagerInfoPtr& SelfSubManagerInfoRef() const { return selfSubManagerInfoRef; }
    void SetSelfSubManagerInfoRef(SubManagerInfoPtr info) { selfSubManagerInfoRef = std::move(info); }
    int32_t SubManagerDefinitionIndex() const { return subManagerDefinitionIndex; }
    void SetSubManagerDefinitionIndex(int32_t index) { subManagerDefinitionIndex = index; }
    const SubManagerDefinitionList& SubManagerDefs() const { return subManagerDefs; }

    /// Called (on the parent) when a sub-manager of group `smdIdx` has finished.
    void OnSubManagerComplete(MechanicResultPtr result, int32_t smdIdx, const SubManagerInfoPtr& sm);

protected:
    /// Local and debug definitions become fresh defaults (call from the concrete constructor,
    /// where GetDefaultDefinitionObject already answers for the concrete class).
    void InitDefaultDefinitions();

    virtual MechanicDefinitionPtr GetDefaultDefinitionObject() = 0;
    virtual MechanicResultPtr GetDefaultDefinitionResult();
    virtual std::string GetMechanicName() = 0;
    virtual void OnEvaluateReferences() {}
    virtual void OnAwake() {}
    virtual bool OnSetup() { return true; }
    virtual SubManagerDefinitionList GetSubManagers() { return std::nullopt; }
    virtual void OnStart() {}
    virtual void OnComplete() {}
    virtual void OnSubManagerCompleted(BaseMechanicManager* /*baseManager*/, const MechanicResultPtr& /*result*/) {}
    virtual void OnSubManagerDefinitionCompleted(const MechanicResultPtr& /*result*/, int32_t /*smdIdx*/) {}

    /// " in <object name>!": the suffix of reference-check lines.
    std::string ObjectSuffix() const;

    MechanicDefinitionPtr mechanicDefinition;
    MechanicCompleteCallback onMechanicComplete;
    std::string mechanicName = "Base";
    bool referenceEvaluationComplete = false;
    bool isMechanicSetup = false;
    bool isMechanicOngoing = false;
    SubManagerDefinitionList subManagerDefs;
    bool isASubManager = false;
    engine::Ref<BaseMechanicManager> parentManager;
    SubManagerInfoPtr selfSubManagerInfoRef;
    int32_t subManagerDefinitionIndex = -1;

private:
    void EvaluateReferences();
    void CompleteManager(MechanicResultPtr result, bool callMechanicComplete);
    void LaunchSubManager(const SubManagerInfoPtr& entry, int32_t smdIdx);
    void CompleteSubManagerDefinition(const MechanicResultPtr& result, int32_t smdIdx);
};

}  // namespace Mechanics
