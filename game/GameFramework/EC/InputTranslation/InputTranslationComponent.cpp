/*
 * Fans the entity's lifecycle calls out to its modes and routes activation calls to one of them by
 * position. onCreate fills the list that everything else here relies on. Null entries are skipped
 * but keep their place, so the positions of the other modes do not shift.
 */
#include "GameFramework/EC/InputTranslation/InputTranslationComponent.h"

namespace GameFramework::EC {

void InputTranslationComponent::onCreate() {
    EntityComponent::onCreate();
    BuildArchetypeModes(inputTranslationModeArchetypes, -1, inputTranslationModes, [](InputTranslationMode&) {});
    // Has to come before OnInit: validation creates a missing connector, and InitMode logs an
    // error and subscribes to nothing without one.
    for (InputTranslationMode* mode : inputTranslationModes)
        if (mode) mode->OnValidate();
}

void InputTranslationComponent::OnInit() {
    for (InputTranslationMode* mode : inputTranslationModes)
        if (mode) mode->InitMode(GetEntity());
}

void InputTranslationComponent::GameStart() {
    for (InputTranslationMode* mode : inputTranslationModes)
        if (mode) mode->LevelLoaded();
}

void InputTranslationComponent::OnUpdate(float dt) {
    for (InputTranslationMode* mode : inputTranslationModes)
        if (mode) mode->UpdateMode(dt);
}

void InputTranslationComponent::onDestroy() {
    for (InputTranslationMode* mode : inputTranslationModes)
        if (mode) mode->CleanupMode();
}

// Gives null both for a position outside the list and for an empty slot, so callers need one test.
// The negative check comes first because -1 cast to size_t would become a huge index.
InputTranslationMode* InputTranslationComponent::ModeAt(int idx) const {
    if (idx < 0 || static_cast<size_t>(idx) >= inputTranslationModes.size()) return nullptr;
    return inputTranslationModes[static_cast<size_t>(idx)];
}

void InputTranslationComponent::ActivateMode(int idx) {
    if (InputTranslationMode* mode = ModeAt(idx)) mode->ActivateMode();
}
void InputTranslationComponent::ActivateMode(int idx, int cIdx) {
    if (InputTranslationMode* mode = ModeAt(idx)) mode->ActivateMode(cIdx);
}
void InputTranslationComponent::ActivateMode(const ITMIdentificationInfo* info) {
    if (!info) return;
    if (InputTranslationMode* mode = ModeAt(info->ModeIdx())) mode->ActivateMode(info);
}
void InputTranslationComponent::DeactivateMode(int idx) {
    if (InputTranslationMode* mode = ModeAt(idx)) mode->DeactivateMode();
}
void InputTranslationComponent::DeactivateMode(int idx, int cIdx) {
    if (InputTranslationMode* mode = ModeAt(idx)) mode->DeactivateMode(cIdx);
}
void InputTranslationComponent::DeactivateMode(const ITMIdentificationInfo* info) {
    if (!info) return;
    if (InputTranslationMode* mode = ModeAt(info->ModeIdx())) mode->DeactivateMode(info);
}

// The target is deactivated along with the rest, so it gets OnDeactivate and then OnActivate even
// if it was already active. With a null info or a position out of range, every mode ends up
// inactive.
void InputTranslationComponent::SwitchToInputTranslationMode(const ITMIdentificationInfo* info) {
    for (InputTranslationMode* mode : inputTranslationModes)
        if (mode) mode->DeactivateMode(static_cast<const ITMIdentificationInfo*>(nullptr));
    ActivateMode(info);
}

}  // namespace GameFramework::EC
