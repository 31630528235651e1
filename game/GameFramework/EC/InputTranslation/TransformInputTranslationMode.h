#pragma once
// Forwards every record it receives to its transform infos (moving, turning or scaling targets,
// see TransformInputTranslationInfo), once per connected lifecycle event: a mode connected to
// start and update events hands a start record to StartEvent and an update record to
// UpdateEvent; the infos ignore records of the wrong state. AnyInput forwards nothing.

#include <vector>

#include "GameFramework/EC/InputTranslation/InputTranslationMode.h"
#include "GameFramework/EC/InputTranslation/TransformInputTranslationInfo.h"

namespace GameFramework::EC {

class TransformInputTranslationMode : public InputTranslationMode {
public:
    // Designer fields.
    std::vector<InputFramework::TransformInputTranslationInfo> inputTranslationInfos;

    std::vector<InputFramework::TransformInputTranslationInfo>& InputInfos() { return inputTranslationInfos; }

    void OnInit() override;
    void OnInputEvent(InputFramework::InputEventData* ied) override;
    /// With a TransformITMIdentificationInfo naming an info: activates that info.
    void OnActivate(const ITMIdentificationInfo* info) override;
    void OnActivate(int cIdx) override;
    /// Activates every info.
    void OnActivate() override;
    void OnDeactivate(const ITMIdentificationInfo* info) override;
    void OnDeactivate(int cIdx) override;
    void OnDeactivate() override;
    void OnCleanup() override;

    /// Out-of-range positions do nothing.
    void SetInputActive(int idx, bool active);
    /// Deactivates every info, then activates the one at `idx`.
    void SwitchToInputInfo(int idx);
    void ResetTargetObjectTransform(int inputInfoIdx);

private:
    InputFramework::TransformInputTranslationInfo* InfoAt(int idx);
    InputFramework::TransformInputTranslationInfo* InfoNamedBy(const ITMIdentificationInfo* info);
};

}  // namespace GameFramework::EC
