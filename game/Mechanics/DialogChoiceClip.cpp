/*
 * Starts the target's question directly from the timeline; an empty target is skipped.
 */
#include "Mechanics/DialogChoiceClip.h"

#include "Mechanics/UISequence.h"

namespace Mechanics {

void DialogChoiceClip::OnBehaviourPlay(engine::PlayableDirector&) {
    if (UISequence* sequence = target.get()) sequence->ForceStartSequence();
}

}  // namespace Mechanics
