/*
 * Runs a chain of cutscenes driven by the stop events of their directors. SelectCutscene makes one
 * cutscene current and subscribes to its director, PlayCurrent starts it, and OnCutsceneStopped
 * then asks a dialog, moves to the next entry or ends the mechanic. A dialog's answer comes back
 * through OnDialogAnswered, which selects and plays again. Steps that cannot go on end the
 * mechanic with a result, so whoever waits for it is not left hanging.
 */
#include "Mechanics/CinematicsManager.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/timeline/PlayableDirector.h"
#include "Mechanics/DialogChoiceManager.h"

namespace Mechanics {

// Defined here because the manager's header includes the records header, which therefore cannot
// name the complete manager type.
std::optional<std::type_index> CinematicsDefinition::GetManagerType() const { return std::type_index(typeid(CinematicsManager)); }

void CinematicsManager::onDestroy() { StopListening(); }

bool CinematicsManager::OnSetup() {
    // The cast gives null for a missing definition as well as for one of another type, and both
    // fail the setup.
    cinematicsDefinition = std::dynamic_pointer_cast<CinematicsDefinition>(mechanicDefinition);
    if (!cinematicsDefinition) {
        engine::log::error("Cinematics received a definition that is no CinematicsDefinition" + ObjectSuffix());
        return false;
    }
    return SelectCutscene(cinematicsDefinition->startingCutsceneIndex);
}

bool CinematicsManager::SelectCutscene(int32_t index) {
    const auto& cutscenes = cinematicsDefinition->cutscenes;
    // The negative test comes first, since -1 cast to size_t would become a huge number. Nothing
    // is assigned until all checks pass, so a failed selection leaves the previous cutscene
    // current.
    if (index < 0 || static_cast<size_t>(index) >= cutscenes.size() || !cutscenes[static_cast<size_t>(index)].cutscenePlayable) {
        engine::log::error("Cinematics has no playable cutscene at index " + std::to_string(index) + " (of " +
                           std::to_string(cutscenes.size()) + ")" + ObjectSuffix());
        return false;
    }
    activeCutsceneIndex = index;
    currentCutscene = cutscenes[static_cast<size_t>(index)].cutscenePlayable;
    Listen(currentCutscene.get());
    return true;
}

void CinematicsManager::Listen(engine::PlayableDirector* director) {
    // Dropping the old subscription first keeps it to one at a time, even when the same director
    // is selected again.
    StopListening();
    if (!director) return;
    engine::Ref<CinematicsManager> self(this);
    // The handler holds a Ref and tests it when called, so it does nothing once the Ref gives
    // null.
    stopSubscription = director->stopped.add([self](engine::PlayableDirector& stopped) {
        if (CinematicsManager* manager = self.get()) manager->OnCutsceneStopped(stopped);
    });
    listenedDirector = director;
}

void CinematicsManager::StopListening() {
    if (engine::PlayableDirector* director = listenedDirector.get()) director->stopped.remove(stopSubscription);
    listenedDirector.reset();
    stopSubscription = 0;
}

// Setup has only selected the first cutscene and subscribed to it; playback begins here.
void CinematicsManager::OnStart() { PlayCurrent(); }

void CinematicsManager::PlayCurrent() {
    if (engine::PlayableDirector* director = currentCutscene.get()) director->Play();
}

void CinematicsManager::OnCutsceneStopped(engine::PlayableDirector& director) {
    // The subscription exists from setup on, so a stop before the start or after the end is
    // ignored here.
    if (!isMechanicOngoing || &director != currentCutscene.get()) return;
    StopListening();
    const CutsceneData& data = cinematicsDefinition->cutscenes[static_cast<size_t>(activeCutsceneIndex)];
    if (data.showOptionsOnEnd) {
        DialogChoiceManager* dialog = dialogChoiceManagerRef.get();
        if (!dialog) {
            engine::log::error("Cinematics cannot ask the dialog of cutscene " + std::to_string(activeCutsceneIndex) +
                               " without a dialogChoiceManagerRef" + ObjectSuffix());
            EndMechanic(std::make_shared<CinematicsResult>());
            return;
        }
        if (data.dialogAtCutsceneEnd) dialog->SetupMechanic(data.dialogAtCutsceneEnd);
        // SetupMechanic returns nothing, so whether the dialog accepted the question is read from
        // its state afterwards.
        if (!data.dialogAtCutsceneEnd || !dialog->IsMechanicSetup()) {
            // A question that cannot be asked would hold the chain forever.
            engine::log::error("Cinematics could not ask the dialog of cutscene " + std::to_string(activeCutsceneIndex) +
                               "; ending" + ObjectSuffix());
            EndMechanic(std::make_shared<CinematicsResult>());
            return;
        }
        engine::Ref<CinematicsManager> self(this);
        dialog->StartMechanic([self](MechanicResultPtr result) {
            if (CinematicsManager* manager = self.get()) manager->OnDialogAnswered(result);
        });
        return;
    }
    // With three cutscenes, a stop of index 1 leads to 2, and a stop of index 2 gives 3, which is
    // past the list and ends the mechanic.
    const int32_t next = activeCutsceneIndex + 1;
    if (static_cast<size_t>(next) >= cinematicsDefinition->cutscenes.size()) {
        EndMechanic(std::make_shared<CinematicsResult>());
        return;
    }
    if (!SelectCutscene(next)) {
        EndMechanic(std::make_shared<CinematicsResult>());
        return;
    }
    PlayCurrent();
}

void CinematicsManager::OnDialogAnswered(const MechanicResultPtr& result) {
    if (!isMechanicOngoing) return;
    const CutsceneData& data = cinematicsDefinition->cutscenes[static_cast<size_t>(activeCutsceneIndex)];
    // A null result or one of another type leaves k at -1, which the range check below rejects.
    const auto* answer = dynamic_cast<const DialogChoiceResult*>(result.get());
    const int32_t k = answer ? answer->dialogChoiceIdx : -1;
    const auto& targets = data.cutscenesToPlayAccordingToDialogs;
    if (k < 0 || static_cast<size_t>(k) >= targets.size()) {
        engine::log::error("Cinematics has no cutscene listed for answer " + std::to_string(k) + " of cutscene " +
                           std::to_string(activeCutsceneIndex) + " (" + std::to_string(targets.size()) +
                           " listed); ending" + ObjectSuffix());
        EndMechanic(std::make_shared<CinematicsResult>());
        return;
    }
    // With targets {2, 0}, answer 1 selects cutscene 0, so a chain can go back; answer 2 has no
    // entry and has already ended the mechanic above.
    if (!SelectCutscene(targets[static_cast<size_t>(k)])) {
        EndMechanic(std::make_shared<CinematicsResult>());
        return;
    }
    PlayCurrent();
}

// Covers an end that comes while a cutscene is still playing and its subscription is still held.
void CinematicsManager::OnComplete() { StopListening(); }

}  // namespace Mechanics
