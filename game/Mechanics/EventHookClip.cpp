/*
 * Executes the clip's hook holder on play, or does nothing when the reference is null.
 */
#include "Mechanics/EventHookClip.h"

namespace Mechanics {

void EventHookClip::OnBehaviourPlay(engine::PlayableDirector&) {
    if (engine::EventHookHolder* holder = exposedHolder.get()) holder->Execute();
}

}  // namespace Mechanics
