/*
 * Passes activation and input from a translation mode on to its list of transform infos, which do
 * the actual moving, turning and scaling. A record has an effect only when two switches are on:
 * the mode's own isActive, tested in OnInputEvent, and the flag of the info, set by the activation
 * methods here. Infos are addressed by position, and a position outside the list is ignored.
 * OnInit has to run before input arrives, because it hands each info the entity it works on.
 */
#include "GameFramework/EC/InputTranslation/TransformInputTranslationMode.h"

#include "GameFramework/EC/Core/Entity.h"

namespace GameFramework::EC {

using InputFramework::TransformInputTranslationInfo;

// The pointer goes into the vector itself, so use it at once; it dangles when the list grows.
TransformInputTranslationInfo* TransformInputTranslationMode::InfoAt(int idx) {
    if (idx < 0 || static_cast<size_t>(idx) >= inputTranslationInfos.size()) return nullptr;
    return &inputTranslationInfos[static_cast<size_t>(idx)];
}

// The dynamic_cast gives null both for a null info and for another kind of identification info, so
// such calls change nothing.
TransformInputTranslationInfo* TransformInputTranslationMode::InfoNamedBy(const ITMIdentificationInfo* info) {
    const auto* transformInfo = dynamic_cast<const TransformITMIdentificationInfo*>(info);
    if (!transformInfo || transformInfo->InputInfoIdx() == -1) return nullptr;
    return InfoAt(transformInfo->InputInfoIdx());
}

void TransformInputTranslationMode::OnInit() {
    for (TransformInputTranslationInfo& info : inputTranslationInfos) info.Init(entity.get());
}

void TransformInputTranslationMode::OnInputEvent(InputFramework::InputEventData* ied) {
    if (!isActive) return;
    // With two connected events and two infos, one record makes four calls; the infos drop those
    // whose event does not match the record's state.
    for (InputConnectionEvent event : connectedInputEvents) {
        for (TransformInputTranslationInfo& info : inputTranslationInfos) {
            switch (event) {
            case InputConnectionEvent::StartInput: info.StartEvent(ied); break;
            case InputConnectionEvent::UpdateInput: info.UpdateEvent(ied); break;
            case InputConnectionEvent::EndInput: info.EndEvent(ied); break;
            case InputConnectionEvent::AnyInput: break;
            }
        }
    }
}

void TransformInputTranslationMode::OnActivate(const ITMIdentificationInfo* info) {
    if (TransformInputTranslationInfo* target = InfoNamedBy(info)) target->Activate();
}
void TransformInputTranslationMode::OnDeactivate(const ITMIdentificationInfo* info) {
    if (TransformInputTranslationInfo* target = InfoNamedBy(info)) target->Deactivate();
}
void TransformInputTranslationMode::OnActivate(int cIdx) {
    if (TransformInputTranslationInfo* target = InfoAt(cIdx)) target->Activate();
}
void TransformInputTranslationMode::OnDeactivate(int cIdx) {
    if (TransformInputTranslationInfo* target = InfoAt(cIdx)) target->Deactivate();
}
void TransformInputTranslationMode::OnActivate() {
    for (TransformInputTranslationInfo& info : inputTranslationInfos) info.Activate();
}
void TransformInputTranslationMode::OnDeactivate() {
    for (TransformInputTranslationInfo& info : inputTranslationInfos) info.Deactivate();
}
void TransformInputTranslationMode::OnCleanup() {
    for (TransformInputTranslationInfo& info : inputTranslationInfos) info.Cleanup();
}

void TransformInputTranslationMode::SetInputActive(int idx, bool active) {
    TransformInputTranslationInfo* info = InfoAt(idx);
    if (!info) return;
    if (active)
        info->Activate();
    else
        info->Deactivate();
}

void TransformInputTranslationMode::SwitchToInputInfo(int idx) {
    // Deactivation comes first and does not depend on idx, so with three infos an idx of 3 leaves
    // none active.
    for (TransformInputTranslationInfo& info : inputTranslationInfos) info.Deactivate();
    SetInputActive(idx, true);
}

void TransformInputTranslationMode::ResetTargetObjectTransform(int inputInfoIdx) {
    // An info that is not handling input, for example a deactivated one, ignores the reset.
    if (TransformInputTranslationInfo* info = InfoAt(inputInfoIdx)) info->ResetTargetTransform();
}

}  // namespace GameFramework::EC
